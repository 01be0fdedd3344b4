// The chart menu's commands: what each changes in the chart record and the
// panes, whether it marks the workspace modified, and what it publishes on
// the control panel's toolbar.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/print/application_printer.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/test_support/pdf_print_answers.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/sessions/trading_session.h"
#include "plotmere/core_ui/menus/sessions_menu.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/studies/base/study.h"

namespace chart_test {
namespace {

using namespace chart_ids;
using dialogs::FakeControls;
using dialogs::testing::DialogTurns;

// Drives a chart window by sending it menu command messages and reads the results back from the
// chart's record, its child windows and the hooks installed in the shared view services. The
// fixture opens IBM with 200 bars, counts the calls that mark the workspace modified and remembers
// the last checked and enabled state published for a toolbar button. Tests that need a dialog
// answered install their own service before the command and set it back to null before that local
// object is gone. Effects that arrive by posted message need PumpPostedMessages before they are
// read.
class ChartCommandsTest : public ChartTest {
protected:
    // The hooks go in before Open and Load, so whatever opening marks or publishes is recorded
    // too. Tests that expect an exact count in modified without resetting it rely on opening and
    // loading marking nothing.
    ChartCommandsTest() {
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        GetViewServices().checkToolButton = [this](uint32_t id, bool on) { checked[id] = on; };
        GetViewServices().enableToolButton = [this](uint32_t id, bool on) { enabled[id] = on; };
        Open("IBM");
        Load(200);
    }
    // Sent, not posted: the command has been handled when this returns, so a test can read its
    // effects on the next line.
    void Command(uint32_t id) { chart->SendMessage(ui::kWmCommand, id); }
    CStudy& Price() const { return *chart->GetBarPane()->FirstStudy(); }

