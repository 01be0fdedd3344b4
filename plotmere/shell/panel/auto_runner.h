#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/print/print_dialog.h"
#include "plotmere/shell/panel/auto_run.h"
#include "plotmere/shell/workspace/workspace_settings.h"

class CListEntry;
class CPanelReport;
namespace platform {
class ProfileStore;
}

// The control panel's automatic runs carried out: the chart run, chart
// printing and batch printing, one at a time, each start stopping the run
// before it, each stepping on the run's timer. It asks its dialogs itself
// and drives the panel's status bar, toolbar, timer, current symbol,
// workspace and print frames through Panel. Each step that waits for views
// or a report gives up after the profile's "AUTOTIMEOUT" seconds
// (section kPanelSettingsSection, default 60), says so in the status bar and
// goes on with the next. A symbol the router refuses is passed over like one
// without data ("Skipped ...: no data"), and no page cell is printed for it.
// A step never runs inside another: a tick that comes while one runs (from a
// loop something inside the step ran) does nothing.
class CAutoRunner {
public:
    // What the runs need of the control panel.
    class Panel {
    public:
        virtual ~Panel() = default;

        // The status bar's first part: a step's progress, or back to the
        // connection's state.
        virtual void ShowProgress(const std::string& text) = 0;
        virtual void ShowConnectionState() = 0;
        // Auto Halt, and with `pause` Auto Pause, shown and enabled; both
        // hidden, Auto Pause unchecked; Auto Pause's check.
        virtual void ShowRunButtons(bool pause) = 0;
        virtual void HideRunButtons() = 0;
        virtual void CheckPauseButton(bool checked) = 0;
        // kAutoRunTimer at the period, or stopped.
        virtual void StartTimer(uint32_t periodMs) = 0;
        virtual void StopTimer() = 0;
        // Monotonic milliseconds.
        virtual uint64_t Now() const = 0;
        // The panel in Charts mode.
        virtual void ShowCharts() = 0;
        // The symbol becomes current; with `apply` every unlocked view of the
        // work area takes it (a print frame's views are told by the runner).
        // False when the router refuses the symbol: the user is told it was
        // not found (a deferred message) and nothing current changes.
        virtual bool MakeCurrent(const std::string& symbol, bool apply) = 0;
        virtual const WorkspaceSettings& Settings() const = 0;
        virtual void StoreSettings(const WorkspaceSettings& settings) = 0;
        // The open workspace in the temporary file; false when it can't be
        // written.
        virtual bool SaveTempWorkspace() = 0;
        // A new quote sheet of the symbols in the work area.
        virtual void NewQuoteSheet(const std::vector<std::string>& symbols) = 0;
        // A hidden print frame the size of the work area holding the
        // workspace file (or, with useCurrent, the temporary workspace);
        // null when either can't be had.
        virtual std::unique_ptr<AutoPrintSheet> OpenPrintSheet(const std::string& workspace,
                                                               bool useCurrent) = 0;
        // The batch list, saved to its file first; none without the
        // server's lists.
        virtual std::optional<std::vector<std::string>> SaveBatchReports() = 0;
        // The named scan's first entry when it has a list to show; null
        // otherwise.
        virtual CListEntry* FindBatchEntry(const std::string& name) = 0;
        // The hidden report window that loads each report of a batch.
        virtual std::unique_ptr<CPanelReport> MakeBatchReport() = 0;
        // A file of the user data folder.
        virtual std::string UserFile(const char* name) const = 0;
    };

    CAutoRunner(Panel& panel, const platform::ProfileStore& profile)
        : m_panel(panel), m_profile(profile) {}
    CAutoRunner(const CAutoRunner&) = delete;
    CAutoRunner& operator=(const CAutoRunner&) = delete;

    // The "Auto Chart" dialog, then the symbols one after another, every
    // chosen number of seconds, forever with repeat.
    void StartAutoChart(std::vector<std::string> symbols);
    // The report's symbols charted in a hidden print frame and printed,
    // several to a page; the custom list's likewise.
    void StartReportAutoPrint(const CPanelReport& report);
    void StartCustomAutoPrint();
    // Every report of the batch list loaded and printed.
    void StartBatchPrint();
    // Auto Pause: a running chart run holds its place (its timer runs on).
    void TogglePause();
    // The report's symbols in a new quote sheet.
    void ReportToQuoteSheet(const CPanelReport& report);
    // Ends the run, if any: its timer, its toolbar buttons hidden, a
    // printing run's document closed whatever state it stopped in, the
    // status bar back to the connection's state.
    void Stop();
    // The run's timer fired.
    void OnTimer();

    const AutoRunState& State() const { return m_run; }
    // The batch's report window, which hears the lists the server completes;
    // null outside a batch.
    CPanelReport* BatchReport() const;

private:
    // Marks a step running for its lifetime; OnTimer does nothing meanwhile.
    class StepScope;

    int32_t StepTimeoutMs() const;
    bool StepTimedOut() const;
    void AutoChartStep();
    bool StartChartPrinting(std::vector<std::string> symbols, const AutoPrintValues& values,
                            platform::ui::PrintJob job, const std::string& title);
    bool BeginChartPrinting(const std::string& title, const std::string& workspace,
                            bool useCurrent);
    // The next symbol the router takes, its views told; the last one it
    // refused on the way, if any.
    std::string ChartPrintStep();
    void ChartPrintTick();
    // "Skipped ...: no data" for the symbol, when there is one and the run
    // goes on.
    void ShowSkipped(const std::string& symbol);
    void PrintChartCell();
    void StartPageOfCharts();
    void BatchStep();
    void BatchTick();
    void ReadAutoPrintValues(AutoPrintValues& values) const;
    void WriteAutoPrintValues(const AutoPrintValues& values);

    Panel& m_panel;
    const platform::ProfileStore& m_profile;
    AutoRunState m_run;
    bool m_stepping = false;
};
