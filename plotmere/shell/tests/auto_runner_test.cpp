/*
 * Drives CAutoRunner through chart runs, report printing, batch printing and the hand-over to a
 * quote sheet, calling OnTimer by hand so that no real time passes. LoggingPanel and LoggingSheet
 * append to one shared log, so the order of its lines is the order of calls across both. Asked
 * empties that log, and each expectation therefore covers just the steps since the previous look.
 * Time-outs come from adding to panel.now before a tick. What reaches the printer is recorded
 * apart from the log, in the fixture's printing member.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/profile_store.h"
#include "platform/base/tests/temp_folder.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/shell/panel/auto_runner.h"
#include "plotmere/shell/tests/library_fixture.h"
#include "plotmere/windows/lists/list_entry.h"

// The automatic runs without a panel: a panel that logs what it is asked
// and keeps its own clock, a print sheet that logs, and a recording printer,
// so a test reads each run's steps in order.
namespace auto_runner_test {
namespace {

namespace ui = platform::ui;
using dialogs::FakeControls;
using dialogs::testing::DialogTurns;
using Log = std::vector<std::string>;

// Holds a reference to the panel's log and writes to it even while being destroyed, so the panel
// has to outlive the sheet. The "sheet gone" line shows at which step of a stop the run lets go of
// it.
class LoggingSheet final : public AutoPrintSheet {
public:
    explicit LoggingSheet(Log& log) : m_log(log) {}
    ~LoggingSheet() override { m_log.push_back("sheet gone"); }
    void ApplySymbol() override { m_log.push_back("sheet takes the symbol"); }
    bool HasPendingWork() const override { return pending; }
    // The fixed cell size is a marker: the page test finds the same 300 and 200 again in the run's
    // page context.
    ui::Point PrepareForPrint() override { return {300, 200}; }
    void Draw(ui::DeviceContext& dc) override {
        m_log.push_back("draw");
        dc.TextOut(0, 0, "cell");
    }

    // Set by a test through panel.sheet. While it is true a tick neither draws nor moves on, until
    // the time-out is reached.
    bool pending = false;

private:
    Log& m_log;
};

class LoggingPanel final : public CAutoRunner::Panel {
public:
    void ShowProgress(const std::string& text) override { log.push_back("status " + text); }
    void ShowConnectionState() override { log.push_back("status connection"); }
    void ShowRunButtons(bool pause) override {
        log.push_back(pause ? "halt and pause shown" : "halt shown");
    }
    void HideRunButtons() override { log.push_back("buttons hidden"); }
    void CheckPauseButton(bool checked) override {
        log.push_back(checked ? "pause checked" : "pause unchecked");
    }
    void StartTimer(uint32_t periodMs) override {
        log.push_back("timer " + std::to_string(periodMs));
    }
    void StopTimer() override { log.push_back("timer off"); }
    uint64_t Now() const override { return now; }
    void ShowCharts() override { log.push_back("charts"); }
    bool MakeCurrent(const std::string& symbol, bool apply) override {
        log.push_back((apply ? "apply " : "current ") + symbol);
        return true;
    }
    const WorkspaceSettings& Settings() const override { return settings; }
    void StoreSettings(const WorkspaceSettings& stored) override { settings = stored; }
    bool SaveTempWorkspace() override { return true; }
    void NewQuoteSheet(const std::vector<std::string>& symbols) override {
        log.push_back("quote sheet of " + std::to_string(symbols.size()));
    }
    // The caller owns the sheet that is returned; the panel keeps a bare pointer so that a test
    // can change pending during the run. That pointer dangles once "sheet gone" is logged. The
    // request is logged before sheetOpens is looked at, so a refused open leaves its line too.
    std::unique_ptr<AutoPrintSheet> OpenPrintSheet(const std::string& workspace,
                                                   bool useCurrent) override {
        log.push_back("open " + (useCurrent ? std::string("current") : workspace));
        if (!sheetOpens) return nullptr;
        auto made = std::make_unique<LoggingSheet>(log);
        sheet = made.get();
        return made;
    }
    std::optional<std::vector<std::string>> SaveBatchReports() override {
        log.push_back("batch saved");
        return batch;
    }
    // A name without an entry gives null, which is how the batch test presents a report with
    // nothing to show.
    CListEntry* FindBatchEntry(const std::string& name) override {
        const auto found = entries.find(name);
        return found != entries.end() ? found->second.get() : nullptr;
    }
    // Each report made here shares the panel's report log, so a test can set waiting before the
    // report exists and read its calls after the run has freed it.
    std::unique_ptr<CPanelReport> MakeBatchReport() override {
        return std::make_unique<shell_test::FakeReport>(report);
    }
    std::string UserFile(const char* name) const override { return folder.PathOf(name); }

    TempFolder folder{"auto_runner"};
    Log log;
    uint64_t now = 1000;
    WorkspaceSettings settings;
    bool sheetOpens = true;
    LoggingSheet* sheet = nullptr;
    // Unset by default, which SaveBatchReports passes on as "no lists" and the runner answers by
    // starting nothing.
    std::optional<std::vector<std::string>> batch;
    std::map<std::string, std::unique_ptr<CListEntry>> entries;
    shell_test::FakeReport::Log report;
};

// A sheet of 8.5 x 11 inches at 100 dots per inch.
constexpr ui::PrinterCaps kSheet{100, 100, 850, 1100, 25, 25};

class AutoRunnerTest : public ::testing::Test {
protected:
    // The service is a global pointer to a member. It is set once the members exist and cleared in
    // the destructor body, before they are destroyed.
    AutoRunnerTest() { ui::SetPrintDialogService(&printing); }
    ~AutoRunnerTest() override { ui::SetPrintDialogService(nullptr); }

    // What the step asked of the panel since the last look.
    Log Asked() {
        Log asked;
        asked.swap(panel.log);
        return asked;
    }
    // The dialog's answer is queued before the run starts, because the dialog is asked for inside
    // StartReportAutoPrint. AllPlayed then proves that it really came up and was confirmed.
    void StartReportPrint(std::vector<std::string> symbols) {
        report.symbols = std::move(symbols);
        DialogTurns turns;
        turns.Then(CAutoPrintDialog::IDD, [](FakeControls& c) { c.Click(ui::kIdOk); });
        runner.StartReportAutoPrint(reportWindow);
        EXPECT_TRUE(turns.AllPlayed());
    }

    // The order of the members matters: profile needs the panel's folder, and runner needs both
    // panel and profile. In the reverse order of destruction the runner goes before the panel,
    // whose log a sheet still held by the run would write to.
    shell_test::RecordingPrinting printing{kSheet};
    LoggingPanel panel;
    platform::ProfileStore profile{panel.folder.PathOf("profile.ini")};
    CAutoRunner runner{panel, profile};
    shell_test::FakeReport::Log report;
    shell_test::FakeReport reportWindow{report};
};

// What a stop asks of the panel when no print sheet is open. Starting a run stops first as well,
// so the expectations for a start begin with these lines. With a sheet open, "sheet gone" falls
// before the last line, and those tests spell the list out.
const Log kStopped = {"timer off", "buttons hidden", "status connection"};

Log Then(Log first, const Log& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(AutoRunnerTest, AChartRunShowsEachSymbolAndStopsAfterTheLast) {
    DialogTurns turns;
    turns.Then(CDlgAutoChart::IDD, [](FakeControls& c) {
        c.SetText(CDlgAutoChart::kIdSeconds, "3");
        c.Click(ui::kIdOk);
    });
    // The first symbol is applied by the start itself, before a tick. The 3 typed in the dialog
    // becomes a timer period of 3000.
    runner.StartAutoChart({"AAA", "BBB"});
    EXPECT_EQ(Asked(), Then(kStopped, {"charts", "halt and pause shown", "timer 3000", "apply AAA",
                                       "status Chart 1 of 2"}));
    runner.TogglePause();
    EXPECT_EQ(Asked(), (Log{"pause checked"}));
    runner.OnTimer();
    EXPECT_TRUE(Asked().empty()) << "paused";
    runner.TogglePause();
    EXPECT_EQ(Asked(), (Log{"pause unchecked"}));
    // With two symbols a single effective tick ends the run: BBB is the last, so the stop follows
    // in the same tick and BBB stays shown.
    runner.OnTimer();
    EXPECT_EQ(Asked(), Then({"apply BBB", "status Chart 2 of 2"}, kStopped));
    EXPECT_EQ(runner.State().kind, kRunNone);
    // Outside a chart run the pause does nothing, and a stray tick stops the
    // timer.
    runner.TogglePause();
    runner.OnTimer();
    EXPECT_EQ(Asked(), (Log{"timer off"}));
}

// The page opens with the first cell and closes with the last one it holds
// or when the run stops; a symbol whose views never finish is left out
// after the time-out.
TEST_F(AutoRunnerTest, ChartPrintingFillsPagesAndSkipsASymbolPastTheTimeOut) {
    // Two cells to a page and three symbols: the run fits on one page only because BBB is skipped
    // and takes no cell.
    panel.settings.autoPrintPerPage = 2;
    panel.settings.autoPrintWorkspace = "Grid.wsp";
    panel.settings.autoPrintUseCurrent = 0;
    StartReportPrint({"AAA", "BBB", "CCC"});
    ASSERT_EQ(runner.State().kind, kRunChartPrint);
    EXPECT_EQ(Asked(),
              Then(kStopped, {"charts", "open Grid.wsp", "halt shown", "timer 500", "current AAA",
                              "sheet takes the symbol", "status Chart 1 of 3"}));
    const ChartPageContext& page = *runner.State().page;
    EXPECT_EQ(page.cellWidth, 300);
    EXPECT_EQ(page.cellHeight, 200);

    runner.OnTimer();
    EXPECT_EQ(Asked(),
              (Log{"draw", "current BBB", "sheet takes the symbol", "status Chart 2 of 3"}));
    EXPECT_EQ(printing.Count("StartPage"), 1u);

    // From here BBB has views that don't finish. It became current at 1000, so at 60999 the run
    // still waits, and at 61000, a full 60000 later, it gives BBB up.
    panel.sheet->pending = true;
    panel.now += 59999;
    runner.OnTimer();
    EXPECT_TRUE(Asked().empty()) << "still waiting";
    panel.now += 1;
    runner.OnTimer();
    // The skip notice comes after the status of the next symbol, so it is the text left standing.
    EXPECT_EQ(Asked(), (Log{"current CCC", "sheet takes the symbol", "status Chart 3 of 3",
                            "status Skipped BBB: no data"}));

    // The run still holds the sheet here, so the pointer is good; the next tick draws CCC, ends
    // the run and frees it.
    panel.sheet->pending = false;
    runner.OnTimer();
    EXPECT_EQ(Asked(),
              (Log{"draw", "timer off", "buttons hidden", "sheet gone", "status connection"}));
    // AAA and CCC on one page, ended once, the document closed.
    EXPECT_EQ(printing.Count("StartPage"), 1u);
    EXPECT_EQ(printing.Count("EndPage"), 1u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
}

// Stopped with a page half full, the page is ended before the document.
TEST_F(AutoRunnerTest, StoppingEndsTheOpenPageAndTheDocument) {
    // Four cells to a page, and the one tick below fills just the first, so the page is still open
    // when Stop is called.
    panel.settings.autoPrintPerPage = 4;
    StartReportPrint({"AAA", "BBB"});
    runner.OnTimer();
    Asked();
    runner.Stop();
    EXPECT_EQ(Asked(), (Log{"timer off", "buttons hidden", "sheet gone", "status connection"}));
    const Log& printed = printing.printer.Log();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[printed.size() - 2], "EndPage()");
    EXPECT_EQ(printed.back(), "EndDoc()");
}

// A workspace that can't be opened starts no run, and the document already
// started is closed.
TEST_F(AutoRunnerTest, AWorkspaceThatCannotOpenClosesTheDocumentItStarted) {
    panel.sheetOpens = false;
    StartReportPrint({"AAA"});
    EXPECT_EQ(runner.State().kind, kRunNone);
    EXPECT_EQ(runner.State().page, nullptr);
    const Log asked = Asked();
    // The 500 timer belongs to a run that got going; its absence shows that the start broke off
    // before that step.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "timer 500"), 0);
    EXPECT_EQ(printing.Count("StartDoc"), 1u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
}

// A report with nothing to show is passed over, and one that never answers
// is skipped after the time-out.
TEST_F(AutoRunnerTest, BatchPrintingPassesOverMissingAndSilentReports) {
    // A start stops the previous run before it asks for the lists, so the stop lines appear
    // although no run follows.
    runner.StartBatchPrint();
    EXPECT_EQ(Asked(), Then(kStopped, {"batch saved"}));
    EXPECT_EQ(runner.State().kind, kRunNone) << "no lists";

    panel.batch = std::vector<std::string>{"Gone", "Silent", "Gaps"};
    panel.entries["Silent"] = std::make_unique<CListEntry>("Silent", 1, 0);
    panel.entries["Gaps"] = std::make_unique<CListEntry>("Gaps", 2, 0);
    runner.StartBatchPrint();
    ASSERT_EQ(runner.State().kind, kRunBatchPrint);
    EXPECT_EQ(Asked(),
              Then(kStopped, {"batch saved", "halt shown", "timer 500", "status Report 1 of 3"}));
    EXPECT_TRUE(panel.report.calls.empty());

    // The report now takes the request but gives no answer. The same tick passes over "Gone",
    // which has no entry, and goes on to "Silent" as report 2.
    panel.report.waiting = true;
    runner.OnTimer();
    EXPECT_EQ(Asked(), (Log{"status Report 2 of 3"}));
    EXPECT_EQ(panel.report.calls, (Log{"show Silent"}));
    panel.now += 60000;
    runner.OnTimer();
    EXPECT_EQ(Asked(), (Log{"status Report 3 of 3", "status Skipped Silent: no answer"}));
    EXPECT_EQ(printing.Count("StartPage"), 0u);

    // The last report, "Gaps", answers, so one tick prints it and closes the document; it alone
    // accounts for the single StartPage.
    panel.report.waiting = false;
    runner.OnTimer();
    EXPECT_EQ(Asked(), kStopped);
    EXPECT_EQ(printing.Count("StartPage"), 1u);
    EXPECT_EQ(printing.Count("EndDoc"), 1u);
    EXPECT_EQ(runner.BatchReport(), nullptr);
}

TEST_F(AutoRunnerTest, AReportWithSymbolsBecomesAQuoteSheetInChartsMode) {
    report.symbols = {"AAA", "BBB"};
    // The conversion also stops whatever was running, and charts mode is entered before the sheet
    // is made.
    runner.ReportToQuoteSheet(reportWindow);
    EXPECT_EQ(Asked(), Then(kStopped, {"charts", "quote sheet of 2"}));
}

}  // namespace
}  // namespace auto_runner_test
