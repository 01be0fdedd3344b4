// What the automatic runs (CAutoRunner) do through the panel: its status
// bar, toolbar, timer and current symbol, the workspace, the print frames and
// the batch list.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/status_bar.h"
#include "plotmere/core/format/temp_workspace.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/shell/panel/print_frame_sheet.h"
#include "plotmere/windows/lists/list_entry.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

// Collects the sheet's symbols into a local list and moves it into the overload that takes a list,
// so the sheet isn't needed once this returns.
void CControlPanel::StartAutoChart(const CQuoteSheetWnd& sheet) {
    std::vector<std::string> symbols;
    sheet.GetSymbols(symbols);
    StartAutoChart(std::move(symbols));
}

// Ends the current run before asking the report for its symbols. If the report gives none, the
// method returns with no run going, and the earlier run isn't resumed.
void CControlPanel::StartAutoChart(const CPanelReport& report) {
    StopAutoRun();
    std::vector<std::string> symbols;
    if (!report.GetSymbols(symbols)) return;
    StartAutoChart(std::move(symbols));
}

// The runner is driven only by the panel's own timer id. Other ids go on to the base window, which
// would otherwise miss its timers.
void CControlPanel::OnTimer(uintptr_t id) {
    if (id != kAutoRunTimer) {
        Window::OnTimer(id);
        return;
    }
    m_autoRun.OnTimer();
}

void CControlPanel::ShowProgress(const std::string& text) {
    if (CMainFrame* frame = GetMainFrame()) frame->GetStatusBar().SetText(0, text, kSbtNoBorders);
}

void CControlPanel::ShowConnectionState() {
    if (CMainFrame* frame = GetMainFrame()) frame->ShowConnectionState();
}

// Halt is shown in either case, Pause only on request. With pause false the Pause button is left
// as it is, not hidden; HideRunButtons is what takes both away.
void CControlPanel::ShowRunButtons(bool pause) {
    m_toolBar.HideButton(shell_ids::kAutoHalt, false);
    m_toolBar.EnableButton(shell_ids::kAutoHalt, true);
    if (!pause) return;
    m_toolBar.HideButton(shell_ids::kAutoPause, false);
    m_toolBar.EnableButton(shell_ids::kAutoPause, true);
}

void CControlPanel::HideRunButtons() {
    m_toolBar.HideButton(shell_ids::kAutoHalt, true);
    m_toolBar.HideButton(shell_ids::kAutoPause, true);
    // Pause is released along with hiding it, so that a run ended while paused doesn't leave the
    // button pressed for the next one.
    if (m_toolBar.IsCreated()) m_toolBar.CheckButton(shell_ids::kAutoPause, false);
}

void CControlPanel::CheckPauseButton(bool checked) {
    CheckToolButton(shell_ids::kAutoPause, checked);
}

// StopTimer ends the timer by this same id, and OnTimer recognises it by that id, so the three
// must agree.
void CControlPanel::StartTimer(uint32_t periodMs) {
    SetTimer(GetHandle(), kAutoRunTimer, periodMs);
}

void CControlPanel::StopTimer() {
    KillTimer(GetHandle(), kAutoRunTimer);
}

// A monotonic clock keeps measured intervals right when the system's time is set forward or back.
uint64_t CControlPanel::Now() const {
    return platform::MonotonicMilliseconds();
}

void CControlPanel::ShowCharts() {
    SetMode(kChartsMode);
}

// The symbol is tested before anything changes, so after false the current symbol is still the old
// one. With apply false the symbol is stored but ApplyCurrentSymbol isn't called.
bool CControlPanel::MakeCurrent(const std::string& symbol, bool apply) {
    if (RefuseSymbol(symbol)) return false;
    m_symbols.Current().symbol = symbol;
    if (apply) ApplyCurrentSymbol();
    return true;
}

void CControlPanel::StoreSettings(const WorkspaceSettings& settings) {
    m_workspace.StoreSettings(settings);
}

bool CControlPanel::SaveTempWorkspace() {
    return m_workspace.SaveTempWorkspace();
}

void CControlPanel::NewQuoteSheet(const std::vector<std::string>& symbols) {
    // The cast gives null both for a sheet that wasn't made and for a window of another class; the
    // symbols are then dropped without a message.
    if (auto* sheet = dynamic_cast<CQuoteSheetWnd*>(m_workspace.NewQuoteSheet())) {
        sheet->SetSymbols(symbols);
    }
}

// The print frame lays the charts out as the work area does.
std::unique_ptr<AutoPrintSheet> CControlPanel::OpenPrintSheet(const std::string& workspace,
                                                              bool useCurrent) {
    auto frame = std::make_unique<CPrintFrame>(m_workspace.Context());
    Rect area = m_frame.GetMdiClient().GetClientRect();
    // A minimised frame can have a client area without size, and charts can't be laid out in that.
    // A width of 0 with a height of 600, for example, becomes 800 by 600.
    if (area.Width() <= 0 || area.Height() <= 0) area = {0, 0, 800, 600};
    bool loaded = frame->CreateFrame(area, "AutoPrint", false);
    if (loaded) {
        CWorkspaceManager& manager = frame->Workspace();
        // With useCurrent the workspace name is ignored and the temporary file is read, so that
        // file must have been written first, as SaveTempWorkspace does.
        loaded = useCurrent ? manager.LoadTempWorkspace()
                            : manager.Load(workspace, true, false).Succeeded();
    }
    // The temporary workspace is the user's own file and is gone after use.
    if (useCurrent) {
        // Removal comes after loading, and also when the frame or the load failed. The error code
        // keeps a file that can't be removed from throwing and ending the print.
        std::error_code ignored;
        std::filesystem::remove(TempWorkspaceFilePath(), ignored);
    }
    if (!loaded) {
        frame->DestroyWindow();
        return nullptr;
    }
    return std::make_unique<CPrintFrameSheet>(std::move(frame));
}

// No value means there are no lists at all; an empty vector means the lists exist but no report is
// chosen for the batch.
std::optional<std::vector<std::string>> CControlPanel::SaveBatchReports() {
    if (m_lists == nullptr) return std::nullopt;
    m_lists->SaveBatchReports(UserFile(kBatchReportsFile));
    return m_lists->GetBatchReports();
}

// Uses the first entry of the named scan folder, and treats an entry without a model as not found.
// The entry stays the folder's: the caller must not delete it or keep it beyond the folder's life.
CListEntry* CControlPanel::FindBatchEntry(const std::string& name) {
    const CListFolder* scan = m_lists != nullptr ? m_lists->FindScanFolder(name) : nullptr;
    if (scan == nullptr || scan->IsEmpty() || scan->GetAt(0).GetModel() == nullptr) return nullptr;
    return &scan->GetAt(0);
}

std::unique_ptr<CPanelReport> CControlPanel::MakeBatchReport() {
    std::unique_ptr<CPanelReport> report = MakePanelReport();
    // The styles don't include the visible flag, so the report is created as a hidden child of the
    // panel. The caller owns it.
    report->Create(this, {0, 0, 200, 200}, kWsChild | kWsClipSiblings | kWsClipChildren, 0,
                   "BatchPrint");
    return report;
}