    int32_t modified = 0;
    // The last state per button id. Reading an absent id with [] inserts false, so a test that
    // must tell "published off" from "not published" checks count, or an earlier true, first.
    std::map<uint32_t, bool> checked;
    std::map<uint32_t, bool> enabled;
};

// One row of the command table: the id is sent, then the state, the mark and the toolbar button
// are compared. read gives a number whatever its source, so flags and window visibility compare as
// 0 or 1.
struct FlagCase {
    uint32_t id;
    const char* name;
    // The state the command changes, as a number.
    std::function<int32_t(CChartWnd&)> read;
    // The value afterwards; none: the flag toggled.
    std::optional<int32_t> after;
    bool marksModified;
    // The toolbar button that shows the state, if any.
    uint32_t published;
};

TEST_F(ChartCommandsTest, EachCommandChangesItsStateMarksAndPublishes) {
    // Turns a pointer to a member of the chart record into a reader, so a row names just the
    // field. The field is fetched afresh at each call.
    const auto data = [](auto field) {
        return [field](const CChartWnd& c) { return c.Data().*field; };
    };
    const auto price = [](const CChartWnd& c) -> const CStudy& {
        return *c.GetBarPane()->FirstStudy();
    };
    // A reference to the live record, which the checks after the loop need. In the table, though,
    // d.barThickness and d.barSpacing are read while the array is built, before any command runs:
    // from a thickness of 2, the thicken row expects 3 and the thin row after it expects 2.
    const CChartData& d = chart->Data();
    // Row order matters, as the commands run one after another on the same chart. kAutoScale is
    // sent twice to go off and on again, the second kEquivolume has to find that type already set,
    // and kAnchor comes once the data window is showing.
    const FlagCase cases[] = {
        {kCandles, "candles", data(&CChartData::chartType), CChartData::kCandles, true, 0},
        {kEquivolume, "equivolume", data(&CChartData::chartType), CChartData::kEquivolume, true, 0},
        {kSymbolLock, "symbol lock",
         [](CChartWnd& c) {
             // Read from the check box and not from the record, so the row covers the control the
             // user sees.
             return static_cast<int32_t>(c.GetSymbolLockBox().SendMessage(ui::kBmGetCheck));
         },
         std::nullopt, true, 0},
        {kIntervalLock, "interval lock", data(&CChartData::intervalLock), std::nullopt, true, 0},
        {kDisplayLocks, "display locks",
         [](CChartWnd& c) {
             return static_cast<int32_t>(c.GetIntervalLockBox().IsWindowVisible());
         },
         std::nullopt, true, 0},
        {kLogScale, "log scale",
         [](const CChartWnd& c) { return c.GetBarPane()->RightScale().logMode; }, std::nullopt,
         true, kLogScale},
        {kInvertedScale, "inverted",
         [price](const CChartWnd& c) { return price(c).valueScale.inverted; }, std::nullopt, true,
         0},
        {kAutoScale, "auto scale off",
         [price](const CChartWnd& c) { return price(c).valueScale.autoScale; }, 0, true, 0},
        {kAutoScale, "auto scale on",
         [price](const CChartWnd& c) { return price(c).valueScale.autoScale; }, 1, true, 0},
        {kDisplayNotice, "notice", data(&CChartData::notice), std::nullopt, true, 0},
        {kAltNotice, "alt notice", data(&CChartData::altNotice), std::nullopt, true, 0},
        {kHideMinorAxis, "minor axis", data(&CChartData::hideMinorAxis), std::nullopt, true, 0},
        {kSnapshotWindow, "snapshot", data(&CChartData::snapshotWindow), std::nullopt, true,
         kSnapshotWindow},
        {kHideReports, "hide reports", data(&CChartData::hideReports), std::nullopt, true, 0},
        {kCrosshairs, "crosshairs", data(&CChartData::crosshairs), 1, true, kCrosshairs},
        {kDataWindow, "data window",
         [](CChartWnd& c) { return static_cast<int32_t>(c.GetDataWindow().IsWindowVisible()); }, 1,
         true, kDataWindow},
        // Anchoring reads the data window differently; the workspace keeps
        // nothing of it.
        {kAnchor, "anchor", data(&CChartData::anchor), 1, false, kAnchor},
        {kThickenBars, "thicken", data(&CChartData::barThickness), d.barThickness + 1, true, 0},
        {kThinBars, "thin", data(&CChartData::barThickness), d.barThickness, true, 0},
        {kIncreaseSpacing, "wider", data(&CChartData::barSpacing), d.barSpacing + 1, true, 0},
        {kDecreaseSpacing, "narrower", data(&CChartData::barSpacing), d.barSpacing, true, 0},
        // The current type again: nothing; then back to Bars.
        {kEquivolume, "equivolume again", data(&CChartData::chartType), CChartData::kEquivolume,
         false, 0},
        {kBars, "bars", data(&CChartData::chartType), CChartData::kBars, true, 0},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = c.read(*chart);
        // Reset for each row, so that a mark or button state left by an earlier command can't
        // satisfy this one. enabled is not cleared and carries through to the check after the
        // loop.
        modified = 0;
        checked.clear();
        Command(c.id);
        const int32_t after = c.read(*chart);
        // Without a fixed value the command must toggle: 0 before expects 1, and non-zero before
        // expects 0.
        EXPECT_EQ(after, c.after.value_or(before ? 0 : 1));
        // Compared as "at least once", so a command that marks the workspace twice still passes.
        EXPECT_EQ(modified > 0, c.marksModified);
        if (c.published) {
            // checked was emptied before the command, so the button must have been published by
            // it. [] alone would give false for a missing id, which looks the same as a published
            // off.
            ASSERT_EQ(checked.count(c.published), 1u);
            EXPECT_EQ(checked[c.published], after != 0);
        }
    }
    // The record and the windows that show it agree.
    EXPECT_TRUE(chart->GetDataWindow().IsWindowVisible());
    // The data window went on in the loop and no later row hides it, so the anchor's button has to
    // end up enabled.
    EXPECT_TRUE(enabled[kAnchor]);
    EXPECT_EQ(chart->GetSymbolLockBox().IsWindowVisible(), d.displayLocks != 0);
    EXPECT_EQ(chart->GetSnapshot().IsWindowVisible(), d.snapshotWindow != 0);
    EXPECT_EQ(chart->GetBarPane()->RightScale().logMode, d.logScale);
}

TEST_F(ChartCommandsTest, BarsWhileInBarsChangesNothingAndEquivolumeWidensByVolume) {
    ASSERT_EQ(chart->Data().chartType, CChartData::kBars);
    Command(kBars);
    EXPECT_EQ(modified, 0);
    Command(kEquivolume);
    EXPECT_EQ(modified, 1);
    // The time scale laid the bars out by volume, the newest still in view.
    const CTimeScale& time = *chart->GetTimeScale();
    // Bars count from 0, so the newest of 200 is 199. chartOffset puts the last visible position
    // past it: an offset of 5 gives 204.
    EXPECT_EQ(time.lastVisibleBar, 199 + chart->Data().chartOffset);
    EXPECT_GE(static_cast<int32_t>(time.volumeWidths.size()), 200);
}

TEST_F(ChartCommandsTest, DataWindowOffHidesItAndClearsAndDisablesTheAnchor) {
    Command(kDataWindow);
    Command(kAnchor);
    ASSERT_EQ(chart->Data().anchor, 1);
    // Seen on here, so the off expected below must have been published by the second kDataWindow
    // and can't be the map's default.
    ASSERT_TRUE(checked[kAnchor]);
    Command(kDataWindow);
    EXPECT_FALSE(chart->GetDataWindow().IsWindowVisible());
    EXPECT_EQ(chart->Data().anchor, 0);
    EXPECT_FALSE(checked[kAnchor]);
    EXPECT_FALSE(enabled[kAnchor]);
    EXPECT_FALSE(checked[kDataWindow]);
}

// The snapshot panel shows at the bar pane's corner too, sizing itself as
// it paints: the data window goes below it, back to the corner once the
// panel is hidden, and stays where the user put it.
TEST_F(ChartCommandsTest, TheDataWindowShowsBelowTheSnapshotPanel) {
    const ui::Rect bar = chart->GetBarPane()->GetWindowRectInParent();
    CSnapshotPanel& panel = chart->GetSnapshot();
    const CDataWindow& data = chart->GetDataWindow();
    ASSERT_TRUE(panel.IsWindowVisible());
    Command(kDataWindow);
    // The panel is visible but has no height until it paints, so the data window still sits at the
    // very corner.
    ASSERT_EQ(data.GetWindowRectInParent().top, bar.top);
    // Gives the panel a size as painting would. The data window is expected to follow once posted
    // messages have run, hence the pump: a panel 40 high puts its top at bar.top + 40.
    panel.MoveWindow({bar.left, bar.top, bar.left + 120, bar.top + 40});
    ui::PumpPostedMessages();
    EXPECT_EQ(data.GetWindowRectInParent().top, bar.top + 40);
    Command(kSnapshotWindow);
    EXPECT_EQ(data.GetWindowRectInParent().top, bar.top);
    // Shifts the chart makes itself must leave moved at 0, or they would pass for the user's own
    // placing and the window would stop following the panel.
    EXPECT_EQ(data.moved, 0);
    Command(kSnapshotWindow);

    // Moved directly now, as a user would move it: a panel 60 high must leave its top at 200 and
    // not pull it to bar.top + 60.
    chart->GetDataWindow().MoveWindow({300, 200, 360, 260});
    panel.MoveWindow({bar.left, bar.top, bar.left + 120, bar.top + 60});
    ui::PumpPostedMessages();
    EXPECT_EQ(data.GetWindowRectInParent().top, 200);
}

TEST_F(ChartCommandsTest, ReportsFromTheFactoryTakeTheSeriesAndFillTheColumn) {
    // While this is in scope the chart's reports are created as SpyReport objects, which is what
    // makes the static_cast below valid.
    ScopedSpyReports reports;
    Command(33826);  // the toolbar's id for Sector Type 1s
    Command(kReportPowerRankLow);
    Command(34899);  // no report kind: the frame's
    // Three commands but two reports: the id that names no report kind adds nothing and marks
    // nothing, so modified is 2 as well.
    ASSERT_EQ(chart->GetReportCount(), 2);
    EXPECT_EQ(modified, 2);
    const ChartLayout& layout = chart->GetLayout();
    ASSERT_EQ(layout.reports.size(), 2u);
    for (int32_t i = 0; i < 2; ++i) {
        auto* report = static_cast<SpyReport*>(chart->GetReport(i));
        EXPECT_EQ(report->series, chart->Data().GetSeries());
        EXPECT_EQ(report->GetWindowRectInParent(), layout.reports[static_cast<size_t>(i)]);
    }
    // Hiding empties the layout's column but keeps the report windows: GetReport(0) still returns
    // one, now invisible.
    Command(kHideReports);
    EXPECT_TRUE(chart->GetLayout().reports.empty());
    EXPECT_FALSE(chart->GetReport(0)->IsWindowVisible());
}

// Answers the font dialog with the font it was given at twice the height, so the scales have to
// grow.
class BiggerFont final : public ui::FontDialogService {
public:
    std::optional<ui::LogFont> ChooseFont(const ui::LogFont& initial) override {
        ui::LogFont font = initial;
        // A height of 0 can't be doubled, so it counts as -12 and gives -24. Otherwise the sign is
        // kept: -10 gives -20.
        font.height = 2 * (initial.height != 0 ? initial.height : -12);
        return font;
    }
};

TEST_F(ChartCommandsTest, FontRemeasuresTheScalesAndLaysOutAgain) {
    BiggerFont dialog;
    ui::SetFontDialogService(&dialog);
    const int32_t before = chart->GetScaleWidth();
    Command(kFont);
    // Set back before the second kFont, which has to reach the default service.
    ui::SetFontDialogService(nullptr);
    EXPECT_GT(chart->GetScaleWidth(), before);
    // The width is known in three places that must agree: the chart's own figure, what the axis
    // measures, and the width of the scale's window.
    EXPECT_EQ(chart->GetScaleWidth(), chart->GetBarPane()->RightScale().GetAxisWidth());
    EXPECT_EQ(chart->GetBarPane()->RightScale().GetWindowRectInParent().Width(),
              chart->GetScaleWidth());
    EXPECT_EQ(modified, 1);
    // Cancelled (headless default): nothing.
    Command(kFont);
    EXPECT_EQ(modified, 1);
}

TEST_F(ChartCommandsTest, ChangeSymbolTakesTheSymbolAndTheIntervalText) {
    std::string shown;
    FormatInterval(chart->Data().interval, shown);
    DialogTurns turns;
    // Queued before the command, because the dialog opens and is answered while the command is
    // being handled.
    turns.Then(CDlgExpression::IDD, [&shown](FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgExpression::kIdInterval), shown);
        c.Type(CDlgExpression::kIdSymbol, "MSFT");
        c.Type(CDlgExpression::kIdInterval, "Weekly");
        c.Click(dialogs::kIdOk);
    });
    Command(kChangeSymbol);
    // Fails if the dialog never opened, in which case the expectations inside the turn would not
    // have run at all.
    EXPECT_TRUE(turns.AllPlayed());
    EXPECT_EQ(chart->Data().symbol, "MSFT");
    EXPECT_EQ(chart->Data().interval, ParseInterval("Weekly"));
    // Nothing has been served for MSFT yet: the record already holds the new symbol while its
    // series is still awaited.
    EXPECT_EQ(Awaited()->GetSymbol(), "MSFT");
}

