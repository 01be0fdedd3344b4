/*
 * Checks how panes, studies and reports join and leave a chart that already shows 150 bars. The
 * tests send the chart the notices of its child windows or menu commands, and scripted services
 * answer the dialogs. Removals are posted, so a test looks at the chart once before pumping the
 * message queue and again afterwards. A counter hooked into the view services tells whether a
 * change marked the main frame as modified.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/studies/testing/scoped_study_maker.h"

namespace chart_test {
namespace {

using dialogs::testing::DialogServiceScope;
using dialogs::testing::ScriptedDialogService;
using pane_test::LineStudy;
using study_kit::ScopedStudyMaker;

// What the factory makes for "Add Study": a line study answering its dialog
// with `result`, an overlay or not; the script kind notes what it heard
// before its dialog.
struct MadeKind {
    // Static, because Make is registered as a plain function and has no object to read from. Tests
    // set result and overlay before sending the command; the values outlive a test, hence Reset().
    static inline int32_t result = CStudy::kDialogOk;
    static inline int32_t overlay = 0;
    // Borrowed: the unique_ptr that Make returns owns the study. The next command overwrites this
    // pointer, so a test takes its reference right after its own command.
    static inline LineStudy* made = nullptr;
    static inline std::vector<std::string> calls;

    static std::unique_ptr<CStudy> Make(CStudy* input, CChartData* chart, int32_t id) {
        auto study = std::make_unique<LineStudy>(input, chart, id);
        study->name = "New";
        study->dialogResult = result;
        study->overlay = overlay;
        study->whileOpen = [](LineStudy&) { calls.push_back("dialog"); };
        made = study.get();
        return study;
    }
    static void Reset() {
        result = CStudy::kDialogOk;
        overlay = 0;
        made = nullptr;
        calls.clear();
    }
};

class ChartStructureTest : public ChartTest {
protected:
    ChartStructureTest() {
        MadeKind::Reset();
        // Counts the calls in place of a main frame. Opening and loading add nothing: the
        // add-study test expects exactly 1 after its first command. The base destructor puts the
        // saved services back.
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        Open("IBM");
        Load(150);
    }
    ~ChartStructureTest() override {
        // Runs removals still waiting in the queue while the chart and the scripted dialogs are
        // alive.
        ui::PumpPostedMessages();
        MadeKind::Reset();
    }

    // Without an input the study reads the bar pane's first study. The reference survives the
    // move, because moving a unique_ptr leaves the study at its address.
    LineStudy& AddLinePane(CStudy* input = nullptr) {
        CChartData& data = chart->Data();
        auto study = std::make_unique<LineStudy>(
            input ? input : chart->GetBarPane()->FirstStudy(), &data, data.nextStudyId++);
        LineStudy& line = *study;
        chart->InsertStudyPane(std::move(study));
        return line;
    }
    // Sent rather than posted, so the chart's answer comes back at once: 1 for an accepted
    // removal, 0 for a refused one.
    ui::LRESULT Notify(uint32_t code, ui::LPARAM lParam) {
        return chart->SendMessage(kWmChartNotify, code, lParam);
    }
    static ui::LPARAM HandleOf(const ui::Window& window) {
        return static_cast<ui::LPARAM>(window.GetHandle());
    }
    std::vector<CStudy*> PaneStudies(int32_t index) const {
        std::vector<CStudy*> studies;
        chart->GetPane(index)->CollectStudies(studies);
        return studies;
    }

    int32_t modified = 0;
    ScriptedDialogService dialogs;
    // Declared after dialogs, so the scope ends before the service it refers to is destroyed.
    DialogServiceScope dialogScope{dialogs};
};

TEST_F(ChartStructureTest, TheBarPaneIsNeverRemoved) {
    EXPECT_EQ(Notify(CChartWnd::kNotifyRemovePane, HandleOf(*chart->GetBarPane())), 0);
    // A handle of 0 names no window and is refused too. Pumping afterwards shows that neither
    // notice left a removal in the queue.
    EXPECT_EQ(Notify(CChartWnd::kNotifyRemovePane, 0), 0);
    ui::PumpPostedMessages();
    EXPECT_EQ(chart->GetPaneCount(), 1);
}

// The removal comes after the sender's handler returned: the pane is still
// there (and may go on running) when the notice answers.
TEST_F(ChartStructureTest, APaneOthersReadIsRemovedOnlyOnYesAndAfterItsHandler) {
    LineStudy& source = AddLinePane();
    // Reads the first pane's study, which is what makes the chart ask before removing that pane.
    AddLinePane(&source);
    CStudyPane* pane = chart->GetPane(1);
    dialogs.messageAnswer = ui::kIdNo;
    EXPECT_EQ(Notify(CChartWnd::kNotifyRemovePane, HandleOf(*pane)), 0);
    ui::PumpPostedMessages();
    EXPECT_EQ(chart->GetPaneCount(), 3);
    EXPECT_EQ(modified, 0);

    dialogs.messageAnswer = ui::kIdYes;
    EXPECT_EQ(Notify(CChartWnd::kNotifyRemovePane, HandleOf(*pane)), 1);
    EXPECT_EQ(chart->GetPane(1), pane);
    pane->Invalidate();  // the sender still runs
    ui::PumpPostedMessages();
    EXPECT_EQ(chart->GetPaneCount(), 2);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(chart->GetLayout().panes.size(), 2u);

    // The pane's own "Remove" returns into a pane that is still there.
    chart->GetPane(1)->SendMessage(ui::kWmCommand, CStudyPaneWnd::kCmdRemove);
    EXPECT_EQ(chart->GetPaneCount(), 2);
    ui::PumpPostedMessages();
    EXPECT_EQ(chart->GetPaneCount(), 1);
}

TEST_F(ChartStructureTest, AReportAsksToCloseAndGoesAfterwards) {
    ScopedSpyReports reports;
    // The chart menu's and the toolbar's report commands add one.
    chart->SendMessage(ui::kWmCommand, 33826);
    ASSERT_EQ(chart->GetReportCount(), 1);
    CReportWnd* report = chart->GetReport(0);
    // Adding the report may have been counted too; from here on the removal alone is measured.
    modified = 0;
    EXPECT_EQ(Notify(CChartWnd::kNotifyRemoveReport, HandleOf(*report)), 1);
    EXPECT_EQ(chart->GetReportCount(), 1);
    ui::PumpPostedMessages();
    EXPECT_EQ(chart->GetReportCount(), 0);
    EXPECT_TRUE(chart->GetLayout().reports.empty());
    EXPECT_EQ(modified, 1);
}

TEST_F(ChartStructureTest, SeparatingKeepsTheStudiesOrderBelowThePane) {
    LineStudy& a = AddLinePane();
    auto* pane = static_cast<CStudyPaneWnd*>(chart->GetPane(1));
    CChartData& data = chart->Data();
    CStudy* b = pane->AddStudy(std::make_unique<LineStudy>(&a, &data, data.nextStudyId++));
    CStudy* c = pane->AddStudy(std::make_unique<LineStudy>(&a, &data, data.nextStudyId++));
    LineStudy& after = AddLinePane();
    Notify(CChartWnd::kNotifySeparate, HandleOf(*pane));
    // Three panes become five: the bar pane, then a, b and c in panes of their own, then the pane
    // that stood below. The new panes go in ahead of that last one.
    ASSERT_EQ(chart->GetPaneCount(), 5);
    EXPECT_EQ(PaneStudies(1), std::vector<CStudy*>{&a});
    EXPECT_EQ(PaneStudies(2), std::vector<CStudy*>{b});
    EXPECT_EQ(PaneStudies(3), std::vector<CStudy*>{c});
    EXPECT_EQ(PaneStudies(4), std::vector<CStudy*>{&after});
    EXPECT_GT(modified, 0);
}

TEST_F(ChartStructureTest, AStudyMovedToANewPaneStartsAgainWithItsReaders) {
    CChartData& data = chart->Data();
    auto study = std::make_unique<LineStudy>(chart->GetBarPane()->FirstStudy(), &data,
                                             data.nextStudyId++);
    LineStudy* moved = study.get();
    static_cast<IPaneChart&>(*chart).MoveToNewPane(std::move(study));
    ASSERT_EQ(chart->GetPaneCount(), 2);
    EXPECT_EQ(chart->GetPane(1)->FirstStudy(), moved);
    EXPECT_DOUBLE_EQ(chart->GetPane(1)->heightPercentage, 15.0);
    // The 150 bars were loaded before this study was made, so it did not hear that load; a full
    // output shows it was calculated on arrival.
    EXPECT_EQ(moved->GetOutput(0)->GetCount(), 150);
    EXPECT_GT(modified, 0);
}

TEST_F(ChartStructureTest, AddStudyOverlayNewPaneAndCancel) {
    ScopedStudyMaker maker(pane_test::kLineKind, &MadeKind::Make);
    CStudy* price = chart->GetBarPane()->FirstStudy();
    // The overlay takes nextId, the pane study nextId + 1 and the cancelled study nextId + 2.
    const int32_t nextId = chart->Data().nextStudyId;

    // The study's own overlay flag decides where it lands: 1 puts it in the bar pane, 0 opens a
    // new pane.
    MadeKind::overlay = 1;
    chart->SendMessage(ui::kWmCommand, pane_test::kLineKind);
    ASSERT_EQ(chart->GetBarPane()->GetStudyCount(), 2);
    LineStudy& overlay = *MadeKind::made;
    EXPECT_EQ(chart->GetBarPane()->GetStudy(1), &overlay);
    EXPECT_EQ(overlay.studyId, nextId);
    EXPECT_EQ(overlay.GetInputStudy(), price);
    EXPECT_EQ(overlay.GetOutput(0)->GetCount(), 150);
    EXPECT_EQ(chart->GetPendingStudy(), nullptr);
    EXPECT_EQ(modified, 1);

    MadeKind::overlay = 0;
    chart->SendMessage(ui::kWmCommand, pane_test::kLineKind);
    ASSERT_EQ(chart->GetPaneCount(), 2);
    LineStudy& inPane = *MadeKind::made;
    EXPECT_EQ(chart->GetPane(1)->FirstStudy(), &inPane);
    // The new pane's study was calculated, not only loaded.
    EXPECT_EQ(inPane.GetOutput(0)->GetCount(), 150);
    // Every pane offered its outputs, the overlay's among them.
    EXPECT_EQ(inPane.offered.front().size(), overlay.offered.front().size() + 1);
    EXPECT_EQ(modified, 2);

    // With this answer the study is made and then dropped. Panes, studies and the modified count
    // stay as they were, yet its id is used up, so nextStudyId still ends 3 higher.
    MadeKind::result = 2;
    chart->SendMessage(ui::kWmCommand, pane_test::kLineKind);
    EXPECT_EQ(chart->GetPaneCount(), 2);
    EXPECT_EQ(chart->GetBarPane()->GetStudyCount(), 2);
    EXPECT_EQ(chart->GetPendingStudy(), nullptr);
    EXPECT_EQ(chart->Data().nextStudyId, nextId + 3);
    EXPECT_EQ(modified, 2);
}

// A script study reads the chart's series to offer its inputs, so it hears
// the chart's subscription before its dialog opens.
class CallOrderStudy final : public study_kit::KitStudy<CStudy> {
public:
    using KitStudy::KitStudy;
    // Left empty because the order of the calls is all this study is for.
    void Calculate() override {}
    void OnSeriesLoaded(int32_t subscriptionId) override {
        MadeKind::calls.push_back("loaded " + std::to_string(subscriptionId));
        KitStudy::OnSeriesLoaded(subscriptionId);
    }
    int32_t EditProperties(CStudyInputList& inputs) override {
        MadeKind::calls.push_back("dialog");
        return KitStudy::EditProperties(inputs);
    }
    static std::unique_ptr<CStudy> Make(CStudy* input, CChartData* chart, int32_t id) {
        return std::make_unique<CallOrderStudy>(input, chart, id);
    }

private:
    const char* Name() const override { return "Script"; }
};

TEST_F(ChartStructureTest, TheScriptStudyHearsTheSeriesBeforeItsDialog) {
    // The same class stands behind both command ids, so a difference in the noted calls comes from
    // how the chart treats the id.
    ScopedStudyMaker script(33798, &CallOrderStudy::Make);
    ScopedStudyMaker other(pane_test::kLineKind, &CallOrderStudy::Make);
    const std::string loaded = "loaded " + std::to_string(chart->Data().subscriptionId);
    chart->SendMessage(ui::kWmCommand, 33798);
    EXPECT_EQ(MadeKind::calls, (std::vector<std::string>{loaded, "dialog"}));
    // Otherwise the second comparison would still see the script command's two entries.
    MadeKind::calls.clear();
    chart->SendMessage(ui::kWmCommand, pane_test::kLineKind);
    EXPECT_EQ(MadeKind::calls, std::vector<std::string>{"dialog"});
    EXPECT_EQ(chart->GetPaneCount(), 1);
}

}  // namespace
}  // namespace chart_test
