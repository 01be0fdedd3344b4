/*
 * Drives the panel's timed runs, which chart symbols in turn, print their charts or print a batch
 * of reports, and checks them through the run kind, the current symbol, the status text and a
 * recording printer. Where a dialog opens, its answer is scripted before the run is started.
 * Starting a run handles the first entry at once, and Advance then moves time on in milliseconds
 * so that ticks do the rest. The box for a refused symbol appears only in Pump, after the step
 * that met it. The page layout arithmetic is tested by itself, without a panel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "plotmere/core/format/temp_workspace.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/shell/panel/print_frame_sheet.h"
#include "plotmere/shell/tests/library_fixture.h"

using namespace platform::ui;

namespace shell_test {
namespace {

// A sheet of 11 x 8.5 inches at 100 dots per inch with a quarter-inch
// unprintable edge; `portrait` turns it.
PrinterCaps Sheet(bool portrait) {
    PrinterCaps caps{100, 100, 1100, 850, 25, 25};
    // Only the paper's sides change places; both unprintable edges are 25 dots, so they stay right
    // for either direction.
    if (portrait) std::swap(caps.physicalWidth, caps.physicalHeight);
    return caps;
}

// A choice per page fixes the grid and the sheet's direction turns it: six give 3 x 2 on landscape
// and 2 x 3 on portrait. A count of zero takes the given columns and rows instead.
TEST(ChartPageGeometry, FixedChoicesTurnOnALandscapePageAndCustomKeepsItsGrid) {
    struct Case {
        bool portrait;
        int32_t perPage;
        int32_t columns;
        int32_t rows;
        int32_t wantColumns;
        int32_t wantRows;
        int32_t wantPerPage;
    };
    // Five is rounded up to the grid of six and twelve is held at nine. In the custom rows 4 x 1
    // is kept as it is even on landscape, while 0 columns and -3 rows both become 1. The resulting
    // count is columns times rows, not the number asked for.
    const Case cases[] = {
        {false, 6, 0, 0, 3, 2, 6}, {true, 6, 0, 0, 2, 3, 6}, {true, 2, 0, 0, 1, 2, 2},
        {false, 2, 0, 0, 2, 1, 2}, {true, 9, 0, 0, 3, 3, 9}, {true, 5, 0, 0, 2, 3, 6},
        {true, 12, 0, 0, 3, 3, 9}, {false, 0, 4, 1, 4, 1, 4}, {true, 0, 0, -3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const ChartPageGeometry page =
            ComputeChartPageGeometry(Sheet(c.portrait), 20, false, c.perPage, c.columns, c.rows);
        EXPECT_EQ(page.columns, c.wantColumns) << c.perPage << (c.portrait ? " portrait" : "");
        EXPECT_EQ(page.rows, c.wantRows) << c.perPage;
        EXPECT_EQ(page.perPage, c.wantPerPage) << c.perPage;
    }
    // Half-inch margins from the paper's edge, the footer's line and a half
    // below; a title takes as much again at the top.
    const ChartPageGeometry plain = ComputeChartPageGeometry(Sheet(false), 20, false, 1, 1, 1);
    // Half an inch is 50 dots, so the width is 1100 - 2 * 50 = 1000 and the height before the
    // footer 850 - 2 * 50 = 750. The footer takes 1.5 * 20 = 30. Positions count from the
    // printable edge, which makes left and top 50 - 25 = 25; the title's 30 then moves the top to
    // 55.
    EXPECT_EQ(plain.width, 1000);
    EXPECT_EQ(plain.height, 750 - 30);
    EXPECT_EQ(plain.left, 25);
    EXPECT_EQ(plain.top, 25);
    const ChartPageGeometry titled = ComputeChartPageGeometry(Sheet(false), 20, true, 1, 1, 1);
    EXPECT_EQ(titled.height, 750 - 60);
    EXPECT_EQ(titled.top, 55);
}

class AutoRunTest : public LibraryTest {
protected:
    // The "Auto Chart" dialog answered with the seconds and repeat.
    void AnswerAutoChart(int32_t seconds, bool repeat) {
        // The script runs later, when the dialog is shown, so the two values are captured by copy;
        // references to the parameters would be dead by then.
        modal.script = [seconds, repeat](dialogs::FakeControls& c) {
            EXPECT_EQ(c.Decl().templateId, CDlgAutoChart::IDD);
            c.SetText(CDlgAutoChart::kIdSeconds, std::to_string(seconds));
            c.SetCheck(CDlgAutoChart::kIdRepeat, repeat ? 1 : 0);
            c.Click(kIdOk);
        };
    }
    std::string Status() { return Bar().GetText(0); }
    std::string Current() { return Panel().GetCurrentSymbol().symbol; }
};

// The first symbol is charted on starting, before any tick. The step that shows the last one also
// ends the run, so no further tick is needed to restore the status and drop the timer.
TEST_F(AutoRunTest, AutoChartWithoutRepeatStopsAfterTheLastSymbolWithRepeatNever) {
    AnswerAutoChart(2, false);
    Panel().StartAutoChart({"AAA", "BBB", "CCC"});
    EXPECT_EQ(Panel().GetRunKind(), kRunAutoChart);
    EXPECT_EQ(Current(), "AAA");
    EXPECT_EQ(Status(), "Chart 1 of 3");
    // One millisecond short of the two seconds asked for, so the chart must not have moved yet.
    Advance(1999);
    EXPECT_EQ(Current(), "AAA");
    Advance(1);
    EXPECT_EQ(Status(), "Chart 2 of 3");
    Advance(2000);
    EXPECT_EQ(Current(), "CCC");
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
    EXPECT_EQ(Status(), "Connected");
    EXPECT_EQ(TimerCount(), 0u);

    AnswerAutoChart(1, true);
    Panel().StartAutoChart({"AAA", "BBB"});
    // The start shows AAA and nine ticks follow, an odd number in a list of two, so the run rests
    // on BBB. Only the halt command ends it.
    for (int i = 0; i < 9; ++i) Advance(1000);
    EXPECT_EQ(Panel().GetRunKind(), kRunAutoChart);
    EXPECT_EQ(Current(), "BBB");
    EXPECT_EQ(Status(), "Chart 2 of 2");
    Command(shell_ids::kAutoHalt);
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
}

// A symbol the router refuses is passed over; its not-found box comes after
// the step, and the ticks its loop delivers run the rest of the list to its
// end, with nothing of the run left for the step to return into.
TEST_F(AutoRunTest, AutoChartPassesOverARefusedSymbolAndTellsItAfterTheStep) {
    AnswerAutoChart(1, false);
    // The hook clears itself first so that another box could not run the ticks again. The first
    // tick charts ACME and ends the run; the other two must find nothing to do.
    dialogs.whileShown = [this] {
        dialogs.whileShown = nullptr;
        for (int i = 0; i < 3; ++i) Advance(1000);
    };
    Panel().StartAutoChart({"AB,CD", "ACME"});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Status(), "Skipped AB,CD: no data");
    // The refused symbol uses up its step here: the chart keeps its old symbol until the next
    // tick, unlike in a printing run.
    EXPECT_EQ(Current(), CControlPanel::kFirstSymbol);
    Pump();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"The symbol AB,CD was not found."});
    EXPECT_EQ(Current(), "ACME");
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
}

// Printed, a refused symbol gets no cell: the run goes on at once with the
// next symbol, and only that one is printed.
TEST_F(AutoRunTest, ChartPrintingPassesOverARefusedSymbolWithoutACell) {
    Panel().Workspace().NewChart();
    WorkspaceSettings settings = Panel().Workspace().Settings();
    // With one chart to a page, the count of started pages is also the count of printed symbols.
    settings.autoPrintPerPage = 1;
    Panel().Workspace().StoreSettings(settings);
    RecordingPrinting printing(Sheet(true));
    SetPrintDialogService(&printing);
    modal.script = [](dialogs::FakeControls& c) { c.Click(kIdOk); };
    report.symbols = {"AB,CD", "ACME"};
    dialogs.whileShown = [this] {
        dialogs.whileShown = nullptr;
        for (int i = 0; i < 4; ++i) Advance(500);
    };
    Panel().StartReportAutoPrint(Panel().ReportWindow());
    ASSERT_EQ(Panel().GetRunKind(), kRunChartPrint);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Status(), "Skipped AB,CD: no data");
    // ACME is already current before any time has passed, which shows that the refusal did not
    // cost a tick.
    EXPECT_EQ(Current(), "ACME");
    Pump();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"The symbol AB,CD was not found."});
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
    EXPECT_EQ(printing.Count("StartPage"), 1u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
}

// The same command pauses and resumes. Ticks that come during the pause are dropped, not saved up,
// so one tick after resuming shows BBB and not a later symbol.
TEST_F(AutoRunTest, PauseHoldsTheIndexWhileTheTimerRuns) {
    AnswerAutoChart(1, false);
    Panel().StartAutoChart({"AAA", "BBB", "CCC"});
    Command(shell_ids::kAutoPause);
    ASSERT_TRUE(Panel().GetAutoSymbols()->paused);
    for (int i = 0; i < 5; ++i) Advance(1000);
    // The index names the symbol to show next, so it is 1 while AAA, at 0, is on the chart.
    EXPECT_EQ(Panel().GetAutoSymbols()->next, 1u);
    EXPECT_EQ(Current(), "AAA");
    EXPECT_EQ(TimerCount(), 1u);
    Command(shell_ids::kAutoPause);
    Advance(1000);
    EXPECT_EQ(Current(), "BBB");
}

// No answer is scripted, so the dialog is not confirmed and the symbol from before must remain.
TEST_F(AutoRunTest, CancellingTheDialogStartsNothing) {
    Panel().StartAutoChart({"AAA"});
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
    EXPECT_EQ(Current(), CControlPanel::kFirstSymbol);
}

// Each report of the batch is shown, waited for and printed; the run ends at
// the step after the third.
TEST_F(AutoRunTest, BatchPrintShowsEachReportInTurnAndStopsAfterTheLast) {
    for (const char* name : {"Breakouts", "Gaps", "Volume"}) AddScan(name);
    Lists().SetBatchReports({"Breakouts", "Gaps", "Volume"});
    RecordingPrinting printing(Sheet(true));
    SetPrintDialogService(&printing);
    // While the report is waiting, a tick prints nothing and the run stays on it.
    report.waiting = true;
    Command(shell_ids::kBatchPrintReports);
    ASSERT_EQ(Panel().GetRunKind(), kRunBatchPrint);
    EXPECT_EQ(Status(), "Report 1 of 3");
    EXPECT_EQ(report.calls.back(), "show Breakouts - Today");
    Advance(500);
    EXPECT_EQ(printing.Count("StartPage"), 0u) << "still waiting";
    report.waiting = false;
    Advance(500);
    EXPECT_EQ(printing.Count("StartPage"), 1u);
    EXPECT_EQ(Status(), "Report 2 of 3");
    // A tick prints the report on show and brings up the next. The second and third reports
    // therefore need one tick each, and the last of these also ends the run.
    Advance(500);
    Advance(500);
    EXPECT_EQ(printing.Count("StartPage"), 3u);
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
    // All three pages belong to one print job, opened and closed once.
    EXPECT_EQ(printing.Count("StartDoc(Quenlor Plotmere)"), 1u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
    EXPECT_TRUE(std::filesystem::exists(UserData() + "/BatchReports.dat"));
}

// A symbol whose charts never finish is left out after the time-out; six a
// page lay out 3 x 2 on a landscape sheet, and the open page is ended when
// the run stops.
TEST_F(AutoRunTest, ChartPrintingSkipsAViewThatNeverFinishesAndClosesTheDocument) {
    Panel().Workspace().NewChart();
    Panel().Workspace().NewChart();
    WorkspaceSettings settings = Panel().Workspace().Settings();
    settings.autoPrintPerPage = 6;
    settings.autoPrintPageNumber = 1;
    settings.autoPrintStartingPage = 4;
    Panel().Workspace().StoreSettings(settings);
    RecordingPrinting printing(Sheet(false));
    SetPrintDialogService(&printing);
    modal.script = [](dialogs::FakeControls& c) {
        EXPECT_EQ(c.Decl().templateId, CAutoPrintDialog::IDD);
        c.Click(kIdOk);
    };
    report.symbols = {"AAA", "BBB", "CCC"};
    Panel().StartReportAutoPrint(Panel().ReportWindow());
    ASSERT_EQ(Panel().GetRunKind(), kRunChartPrint);
    const ChartPageContext& page = *Panel().GetPageContext();
    EXPECT_EQ(page.page.columns, 3);
    EXPECT_EQ(page.page.rows, 2);
    EXPECT_FALSE(std::filesystem::exists(TempWorkspaceFilePath()));
    // The charts are taken from the print frame's own workspace, not the panel's; the two views
    // match the two charts made above. They are reached through the run's page context, so they
    // are used only while the run lasts.
    const std::vector<CBaseFrame*> views =
        static_cast<CPrintFrameSheet&>(*page.frame).Workspace().ChildrenFrontToBack();
    ASSERT_EQ(views.size(), 2u);
    for (CBaseFrame* view : views) static_cast<RecordView*>(view->GetView())->pending = true;
    EXPECT_EQ(Status(), "Chart 1 of 3");

    Advance(500);
    EXPECT_EQ(printing.Count("StartPage"), 0u);
    // Long enough for AAA to time out but not BBB, which is shown next: the index is then 2,
    // pointing at CCC.
    Advance(60000);
    EXPECT_EQ(Status(), "Skipped AAA: no data");
    EXPECT_EQ(Panel().GetAutoSymbols()->next, 2u);
    for (CBaseFrame* view : views) static_cast<RecordView*>(view->GetView())->pending = false;
    Advance(500);
    Advance(500);
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
    // BBB and CCC share the one page of six cells, which is never filled, so its end comes from
    // the run stopping. The text's centre at 525 is the left edge, 25, plus half the width of
    // 1000.
    EXPECT_EQ(printing.Count("StartPage"), 1u);
    EXPECT_EQ(printing.Count("EndPage"), 1u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
    // The title and the page number, centred.
    EXPECT_EQ(printing.Count("TextOut(525,"), 2u);
    const auto printed = [&](const std::string& text) {
        for (const std::string& line : printing.printer.Log()) {
            // The quotes are part of the search, so "Page 4" does not also match a text such as
            // "Page 40".
            if (line.find("\"" + text + "\"") != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(printed("Page 4"));
    EXPECT_TRUE(printed("Fake Report"));
}

// The printer leaves copies to the program: two copies are two collated
// passes, each numbered from the starting page.
TEST_F(AutoRunTest, ChartPrintingPrintsEachCopyAsAWholePass) {
    Panel().Workspace().NewChart();
    WorkspaceSettings settings = Panel().Workspace().Settings();
    settings.autoPrintPerPage = 1;
    settings.autoPrintPageNumber = 1;
    Panel().Workspace().StoreSettings(settings);
    RecordingPrinting printing(Sheet(true));
    SetPrintDialogService(&printing);
    modal.script = [](dialogs::FakeControls& c) {
        c.SetText(CAutoPrintDialogBase::kIdCopies, "2");
        c.Click(kIdOk);
    };
    report.symbols = {"AAA", "BBB"};
    Panel().StartReportAutoPrint(Panel().ReportWindow());
    ASSERT_EQ(Panel().GetRunKind(), kRunChartPrint);
    // Two symbols in two copies at one chart a page make four pages, and six ticks are enough to
    // finish them.
    for (int i = 0; i < 6; ++i) Advance(500);
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
    EXPECT_EQ(printing.Count("StartPage"), 4u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
    size_t firstPages = 0;
    for (const std::string& line : printing.printer.Log())
        firstPages += line.find("\"Page 1\"") != std::string::npos;
    // Numbering starts again with the second copy; counting straight on to 4 would give "Page 1"
    // only once.
    EXPECT_EQ(firstPages, 2u);
}

// Both requests are refused before a run begins, and their boxes appear during the calls
// themselves, in that order, without a Pump.
TEST_F(AutoRunTest, AReportWithoutSymbolsCannotBePrintedOrMadeAQuoteSheet) {
    report.hasSymbols = false;
    Panel().StartReportAutoPrint(Panel().ReportWindow());
    Panel().ReportToQuoteSheet(Panel().ReportWindow());
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"This Report cannot be Auto Printed.",
                                        "This Report cannot be made into a Quote Sheet."}));
    EXPECT_EQ(Panel().GetRunKind(), kRunNone);
}

}  // namespace
}  // namespace shell_test