// A symbol no request can carry is told as an unknown one; the chart keeps
// its symbol, interval and series.
TEST_F(ChartCommandsTest, ChangeSymbolToARefusedSymbolIsNotFoundAndKeepsTheChart) {
    dialogs::testing::ScriptedDialogService messages;
    ui::SetDialogService(&messages);
    const CDataSeries* shown = chart->Data().GetSeries();
    const int32_t interval = chart->Data().interval;
    for (const std::string& refused :
         std::vector<std::string>{"AB\"CD", "AB,CD", std::string(40, 'Q')}) {
        SCOPED_TRACE(refused);
        // Cleared for each symbol, as the check below wants exactly one message.
        messages.messages.clear();
        DialogTurns turns;
        turns.Then(CDlgExpression::IDD, [&refused](FakeControls& c) {
            c.Type(CDlgExpression::kIdSymbol, refused);
            c.Type(CDlgExpression::kIdInterval, "Weekly");
            c.Click(dialogs::kIdOk);
        });
        Command(kChangeSymbol);
        // Posted messages run first, so that a late message or request would show up in the checks
        // below.
        ui::PumpPostedMessages();
        EXPECT_TRUE(turns.AllPlayed());
        EXPECT_EQ(messages.messages,
                  std::vector<std::string>{"The symbol " + refused + " was not found."});
        EXPECT_EQ(chart->Data().symbol, "IBM");
        // "Weekly" was typed too, so a refusal that dropped the symbol but kept the new interval
        // would show here.
        EXPECT_EQ(chart->Data().interval, interval);
        EXPECT_EQ(chart->Data().GetSeries(), shown);
        EXPECT_EQ(Awaited(), shown) << "nothing asked for";
    }
    EXPECT_EQ(modified, 0);
    ui::SetDialogService(nullptr);
}

