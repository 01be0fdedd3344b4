/*
 * Checks a study pane together with its left and right scale windows: which scales a study joins,
 * how studies read one another, and how they are numbered, reloaded, reported and removed. Studies
 * enter through AddLine or AddStudy, after which the tests look at the scale windows' lists, the
 * studies' input links and the paint flags. Panes built on the same chart data share its study
 * counter and report table, so a second pane can hold readers of the first one's studies. A
 * reference to a study is good only while a pane or a unique_ptr still owns it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/studies/base/study_input_list.h"

namespace pane_test {
namespace {

using dialogs::testing::DialogServiceScope;
using dialogs::testing::ScriptedDialogService;

// Compares addresses, so only this very study's value scale counts, not another one with equal
// contents.
bool StudyPaneHolds(const CPriceScaleWnd& scale, const CStudy& study) {
    const auto& scales = scale.GetScales();
    return std::find(scales.begin(), scales.end(), &study.valueScale) != scales.end();
}

class StudyPaneTest : public PaneTest {};

TEST_F(StudyPaneTest, AddStudyJoinsTheScalesItsFlagsName) {
    // Hidden first, so the visibility check after the loop can pass only if adding a study showed
    // the window again.
    pane->LeftScale().ShowWindow(false);
    struct Case {
        int32_t flags;
        bool right, left;
    };
    // Flags 0 join neither scale, and kScaleOwnRange beside kScaleRight changes nothing about
    // which scales are joined.
    const Case cases[] = {{0, false, false},
                          {CStudy::kScaleRight, true, false},
                          {CStudy::kScaleRight | CStudy::kScaleOwnRange, true, false},
                          {CStudy::kScaleLeft, false, true},
                          {CStudy::kScaleRight | CStudy::kScaleLeft, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        LineStudy& study = AddLine("S", c.flags);
        EXPECT_EQ(StudyPaneHolds(pane->RightScale(), study), c.right);
        EXPECT_EQ(StudyPaneHolds(pane->LeftScale(), study), c.left);
        EXPECT_EQ(study.valueScale.shown, 1);
    }
    // The left scale window shows once a study uses it.
    EXPECT_TRUE(pane->LeftScale().IsWindowVisible());
    EXPECT_TRUE(pane->UsesLeftScale());
    // A null study is refused with a null result, and the count stays at the five studies of the
    // table.
    EXPECT_EQ(pane->AddStudy(nullptr), nullptr);
    EXPECT_EQ(pane->GetStudyCount(), 5);
}

TEST_F(StudyPaneTest, TheValueScaleTakesTheStudysFormatAndOnlyFlag2UsesTheLeftScale) {
    auto study = std::make_unique<LineStudy>(&chart.Root(), &chart.Data(), 1);
    study->format = 102;
    CStudyPaneWnd plain(&chart.Data());
    CStudy* added = plain.AddStudy(std::move(study));
    EXPECT_EQ(added->valueScale.formatCode, 102);
    EXPECT_FALSE(plain.UsesLeftScale());
    EXPECT_EQ(&plain.ScaleOf(*added), &plain.RightScale());
    // The flags change after the study was added, and the pane's answers follow at once. With both
    // flags set the left scale wins in ScaleOf.
    added->scaleFlags = CStudy::kScaleLeft | CStudy::kScaleRight;
    EXPECT_TRUE(plain.UsesLeftScale());
    EXPECT_EQ(&plain.ScaleOf(*added), &plain.LeftScale());
}

// Removing a study others read asks first; No leaves the pane as it was.
TEST_F(StudyPaneTest, RemovingAStudyOthersReadAsksAndNoKeepsIt) {
    // A sits on both scales and feeds B, so removing it has to undo two scale entries and one
    // input link.
    LineStudy& first = AddLine("A", CStudy::kScaleRight | CStudy::kScaleLeft);
    LineStudy& reader = AddLine("B", CStudy::kScaleRight, &first);
    ScriptedDialogService service;
    DialogServiceScope scope(service);

    service.messageAnswer = ui::kIdNo;
    // The return value counts as "removed": 0 after No, 1 after Yes.
    EXPECT_EQ(pane->RemoveStudy(0), 0);
    ASSERT_EQ(service.messages, std::vector<std::string>{CStudyPane::kRemoveDependedOnQuestion});
    EXPECT_EQ(pane->GetStudyCount(), 2);
    EXPECT_EQ(reader.GetInputStudy(), &first);
    EXPECT_TRUE(StudyPaneHolds(pane->LeftScale(), first));

    service.messageAnswer = ui::kIdYes;
    EXPECT_EQ(pane->RemoveStudy(0), 1);
    // The service keeps its earlier messages, so 2 means one further question, not two.
    EXPECT_EQ(service.messages.size(), 2u);
    ASSERT_EQ(pane->GetStudyCount(), 1);
    // B moves up to index 0, and its input becomes null because the study it read is gone.
    EXPECT_EQ(pane->FirstStudy(), &reader);
    EXPECT_EQ(reader.GetInputStudy(), nullptr);
    EXPECT_EQ(pane->RightScale().GetScales().size(), 1u);
    EXPECT_TRUE(pane->LeftScale().GetScales().empty());

    // Nothing reads the last one: no question. Indexes outside do nothing.
    EXPECT_EQ(pane->RemoveStudy(1), 0);
    EXPECT_EQ(pane->RemoveStudy(-1), 0);
    EXPECT_EQ(pane->RemoveStudy(0), 1);
    EXPECT_EQ(service.messages.size(), 2u);
    EXPECT_EQ(pane->GetStudyCount(), 0);
    EXPECT_EQ(pane->FirstStudy(), nullptr);
}

TEST_F(StudyPaneTest, StudiesLeaveFromTheEndOrOneByOneWithTheirScales) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B", CStudy::kScaleLeft, &a);
    AddLine("C", CStudy::kScaleRight, &b);

    // TakeStudy hands ownership to the caller. The study leaves the scale windows but keeps its
    // input link, so it can be added to a pane again.
    std::unique_ptr<CStudy> taken = pane->TakeStudy(1);
    ASSERT_EQ(taken.get(), &b);
    EXPECT_FALSE(StudyPaneHolds(pane->LeftScale(), b));
    EXPECT_EQ(b.GetInputStudy(), &a);  // handed on, not deleted
    EXPECT_EQ(pane->TakeStudy(5), nullptr);
    // B comes back behind C, the order now being A, C, B, and removing from index 1 takes both.
    EXPECT_EQ(pane->AddStudy(std::move(taken)), &b);

    pane->RemoveStudiesFrom(1);
    ASSERT_EQ(pane->GetStudyCount(), 1);
    EXPECT_EQ(pane->FirstStudy(), &a);
    // A outlives its reader, so B's destruction must also have taken B off A's list of dependents.
    EXPECT_TRUE(a.GetDependents().empty());
    EXPECT_EQ(pane->RightScale().GetScales().size(), 1u);
    EXPECT_TRUE(pane->LeftScale().GetScales().empty());
    // A negative start counts as the beginning, so the one study left goes too.
    pane->RemoveStudiesFrom(-3);
    EXPECT_EQ(pane->GetStudyCount(), 0);
}

// Ids are settled in pane order, -1 meaning none yet. Starting at 5, the first study gets 5, the
// stored 7 lifts the counter to 8, the third gets 8, 3 changes nothing and 9 lifts the counter to
// 10. Looking for the largest id beforehand would have given the first study 10.
TEST_F(StudyPaneTest, NumberingGivesNewIdsAndStaysAboveStoredOnes) {
    chart.Data().nextStudyId = 5;
    const std::vector<int32_t> stored{-1, 7, -1, 3, 9};
    for (int32_t id : stored) {
        auto study = std::make_unique<LineStudy>(nullptr, &chart.Data(), id);
        pane->AddStudy(std::move(study));
    }
    pane->NumberStudies();
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < pane->GetStudyCount(); ++i) ids.push_back(pane->GetStudy(i)->studyId);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 7, 8, 3, 9}));
    EXPECT_EQ(chart.Data().nextStudyId, 10);
}

TEST_F(StudyPaneTest, OutputsOfferedLeaveOutTheEditedStudyAndItsReaders) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B", CStudy::kScaleRight, &a);
    LineStudy& c = AddLine("C");
    CStudyInputList list;
    // A is being edited, so offering A or its reader B as input would close a circle. Only C
    // remains.
    pane->OfferOutputs(list, &a, true);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->study, &c);
    EXPECT_EQ(list.GetAt(0)->text, "C(Close):Line");

    EXPECT_EQ(b.GetInputStudy(), &a);

    CStudyInputList all;
    // With no edited study nothing is left out, and all three studies offer their output.
    pane->OfferOutputs(all, nullptr, false);
    EXPECT_EQ(all.GetSize(), 3);
}

TEST_F(StudyPaneTest, ExternalDependentsAreReadersInOtherPanes) {
    LineStudy& a = AddLine("A");
    AddLine("B", CStudy::kScaleRight, &a);
    // B reads A from within the same pane, which does not count as external.
    EXPECT_FALSE(pane->HasExternalDependents());

    CStudyPaneWnd other(&chart.Data());
    other.AddStudy(std::make_unique<LineStudy>(&a, &chart.Data(), 9));
    EXPECT_TRUE(pane->HasExternalDependents());
    // The relation has a direction: the pane holding the reader has no external dependents itself.
    EXPECT_FALSE(other.HasExternalDependents());
    other.RemoveStudiesFrom(0);
    EXPECT_FALSE(pane->HasExternalDependents());
}

TEST_F(StudyPaneTest, AReloadReachesEveryStudyRecomputesAndRepaintsPaneAndScales) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B", CStudy::kScaleLeft);
    LoadBars();
    // Only A is given this range, yet B's scale on the other side is expected to reach the same
    // high of 500.
    a.fixedRange = {500, 400};
    // Rendering clears the pending paint, without which the NeedsPaint checks after the reload
    // would prove nothing.
    pane->RenderClient();
    pane->RightScale().RenderClient();
    pane->LeftScale().RenderClient();
    ASSERT_FALSE(pane->NeedsPaint());

    pane->OnSeriesReloaded(chart.Data().subscriptionId);
    EXPECT_EQ(a.reloads, std::vector<int32_t>{chart.Data().subscriptionId});
    EXPECT_EQ(b.reloads, std::vector<int32_t>{chart.Data().subscriptionId});
    EXPECT_EQ(a.valueScale.high, 500);
    EXPECT_EQ(b.valueScale.high, 500);
    EXPECT_TRUE(pane->NeedsPaint());
    EXPECT_TRUE(pane->RightScale().NeedsPaint());
    EXPECT_TRUE(pane->LeftScale().NeedsPaint());
}

TEST_F(StudyPaneTest, AClickedScaleLabelReachesTheStudyOwningTheScale) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B");
    pane->RenderClient();
    pane->RightScale().RenderClient();
    pane->LeftScale().RenderClient();

    // The study's labelAnswer decides about painting: the click is delivered either way, but only
    // a true answer repaints the pane and both scales.
    pane->ForwardScaleRequest(&b.valueScale, 2);
    EXPECT_EQ(b.labelsClicked, std::vector<int32_t>{2});
    EXPECT_TRUE(a.labelsClicked.empty());
    EXPECT_FALSE(pane->NeedsPaint());

    b.labelAnswer = true;
    pane->ForwardScaleRequest(&b.valueScale, 1);
    EXPECT_TRUE(pane->NeedsPaint());
    EXPECT_TRUE(pane->RightScale().NeedsPaint());
    EXPECT_TRUE(pane->LeftScale().NeedsPaint());

    // No study owns this scale, so the request is dropped and B still has just its two earlier
    // clicks.
    CValueScale stranger;
    pane->ForwardScaleRequest(&stranger, 1);
    EXPECT_EQ(b.labelsClicked.size(), 2u);
}

TEST_F(StudyPaneTest, InversionAndResetsReachEveryStudy) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B");
    LoadBars();
    // Makes sure there is computed work to lose, else the 0 after ResetStudies would show nothing.
    ASSERT_GT(b.GetLastComputedBar(), 0);
    pane->SetInverted(1);
    EXPECT_EQ(a.valueScale.inverted, 1);
    EXPECT_EQ(b.valueScale.inverted, 1);
    EXPECT_EQ(pane->ResetStudies(), 2);
    EXPECT_EQ(b.GetLastComputedBar(), 0);
}

TEST_F(StudyPaneTest, ReportRowsComeFromEveryStudyAtTheCrosshairAndAnchorBars) {
    LineStudy& a = AddLine("A");
    // Sets A's values apart from B's, so a match in row 0 also shows that rows follow the order of
    // the studies.
    a.offset = 1000;
    AddLine("B");
    LoadBars();
    CReportTable& table = chart.Data().reportTable;
    table.crosshairBar = 50;
    table.anchorBar = 40;
    // Puts the cursor back to the start, so the 2 below counts the rows of this pass alone.
    table.Rewind();
    pane->AddReportRows();
    ASSERT_EQ(table.GetCursor(), 2);
    EXPECT_EQ(table.GetRow(0).value, a.GetOutput(0)->GetValue(50));
    EXPECT_EQ(table.GetRow(0).prior, a.GetOutput(0)->GetValue(40));
}

// The pane's windows go with it, and studies elsewhere that read its studies
// lose their input instead of reading freed memory.
TEST_F(StudyPaneTest, DestroyingThePaneDeletesStudiesAndScaleWindows) {
    LineStudy& a = AddLine("A", CStudy::kScaleLeft);
    CStudyPaneWnd other(&chart.Data());
    CStudy* reader = other.AddStudy(std::make_unique<LineStudy>(&a, &chart.Data(), 9));
    // Three of the four children belong to the pane; the time scale is the one that must survive
    // it.
    ASSERT_EQ(host.GetChildren().size(), 4u);
    pane.reset();
    EXPECT_EQ(reader->GetInputStudy(), nullptr);
    EXPECT_EQ(host.GetChildren(), std::vector<ui::Window*>{&timeScale});
}

}  // namespace
}  // namespace pane_test
