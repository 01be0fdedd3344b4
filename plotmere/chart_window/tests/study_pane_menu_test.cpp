/*
 * Drives a study pane's context menu and commands through its window and checks the menu's items,
 * the pane's studies and scales, and the notices that reach the chart's host. The fixture installs
 * a recording menu runner, so a right click logs the popup's items and then carries out whatever
 * answer the test has set. Dialogs are answered the same way: a study returns its preset result
 * after running its hook, and message boxes go to a scripted service. Notices pile up in the host
 * during a test, so each expected list of codes also holds those of earlier steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/factory/study_catalog.h"
#include "plotmere/studies/testing/scoped_study_maker.h"

namespace pane_test {
namespace {

using dialogs::testing::DialogServiceScope;
using dialogs::testing::ScriptedDialogService;
using study_kit::ScopedStudyMaker;
using Codes = std::vector<uint32_t>;

// Compares addresses: a study is on a scale when the scale's list points at that study's own value
// scale, so an equal copy would not count.
bool Holds(const CPriceScaleWnd& scale, const CStudy& study) {
    const auto& scales = scale.GetScales();
    return std::find(scales.begin(), scales.end(), &study.valueScale) != scales.end();
}

std::string StudyPaneMenuTitle(const CStudy& study) {
    std::string title;
    study.GetTitle(title);
    return title;
}

// What the factory makes for an insertion: a line study answering its
// dialog with `result`, an overlay or not.
struct InsertedKind {
    // Static because the maker is handed over as a plain function and can carry no state of its
    // own. The values outlive a test, so whoever changes them has to put them back.
    static inline int32_t result = CStudy::kDialogOk;
    static inline int32_t overlay = 1;
    // Not an owner. The study belongs to the pane or the host once inserted, and the pointer
    // dangles after a cancelled insertion has deleted it.
    static inline LineStudy* made = nullptr;

    // The raw pointer is noted before ownership leaves with the return, so the test can still
    // reach the study after the pane has taken it or passed it on.
    static std::unique_ptr<CStudy> Make(CStudy* input, CChartData* chart, int32_t id) {
        auto study = std::make_unique<LineStudy>(input, chart, id);
        study->name = "New";
        study->dialogResult = result;
        study->overlay = overlay;
        made = study.get();
        return study;
    }
};

class PaneMenuTest : public PaneTest {
protected:
    PaneMenuTest() { ui::SetMenuRunner(&menus); }
    // The runner is cleared here because this body runs before the menus member is destroyed;
    // otherwise the pointer would outlive it.
    ~PaneMenuTest() override { ui::SetMenuRunner(nullptr); }

    void RightClick() {
        // The removal test lets the host delete the pane, so there may be no window to click.
        if (pane) ui::DispatchMouse(*pane, ui::kWmRButtonUp, 0, {200, 150});
    }
    void Command(uint32_t id) { pane->SendMessage(ui::kWmCommand, id); }
    Codes PaneCodes() const { return host.CodesFrom(*pane); }
    // The study list offered in a dialog: every output of the studies.
    static std::vector<std::string> Outputs(const std::vector<CStudy*>& studies) {
        // Expected lists are built from studies rather than spelled out, so a test states which
        // studies are offered and in what order, not how their outputs are named.
        CStudyInputList list;
        AppendStudyInputs(list, studies, nullptr, true);
        return list.GetNames();
    }

    RecordingMenus menus;
};

TEST_F(PaneMenuTest, APaneOfOneStudyShowsMenu179WithItsChecks) {
    LineStudy& a = AddLine("A");
    a.valueScale.inverted = 1;
    RightClick();
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0],
              (std::vector<std::string>{"Add Study >", "-", "Remove Study Lines >", "-",
                                        "Inverted Scale 34888 [x]", "Display Study Name 35084 [x]",
                                        "-", "Properties... 34804", "Remove 34805"}));
    const std::unique_ptr<ui::Menu> menu = pane->BuildMenu();
    EXPECT_EQ(DescribePopup(*menu, "Remove Study Lines"),
              (std::vector<std::string>{"For Current Symbol Only 34876", "For All Symbols 34877"}));
    // "Add Study" is the catalogue's shorter list under its texts.
    std::vector<std::string> expected;
    // Each id that is not a separator must have a catalogue entry, since its text is read without
    // a check.
    for (const int32_t id : PaneStudyMenu()) {
        expected.push_back(id == kMenuSeparator ? "-"
                                                : std::string(FindStudyEntry(id)->menuText) + " " +
                                                      std::to_string(id));
    }
    EXPECT_EQ(DescribePopup(*menu, "Add Study"), expected);
    EXPECT_EQ(expected.front(), "Adaptive Moving Average 32806");

    // Only under the chart's full menu.
    chart.Data().menuId = 157;
    RightClick();
    // Clicks add to the recorder, so a count still at 1 means that the second click opened no
    // menu.
    EXPECT_EQ(menus.tracked.size(), 1u);
}

TEST_F(PaneMenuTest, APaneOfSeveralStudiesShowsMenu220WithItsStudiesAtPosition2) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B");
    // Turned off so that the names item appears without its check, the opposite of the one-study
    // case.
    pane->showNames = 0;
    RightClick();
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0],
              (std::vector<std::string>{"Add Study >", "-", "Edit Study >", "Remove Study >",
                                        "Remove Study Lines >", "-", "Use Common Scale 34843 [x]",
                                        "Inverted Scale 34888", "Display Study Names 35084", "-",
                                        "Separate Studies 34844", "Remove 34805"}));
    const std::unique_ptr<ui::Menu> menu = pane->BuildMenu();
    // A command id is a base plus the study's index in the pane: 50000 and 50001 edit A and B,
    // 50500 and 50501 remove them.
    EXPECT_EQ(DescribePopup(*menu, "Edit Study"),
              (std::vector<std::string>{StudyPaneMenuTitle(a) + " 50000",
                                        StudyPaneMenuTitle(b) + " 50001"}));
    EXPECT_EQ(DescribePopup(*menu, "Remove Study"),
              (std::vector<std::string>{StudyPaneMenuTitle(a) + " 50500",
                                        StudyPaneMenuTitle(b) + " 50501"}));
    pane->SetCommonScale(0);
    // Position 6 counts from 0 and includes separators and popups. The temporary menu lives until
    // the end of the statement, long enough for the item to be described.
    EXPECT_EQ(DescribeItem(*pane->BuildMenu()->ItemAt(6)), "Use Common Scale 34843");
}

// The bars study is never offered for editing or removal; a popup left
// empty shows grayed.
TEST_F(PaneMenuTest, StudyPopupsLeaveOutTheBarsStudyAndGrayWhenEmpty) {
    ui::Menu menu;
    pane->BuildStudyMenus(menu, 0);
    EXPECT_EQ(menu.GetItemCount(), 0);  // no studies, nothing

    LineStudy& bars = AddLine("Bars");
    // The command id is what marks a study as the bars study; its name plays no part.
    bars.commandId = CStudy::kPriceStudyCommand;
    menu.AppendItem(1, "x");
    pane->BuildStudyMenus(menu, 0);
    // Both popups go in at position 0, ahead of the item already there, which makes three.
    ASSERT_EQ(menu.GetItemCount(), 3);
    EXPECT_EQ(DescribeItem(*menu.ItemAt(0)), "Edit Study > (grayed)");
    EXPECT_EQ(DescribeItem(*menu.ItemAt(1)), "Remove Study > (grayed)");
    EXPECT_EQ(menu.ItemAt(0)->popup->GetItemCount(), 0);
    EXPECT_EQ(menu.ItemAt(1)->popup->GetItemCount(), 0);

    LineStudy& a = AddLine("A");
    ui::Menu appended;
    appended.AppendItem(1, "x");
    pane->BuildStudyMenus(appended, 7);  // past the end: appended
    EXPECT_EQ(DescribeItem(*appended.ItemAt(1)), "Edit Study >");
    // A is the popup's single entry yet carries 50001: ids follow the index in the pane, where the
    // bars study holds 0, not the row in the popup. Numbering by row would make the command act on
    // the bars study.
    EXPECT_EQ(DescribePopup(appended, "Edit Study"),
              std::vector<std::string>{StudyPaneMenuTitle(a) + " 50001"});
    EXPECT_EQ(DescribePopup(appended, "Remove Study"),
              std::vector<std::string>{StudyPaneMenuTitle(a) + " 50501"});
}

TEST_F(PaneMenuTest, ScaleAndNameCommandsChangeThePaneAndTellTheChart) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B");
    LineStudy& own = AddLine("Own", CStudy::kScaleRight | CStudy::kScaleOwnRange);
    // The pairs are high, then low. They are chosen so that A gives the joint high and B the joint
    // low, while a range that took in the third study would reach 900.
    a.fixedRange = std::make_pair(50.0, 10.0);
    b.fixedRange = std::make_pair(40.0, 0.0);
    own.fixedRange = std::make_pair(900.0, 800.0);
    LoadBars();
    a.valueScale.inverted = 1;

    Command(CStudyPaneWnd::kCmdCommonScale);  // off: each its own range
    EXPECT_EQ(pane->GetCommonScale(), 0);
    EXPECT_EQ(pane->RightScale().commonScale, 0);
    EXPECT_DOUBLE_EQ(b.valueScale.high, 40.0);
    // A is inverted at this point, so a 0 here shows that inversion is not shared while the common
    // scale is off.
    EXPECT_EQ(b.valueScale.inverted, 0);
    Command(CStudyPaneWnd::kCmdCommonScale);  // on: one range, the first study's inversion
    // The joint range runs from the smaller low to the larger high: A's 10 to 50 and B's 0 to 40
    // give 0 to 50.
    EXPECT_DOUBLE_EQ(b.valueScale.high, 50.0);
    EXPECT_DOUBLE_EQ(b.valueScale.low, 0.0);
    EXPECT_EQ(b.valueScale.inverted, 1);
    EXPECT_DOUBLE_EQ(own.valueScale.high, 900.0);  // flag 4 keeps its own
    EXPECT_DOUBLE_EQ(own.valueScale.low, 800.0);

    Command(CStudyPaneWnd::kCmdInvertedScale);
    // The first study was inverted, so the toggle turns inversion off, and every study ends at 0,
    // including the one with its own range.
    for (const LineStudy* s : {&a, &b, &own}) EXPECT_EQ(s->valueScale.inverted, 0);
    Command(CStudyPaneWnd::kCmdShowNames);
    EXPECT_EQ(pane->showNames, 0);
    Command(CStudyPaneWnd::kCmdSeparate);
    // Code 6 is the modified notice: one each for common scale off, common scale on, inversion and
    // names. Separating the studies sends 11 instead.
    EXPECT_EQ(PaneCodes(), (Codes{6, 6, 6, 6, 11}));
}

// "Remove", or "Properties..." answered with Remove, hands the pane to the
// chart, which here deletes it at once: the pane touches nothing of itself
// afterwards (the sanitizers watch).
TEST_F(PaneMenuTest, RemovingThePaneLeavesItToTheChart) {
    for (const uint32_t command : {CStudyPaneWnd::kCmdRemove, CStudyPaneWnd::kCmdProperties}) {
        SCOPED_TRACE(command);
        // The first round ends with the pane deleted, so the second needs a new one, placed again
        // before use.
        if (!pane) {
            pane = std::make_unique<CStudyPaneWnd>(&chart.Data());
            PlacePane();
        }
        LineStudy& a = AddLine("A");
        a.dialogResult = CStudy::kDialogRemove;
        bool asked = false;
        a.whileOpen = [&](LineStudy&) { asked = true; };
        // Read beforehand, because the pane is gone by the time the notice's parameter is compared
        // with it.
        const ui::WindowHandle handle = pane->GetHandle();
        host.notices.clear();
        // Deleting the pane inside the notice is the hardest case: the pane's command handler is
        // still on the call stack when its object goes away.
        host.onNotice = [&](uint32_t code) {
            if (code == CStudyPane::kNotifyRemovePane) pane.reset();
        };
        menus.answer = command;
        RightClick();
        EXPECT_EQ(pane, nullptr);
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_EQ(host.notices[0].code, CStudyPane::kNotifyRemovePane);
        EXPECT_EQ(host.notices[0].lParam, static_cast<ui::LPARAM>(handle));
        // The dialog hook runs for Properties and not for Remove, which deletes the pane without
        // opening a dialog.
        EXPECT_EQ(asked, command == CStudyPaneWnd::kCmdProperties);
    }
}

TEST_F(PaneMenuTest, PropertiesOfTheFirstStudyApplyAndTellTheChart) {
    LineStudy& a = AddLine("A");
    LoadBars();
    a.dialogResult = CStudy::kDialogOk;
    Command(CStudyPaneWnd::kCmdProperties);
    EXPECT_EQ(PaneCodes(), Codes{CStudyPane::kNotifyModified});
    a.whileOpen = [](LineStudy& s) { s.scaleFlags = CStudy::kScaleLeft; };
    Command(CStudyPaneWnd::kCmdProperties);
    // The first 6 is left from the previous command. The changed scale flag then adds a relayout
    // request, followed by the usual modified notice.
    EXPECT_EQ(PaneCodes(), (Codes{6, CStudyPane::kNotifyRelayout, 6}));
    // 2 is the cancel result, after which no further notice may be added.
    a.dialogResult = 2;
    Command(CStudyPaneWnd::kCmdProperties);
    EXPECT_EQ(PaneCodes().size(), 3u);
}

// OK recalculates the study and everything reading it from the first bar
// with what the dialog changed; changed scale flags move its value scale
// and ask the chart for a new layout.
TEST_F(PaneMenuTest, EditStudyOkRecalculatesAndChangedFlagsMoveTheScale) {
    LineStudy& a = AddLine("A");
    LineStudy& reader = AddLine("Reader", CStudy::kScaleRight, &a);
    LoadBars();
    const int32_t count = chart.Series()->GetDateCount();
    const CSeries& close = *chart.Root().GetOutput(3);
    a.dialogResult = CStudy::kDialogOk;
    a.whileOpen = [](LineStudy& s) { s.offset = 10.0; };
    EXPECT_EQ(pane->EditStudy(0), CStudy::kDialogOk);
    ASSERT_EQ(reader.GetOutput(0)->GetCount(), count);
    for (int32_t bar = 0; bar < count; ++bar) {
        // Bars without a value are skipped, since the offset sum holds only for real closes.
        if (IsNoValue(close.GetValue(bar))) continue;
        EXPECT_DOUBLE_EQ(a.GetOutput(0)->GetValue(bar), close.GetValue(bar) + 10.0) << bar;
        // The reader has no offset of its own, so close plus 10 proves that it was recalculated
        // after the study it reads, from the new values.
        EXPECT_DOUBLE_EQ(reader.GetOutput(0)->GetValue(bar), close.GetValue(bar) + 10.0) << bar;
    }
    // Calling the edit directly sends no modified notice; that comes from the command handler, as
    // the command further down shows.
    EXPECT_TRUE(PaneCodes().empty());

    a.whileOpen = [](LineStudy& s) { s.scaleFlags = CStudy::kScaleLeft; };
    // Hidden first, so that finding it visible afterwards proves that moving the study there
    // showed it.
    pane->LeftScale().ShowWindow(false);
    Command(CStudyPane::kCmdEditStudy);
    EXPECT_FALSE(Holds(pane->RightScale(), a));
    EXPECT_TRUE(Holds(pane->LeftScale(), a));
    EXPECT_TRUE(pane->LeftScale().IsWindowVisible());
    EXPECT_EQ(PaneCodes(), (Codes{CStudyPane::kNotifyRelayout, CStudyPane::kNotifyModified}));
    // An index past the last study returns 0, which differs from the OK, remove and cancel
    // results.
    EXPECT_EQ(pane->EditStudy(5), 0);
}

TEST_F(PaneMenuTest, EditStudyOffersThePanesOutputsToAnOverlayAndTheChartsToOthers) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B");
    LineStudy& reader = AddLine("Reader", CStudy::kScaleRight, &b);
    LineStudy elsewhere(&chart.Root(), &chart.Data(), 77);
    host.chartStudies = {&chart.Root(), &elsewhere, &a, &b, &reader};
    pane->EditStudy(1);
    // B itself is left out, and so is the reader: taking input from a study that reads B would
    // close a loop.
    EXPECT_EQ(b.offered.back(), Outputs({&chart.Root(), &elsewhere, &a}));
    b.overlay = 1;
    pane->EditStudy(1);
    EXPECT_EQ(b.offered.back(), Outputs({&a}));
}

TEST_F(PaneMenuTest, RemoveInTheDialogAsksWhenOthersReadTheStudy) {
    LineStudy& a = AddLine("A");
    AddLine("Reader", CStudy::kScaleRight, &a);
    AddLine("Lone");
    ScriptedDialogService service;
    DialogServiceScope scope(service);
    a.dialogResult = CStudy::kDialogRemove;

    service.messageAnswer = ui::kIdNo;
    // Answering No turns the removal into a cancel, so the caller gets 2 and the study stays.
    EXPECT_EQ(pane->EditStudy(0), 2);
    EXPECT_EQ(pane->GetStudyCount(), 3);
    ASSERT_EQ(service.messages, std::vector<std::string>{CStudyPane::kRemoveDependedOnQuestion});

    service.messageAnswer = ui::kIdYes;
    Command(CStudyPane::kCmdEditStudy);
    EXPECT_EQ(pane->GetStudyCount(), 2);
    EXPECT_EQ(service.messages.size(), 2u);
    EXPECT_EQ(PaneCodes(), Codes{CStudyPane::kNotifyModified});

    // Nobody reads "Lone": no question.
    static_cast<LineStudy*>(pane->GetStudy(1))->dialogResult = CStudy::kDialogRemove;
    // With A gone, the reader has moved up to index 0 and the lone study to 1.
    EXPECT_EQ(pane->EditStudy(1), CStudy::kDialogRemove);
    EXPECT_EQ(pane->GetStudyCount(), 1);
    EXPECT_EQ(service.messages.size(), 2u);
}

TEST_F(PaneMenuTest, RemoveStudyCommandsAskWhenOthersReadTheStudy) {
    LineStudy& a = AddLine("A");
    AddLine("Reader", CStudy::kScaleRight, &a);
    LoadBars();
    ScriptedDialogService service;
    DialogServiceScope scope(service);
    service.messageAnswer = ui::kIdNo;
    Command(CStudyPane::kCmdRemoveStudy);
    EXPECT_EQ(pane->GetStudyCount(), 2);
    EXPECT_TRUE(PaneCodes().empty());
    service.messageAnswer = ui::kIdYes;
    Command(CStudyPane::kCmdRemoveStudy);
    EXPECT_EQ(pane->GetStudyCount(), 1);
    EXPECT_EQ(PaneCodes(), Codes{CStudyPane::kNotifyModified});
    // The offset is the study's index; 7 is past the one study left, so the command must change
    // nothing.
    Command(CStudyPane::kCmdRemoveStudy + 7);  // no such study
    EXPECT_EQ(pane->GetStudyCount(), 1);
}

// An overlay joins this pane, calculated, inverted as the first study; any
// other study goes to the chart for a pane of its own; a cancelled dialog
// deletes the new study.
TEST_F(PaneMenuTest, InsertingAStudyIntoThePane) {
    ScopedStudyMaker maker(kLineKind, &InsertedKind::Make);
    Command(kLineKind);  // no first study to read: nothing
    EXPECT_EQ(InsertedKind::made, nullptr);

    LineStudy& first = AddLine("A");
    first.valueScale.inverted = 1;
    LoadBars();
    // Noted before the command, as the insertion uses this id and moves the counter on by one.
    const int32_t nextId = chart.Data().nextStudyId;
    InsertedKind::overlay = 1;
    InsertedKind::result = CStudy::kDialogOk;
    Command(kLineKind);
    ASSERT_EQ(pane->GetStudyCount(), 2);
    LineStudy& added = *InsertedKind::made;
    EXPECT_EQ(pane->GetStudy(1), &added);
    EXPECT_EQ(added.studyId, nextId);
    EXPECT_EQ(chart.Data().nextStudyId, nextId + 1);
    EXPECT_EQ(added.GetInputStudy(), &first);
    EXPECT_EQ(added.valueScale.inverted, 1);
    EXPECT_EQ(added.GetOutput(0)->GetCount(), chart.Series()->GetDateCount());
    EXPECT_EQ(added.offered.front(), Outputs({&first}));
    EXPECT_EQ(PaneCodes(), Codes{CStudyPane::kNotifyModified});

    InsertedKind::overlay = 0;
    Command(kLineKind);
    EXPECT_EQ(pane->GetStudyCount(), 2);
    ASSERT_EQ(host.handedOver.size(), 1u);
    // The host now owns the study, so the pane's count stays at 2.
    EXPECT_EQ(host.handedOver[0].get(), InsertedKind::made);
    const size_t notices = host.notices.size();

    InsertedKind::result = 2;
    // A new study registers with its input as a reader. The count must come back to this value
    // after the cancel, or the first study would keep a pointer to a deleted one.
    const size_t readers = first.GetDependents().size();
    Command(kLineKind);
    EXPECT_EQ(pane->GetStudyCount(), 2);
    EXPECT_EQ(first.GetDependents().size(), readers);
    EXPECT_EQ(host.notices.size(), notices);
    // Puts the shared settings back, and clears the pointer to the deleted study, so that a
    // repeated run again starts from null for its first check.
    InsertedKind::result = CStudy::kDialogOk;
    InsertedKind::overlay = 1;
    InsertedKind::made = nullptr;
}

}  // namespace
}  // namespace pane_test