// The session list is the process's: the test puts it back.
class ChartSessionsTest : public ChartCommandsTest {
protected:
    // The list is copied before it is cleared, and the destructor puts it back even when a test
    // stops at a failed ASSERT. The base fixture has already opened its chart by then.
    ChartSessionsTest() : saved(GetSessions()) {
        GetSessions().clear();
        // Times are seconds from midnight: "Day" at index 0 runs from 32400 to 57600, "Night" at
        // index 1 from 64800 to 82800.
        for (const auto& [name, start, end] :
             {std::tuple{"Day", 9 * 3600, 16 * 3600}, std::tuple{"Night", 18 * 3600, 23 * 3600}}) {
            CTradingSession session;
            session.name = name;
            session.start = start;
            session.end = end;
            GetSessions().push_back(session);
        }
    }
    ~ChartSessionsTest() override { GetSessions() = saved; }

    std::vector<CTradingSession> saved;
};

TEST_F(ChartSessionsTest, ASessionItemReloadsTheSameSymbolInItsWindow) {
    const CDataSeries* shown = chart->Data().GetSeries();
    // The id is the base plus the index in the list, so + 1 picks "Night". The + 2 further down
    // equals the list's size and names no session.
    Command(kSessionCommandFirst + 1);
    EXPECT_EQ(chart->Data().sessionStart, 18 * 3600);
    EXPECT_EQ(chart->Data().sessionEnd, 23 * 3600);
    EXPECT_EQ(modified, 1);
    // Asked for again although symbol and interval stayed.
    EXPECT_TRUE(chart->HasPendingRequests());
    // A different series object is needed although the symbol is the same, because the session
    // window has changed.
    EXPECT_NE(Awaited(), shown);
    EXPECT_EQ(Awaited()->GetSymbol(), "IBM");
    // Past the list: nothing.
    Command(kSessionCommandFirst + 2);
    EXPECT_EQ(modified, 1);
}

