/*
 * Runs chart commands against a chart that writes down each request as text, and compares that
 * text with an expected list, so both the calls and their order are fixed. The commands work
 * directly on the chart's data and its price study, while requests that would touch windows go
 * through the logged interface. Dialogs are answered by queued turns, which must be set up before
 * the command that opens them. What a command asks for can depend on the data left by an earlier
 * one, so the order of runs within a test matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/font_dialog.h"
#include "plotmere/chart_window/chart/chart_menu_commands.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/chart/dlg_chart_offset.h"
#include "plotmere/dialogs/chart/study_check_dialogs.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/studies/testing/test_studies.h"

// The chart's commands without a window: a chart that logs what it is asked,
// so a test reads what each command does to the chart and in which order.
namespace chart_commands_part {
namespace {

namespace ui = platform::ui;
using namespace chart_ids;
using dialogs::FakeControls;
using dialogs::testing::DialogTurns;
using Log = std::vector<std::string>;

// The setters only log: SetCrosshairs leaves data.crosshairs as it was, and SetLogScale changes no
// scale. A changed field in data therefore comes from the commands or from the test, not from
// here.
class LoggingChart final : public CChartCommands::Chart {
public:
    LoggingChart() : price(nullptr, &data, 1) {}

    CChartData& Data() override { return data; }
    void MarkModified() override { Add("modified"); }
    void Publish(uint32_t id, bool on) const override {
        log.push_back("publish " + std::to_string(id) + (on ? " on" : " off"));
    }
    void RecomputePanes() override { Add("recompute"); }
    void InvalidateAll() override { Add("repaint"); }
    void Relayout() override { Add("relayout"); }
    void SetCrosshairs(int32_t on) override { Add("crosshairs", on); }
    void SetDataWindowShown(int32_t on) override { Add("data window", on); }
    void BroadcastToCharts(uint32_t code, int32_t value) override {
        Add("broadcast " + std::to_string(code), value);
    }
    void ShowLockBoxes(bool shown) override { Add("lock boxes", shown); }
    void ShowSnapshot(bool shown) override { Add("snapshot", shown); }
    void ShowDataWindow() override { Add("show data window"); }
    void RefillDataWindow() override { Add("refill"); }
    void ResetDataWindowWidths() override { Add("widths"); }
    void TakeChartFont() override { Add("font"); }
    CStudy* PriceStudy() override { return hasPrice ? &price : nullptr; }
    void SetLogScale(int32_t on) override { Add("log scale", on); }
    void SetInvertedScale(int32_t on) override { Add("inverted", on); }
    void RepaintBarPane() override { Add("repaint bar pane"); }
    void RemoveToolsForSymbol() override { Add("remove symbol's tools"); }
    void RemoveAllTools() override { Add("remove all tools"); }
    int32_t EditBarPaneStudy(int32_t index) override {
        Add("edit study", index);
        return editResult;
    }
    bool RemoveBarPaneStudy(int32_t index) override {
        Add("remove study", index);
        // Indexes below 2 count as removed; a higher one is logged and then reported as not
        // removed.
        return index < 2;
    }
    bool HasTimeScale() const override { return hasTimeScale; }
    void LayoutBars() override { Add("layout bars"); }
    void ChangeBarView(int32_t thickness, int32_t spacing) override {
        Add("bar view " + std::to_string(thickness), spacing);
    }
    void ResetTimeView(int32_t resetSpacing) override { Add("reset time", resetSpacing); }
    void RepaintTimeScale() override { Add("repaint time scale"); }
    void SetSymbol(const std::string& symbol, int32_t, int32_t, bool) override {
        Add("symbol " + symbol);
    }
    void CollectChartStudies(std::vector<CStudy*>& studies) const override {
        studies.push_back(&shown[0]);
        studies.push_back(&shown[1]);
    }
    // Scale 7 is the second study's pane's.
    bool CollectScaleStudies(ui::WindowHandle scale, std::vector<CStudy*>& studies) const override {
        if (scale != 7) return false;
        studies.push_back(&shown[1]);
        return true;
    }
    ui::WindowHandle DialogOwner() const override { return 0; }
    void Print() override { Add("print"); }
    void CloseFrame() override { Add("close"); }
    void ShowTemplateHelp() override { Add("help"); }

    CChartData data;
    study_kit::PassThroughStudy price;
    // Mutable because the collecting methods are const yet hand out pointers to non-const studies.
    mutable study_kit::PassThroughStudy shown[2] = {{nullptr, &data, 2}, {nullptr, &data, 3}};
    bool hasPrice = true;
    bool hasTimeScale = true;
    int32_t editResult = CStudy::kDialogOk;
    mutable Log log;

private:
    void Add(const std::string& what) const { log.push_back(what); }
    // A bool is printed as a number here: ShowLockBoxes(true) logs "lock boxes 1".
    void Add(const std::string& what, int32_t value) const {
        log.push_back(what + " " + std::to_string(value));
    }
};

class ChartCommandsPart : public ::testing::Test {
protected:
    // The log is cleared first, so the result holds this command's requests alone. An empty result
    // still means the command was recognised, because OnMenuCommand has to return true.
    Log Run(uint32_t id) {
        chart.log.clear();
        EXPECT_TRUE(commands.OnMenuCommand(id)) << id;
        return chart.log;
    }

    LoggingChart chart;
    CChartCommands commands{chart};
};

// The cases share one chart and run from top to bottom, so a row builds on the state the rows
// above left. The first kCandles changes the type; the second finds it already set and asks for
// nothing. kAutoScale goes from 1 to 0, which only repaints, and then from 0 to 1, which
// recomputes too. That leaves the scaling automatic, so kHome and kReset after it add no modified
// mark. Moving a row can change what other rows log.
TEST_F(ChartCommandsPart, EachCommandAsksTheChartInOrder) {
    const std::string logPublished = "publish " + std::to_string(kLogScale) + " on";
    const std::string anchorPublished = "publish " + std::to_string(kAnchor) + " on";
    const std::string snapshotPublished = "publish " + std::to_string(kSnapshotWindow) + " on";
    struct Case {
        uint32_t id;
        Log asked;
    };
    const Case cases[] = {
        // The bars are placed for the new type before the panes fit them.
        {kCandles, {"layout bars", "recompute", "repaint", "modified"}},
        {kCandles, {}},
        {kThickenBars, {"bar view 1 0", "modified"}},
        {kThinBars, {"bar view -1 0", "modified"}},
        {kIncreaseSpacing, {"bar view 0 1", "modified"}},
        {kDecreaseSpacing, {"bar view 0 -1", "modified"}},
        {kLogScale, {"log scale 1", logPublished, "recompute", "repaint", "modified"}},
        {kInvertedScale, {"inverted 1", "recompute", "repaint", "modified"}},
        {kDisplayLocks, {"lock boxes 1", "modified"}},
        {kHideMinorAxis, {"repaint time scale", "modified"}},
        {kDisplayNotice, {"repaint bar pane", "modified"}},
        {kHideReports, {"relayout", "modified"}},
        // Not the workspace's: no modified mark.
        {kAnchor, {"widths", "refill", "repaint", anchorPublished}},
        {kCrosshairs, {"crosshairs 1"}},
        {kDataWindow, {"data window 1"}},
        {kRemoveAllTools, {"remove all tools"}},
        {kRemoveToolsForSymbol, {"remove symbol's tools"}},
        {kPrintChart, {"print"}},
        {kTemplateHelp, {"help"}},
        {kCloseChart, {"close"}},
        // Off with the auto scale: the panes keep their ranges.
        {kAutoScale, {"repaint", "modified"}},
        {kAutoScale, {"recompute", "repaint", "modified"}},
        {kHome, {"reset time 0", "recompute", "repaint"}},
        {kReset, {"reset time 1", "recompute", "repaint"}},
        // A shown data window takes its place beside the panel anew.
        {kSnapshotWindow,
         {snapshotPublished, "snapshot 1", "show data window", "repaint", "modified"}},
        {kSnapshotWindow,
         {"publish " + std::to_string(kSnapshotWindow) + " off", "snapshot 0", "show data window",
          "repaint", "modified"}},
    };
    // The first kCandles needs another type to change from, and a flag that starts at 0 makes its
    // first toggle ask for 1.
    chart.data.chartType = CChartData::kBars;
    chart.data.logScale = chart.data.invertedScale = chart.data.displayLocks = 0;
    chart.data.crosshairs = chart.data.dataWindow = chart.data.anchor = 0;
    chart.data.snapshotWindow = 0;
    chart.price.valueScale.autoScale = 1;
    for (const Case& c : cases) {
        // Turned on this late because the kDataWindow row expects to go from 0 to 1, while the
        // snapshot rows expect a data window that is already shown.
        if (c.id == kSnapshotWindow) chart.data.dataWindow = 1;
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Run(c.id), c.asked);
    }
    // OnMenuCommand is called directly below, without Run, so the last case's entries are cleared
    // here. An unknown id must return false and ask nothing of the chart.
    chart.log.clear();
    EXPECT_FALSE(commands.OnMenuCommand(34899));
    EXPECT_TRUE(chart.log.empty());
}

// Home and Reset mark the workspace only when they put the price scaling
// back to automatic; before the chart's windows exist they do nothing.
TEST_F(ChartCommandsPart, HomeMarksTheWorkspaceOnlyWhenItRestoresTheScaling) {
    // The first Home finds 0, sets it to 1 and marks the workspace. The second finds 1, has
    // nothing to restore and leaves the mark out.
    chart.price.valueScale.autoScale = 0;
    EXPECT_EQ(Run(kHome), (Log{"reset time 0", "recompute", "repaint", "modified"}));
    EXPECT_EQ(chart.price.valueScale.autoScale, 1);
    EXPECT_EQ(Run(kHome), (Log{"reset time 0", "recompute", "repaint"}));
    // Without a price study there is no scaling to restore: Reset still moves the view but adds no
    // mark, and kAutoScale has nothing to switch.
    chart.hasPrice = false;
    EXPECT_EQ(Run(kReset), (Log{"reset time 1", "recompute", "repaint"}));
    EXPECT_TRUE(Run(kAutoScale).empty());

    chart.hasTimeScale = false;
    EXPECT_TRUE(Run(kHome).empty());
    DialogTurns turns;
    turns.Then(CDlgChartOffset::IDD, [](FakeControls& c) {
        c.Type(CDlgChartOffset::kIdOffset, "12");
        c.Click(dialogs::kIdOk);
    });
    // The dialog still opens and takes 12 with OK, as AllPlayed confirms, yet without a time scale
    // no request follows.
    EXPECT_TRUE(Run(kChartOffset).empty());
    EXPECT_TRUE(turns.AllPlayed());
}

// The same 12 is typed both times and only the button differs. Cancel leaves the log empty; OK
// puts 12 in chartOffset and resets the time view with 0, the value Home passes, where Reset
// passes 1.
TEST_F(ChartCommandsPart, ChartOffsetTakesTheNewestBarsWithTheOffset) {
    for (const int32_t button : {dialogs::kIdCancel, dialogs::kIdOk}) {
        DialogTurns turns;
        turns.Then(CDlgChartOffset::IDD, [button](FakeControls& c) {
            c.Type(CDlgChartOffset::kIdOffset, "12");
            c.Click(button);
        });
        const Log asked = Run(kChartOffset);
        if (button == dialogs::kIdCancel) {
            EXPECT_TRUE(asked.empty());
        } else {
            EXPECT_EQ(chart.data.chartOffset, 12);
            EXPECT_EQ(asked, (Log{"reset time 0", "recompute", "repaint", "modified"}));
        }
    }
}

// Answers as if the user had picked the current font at height -20, so the command takes the path
// of a confirmed dialog.
class GivenFont final : public ui::FontDialogService {
public:
    std::optional<ui::LogFont> ChooseFont(const ui::LogFont& initial) override {
        ui::LogFont font = initial;
        font.height = -20;
        return font;
    }
};

// The scales take the new width before the chart lays out with it; the
// data window's columns refit only while it shows.
TEST_F(ChartCommandsPart, AChosenFontIsTakenBeforeTheLayout) {
    EXPECT_TRUE(Run(kFont).empty());  // cancelled (headless default)
    GivenFont dialog;
    ui::SetFontDialogService(&dialog);
    chart.data.dataWindow = 0;
    EXPECT_EQ(Run(kFont), (Log{"font", "relayout", "modified"}));
    chart.data.dataWindow = 1;
    EXPECT_EQ(Run(kFont), (Log{"font", "relayout", "widths", "refill", "modified"}));
    // Taken out before dialog goes out of scope, as the service was registered by its address.
    ui::SetFontDialogService(nullptr);
}

// The index is the command id minus its base, so kCmdEditStudy + 1 edits study 1. An edit counts
// as a change when its dialog ends with OK or with a removal; Cancel leaves just the request in
// the log. Removing index 4 fails, so neither refill nor mark follows.
TEST_F(ChartCommandsPart, BarPaneStudiesEditedOrRemovedRefillAShownDataWindow) {
    struct Case {
        uint32_t id;
        int32_t result;
        int32_t dataWindow;
        Log asked;
    };
    const Case cases[] = {
        {CStudyPane::kCmdEditStudy + 1, CStudy::kDialogOk, 0, {"edit study 1", "modified"}},
        {CStudyPane::kCmdEditStudy + 1,
         CStudy::kDialogOk,
         1,
         {"edit study 1", "refill", "modified"}},
        {CStudyPane::kCmdEditStudy,
         CStudy::kDialogRemove,
         1,
         {"edit study 0", "refill", "modified"}},
        {CStudyPane::kCmdEditStudy, dialogs::kIdCancel, 1, {"edit study 0"}},
        {CStudyPane::kCmdRemoveStudy + 1, 0, 1, {"remove study 1", "refill", "modified"}},
        {CStudyPane::kCmdRemoveStudy + 4, 0, 1, {"remove study 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        chart.editResult = c.result;
        chart.data.dataWindow = c.dataWindow;
        EXPECT_EQ(Run(c.id), c.asked);
    }
}

// Code 7 lists every pane's studies and refills the data window; code 8 the
// studies of the pane that owns the scale, and the panes recompute. The
// checks reach the studies only on OK.
TEST_F(ChartCommandsPart, TheStudyListsSetTheCrosshairFlagsOfTheirStudies) {
    struct Case {
        uint32_t code;
        // Matters in the kNotifyScaleStudies rows: 7 is the scale CollectScaleStudies knows, and 8
        // is one it refuses, so no dialog opens.
        ui::LPARAM scale;
        int32_t button;
        // The dialog's rows; none: it does not open.
        size_t rows;
        Log asked;
    };
    const Case cases[] = {
        {CChartWnd::kNotifyCrosshairStudies, 0, dialogs::kIdOk, 2, {"refill", "modified"}},
        {CChartWnd::kNotifyCrosshairStudies, 0, dialogs::kIdCancel, 2, {}},
        {CChartWnd::kNotifyScaleStudies, 7, dialogs::kIdOk, 1, {"recompute", "modified"}},
        {CChartWnd::kNotifyScaleStudies, 8, dialogs::kIdOk, 0, {}},
    };
    chart.data.dataWindow = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.button);
        // Both flags start at 1 in each case, so one toggle per row brings a flag to 0 exactly
        // when the checks are applied.
        chart.shown[0].report = chart.shown[1].report = 1;
        chart.log.clear();
        DialogTurns turns;
        // A turn is queued only where a dialog is due, because AllPlayed would fail on one left
        // over.
        if (c.rows > 0) {
            turns.Then(CDlgCrosshairs::IDD, [&c](FakeControls& f) {
                // A wrong row count leaves the lambda here, before rows that do not exist are
                // toggled.
                ASSERT_EQ(f.GetStrings(CStudyCheckDialog::kIdStudies).size(), c.rows);
                for (size_t row = 0; row < c.rows; ++row)
                    f.ToggleCheck(CStudyCheckDialog::kIdStudies, static_cast<int32_t>(row));
                f.Click(c.button);
            });
        }
        commands.EditStudyList(c.code, c.scale);
        EXPECT_TRUE(turns.AllPlayed());
        EXPECT_EQ(chart.log, c.asked);
        // The full list with OK ends with both flags at 0. Scale 7 with OK lists shown[1] alone,
        // so that one ends at 0 and shown[0] stays 1. After Cancel, or with scale 8, both stay 1.
        const bool ok = c.rows > 0 && c.button == dialogs::kIdOk;
        EXPECT_EQ(chart.shown[1].report, ok ? 0 : 1);
        EXPECT_EQ(chart.shown[0].report, ok && c.rows == 2 ? 0 : 1);
    }
}

}  // namespace
}  // namespace chart_commands_part