TEST_F(ChartCommandsTest, BarPanePopupsEditAndRemoveItsStudies) {
    AddOverlaySpy();
    ASSERT_EQ(chart->GetBarPane()->GetStudyCount(), 2);
    // Study commands are the base plus the study's index in the pane. With two studies 0 and 1 are
    // valid, and 5 must be ignored without touching the pane.
    Command(CStudyPane::kCmdRemoveStudy + 5);  // no such study
    EXPECT_EQ(modified, 0);
    Command(CStudyPane::kCmdRemoveStudy + 1);
    EXPECT_EQ(chart->GetBarPane()->GetStudyCount(), 1);
    EXPECT_EQ(modified, 1);
}

// Cancelled here: the window printing asked for its dialog, nothing else.
class CancelledPrint final : public ui::PrintDialogService {
public:
    ui::PrintJob DoPrintDialog(uint32_t flags) override {
        asked.push_back(flags);
        // An empty job, with no printer set, stands for the user cancelling the dialog.
        return {};
    }
    std::vector<uint32_t> asked;
};

TEST_F(ChartCommandsTest, PrintChartPrintsTheWindow) {
    CancelledPrint dialog;
    ui::SetPrintDialogService(&dialog);
    Command(kPrintChart);
    ui::SetPrintDialogService(nullptr);
    // The whole list is compared, so a second dialog fails the test just as wrong flags do.
    EXPECT_EQ(dialog.asked, std::vector<uint32_t>{kPrintWindowFlags});
    EXPECT_EQ(modified, 0);
}

// Through the toolkit's print dialog into a PDF file: a page for each copy.
TEST_F(ChartCommandsTest, PrintChartWritesAPdfFileWithAPageForEachCopy) {
    TempFolder folder("chart_pdf");
    ui::PdfPrintAnswers answers(folder.PathOf("IBM.pdf"));
    // Installed as the general dialog service and not as the print dialog service, so the
    // toolkit's own print dialog code runs and gets its answers here.
    ui::SetDialogService(&answers);
    // Set on the application's printer before the command. The chart takes one page, so two copies
    // give two pages from a single dialog.
    ui::ApplicationPrinter().setCopyCount(2);
    Command(kPrintChart);
    ui::SetDialogService(nullptr);
    EXPECT_EQ(answers.printDialogs, 1);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(ui::CountPdfPages(folder.PathOf("IBM.pdf")), 2);
}

// A printer that can't start: the user is told why, and nothing counts as
// printed.
TEST_F(ChartCommandsTest, APrintThatCannotStartSaysSoAndFails) {
    // Hands back a job that does have a printer, so the failure comes from starting the print and
    // can't be mistaken for a cancel.
    class UnwritableFile final : public ui::PrintDialogService {
    public:
        explicit UnwritableFile(std::string path) : m_path(std::move(path)) {}
        ui::PrintJob DoPrintDialog(uint32_t) override {
            ui::PrintJob job;
            job.printer = ui::CreatePdfPrintTarget(m_path);
            return job;
        }

    private:
        std::string m_path;
    };
    TempFolder folder("chart_pdf");
    // The folder "gone" is not created, so the file can't be opened for writing.
    const std::string path = folder.PathOf("gone/IBM.pdf");
    UnwritableFile printer(path);
    ui::PdfPrintAnswers answers(path);
    ui::SetPrintDialogService(&printer);
    ui::SetDialogService(&answers);
    // Called directly instead of through Command, because the test needs its return value.
    EXPECT_FALSE(PrintViewWindow(*chart));
    ui::SetDialogService(nullptr);
    ui::SetPrintDialogService(nullptr);
    ASSERT_EQ(answers.messages.size(), 1u);
    // Just the path is looked for, which leaves the wording of the message free.
    EXPECT_NE(answers.messages[0].find(path), std::string::npos) << answers.messages[0];
}

TEST_F(ChartCommandsTest, CloseChartClosesTheFrameAndTemplateHelpNamesTheChart) {
    std::string helped;
    GetViewServices().showTemplateHelp = [&helped](const std::string& name) { helped = name; };
    chart->SetTitle("Swing");
    // Help comes first, because kCloseChart destroys the window that handles these commands.
    Command(kTemplateHelp);
    EXPECT_EQ(helped, "Swing");
    Command(kCloseChart);
    // The command goes to the chart, yet it must take down the frame around it as well.
    EXPECT_FALSE(frame.IsCreated());
    EXPECT_FALSE(chart->IsCreated());
}

}  // namespace
}  // namespace chart_test
