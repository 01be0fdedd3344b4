#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/base/monotonic_clock.h"
#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/start_print_document.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/status_bar.h"
#include "platform/ui/window/tool_bar_window.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/core/format/temp_workspace.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/shell/panel/custom_auto_print_list.h"
#include "plotmere/shell/workspace/print_frame.h"
#include "plotmere/windows/lists/list_entry.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kBatchPrintFlags =
    kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile;

void StopMessage(const std::string& text) {
    GetDialogService().MessageBox(nullptr, text, "Plotmere", kMbOk | kMbIconStop);
}

std::string Counted(const char* what, size_t index, size_t count) {
    return std::string(what) + " " + std::to_string(index) + " of " + std::to_string(count);
}

}  // namespace

// --- Shared pieces ----------------------------------------------------------

int32_t CControlPanel::AutoStepTimeoutMs() const {
    const int32_t seconds =
        m_profile.GetInt(kSettingsSection, "AUTOTIMEOUT").value_or(kDefaultAutoTimeoutSeconds);
    return std::max(1, seconds) * 1000;
}

void CControlPanel::ShowProgress(const std::string& text) {
    if (CMainFrame* frame = GetMainFrame()) frame->GetStatusBar().SetText(0, text, kSbtNoBorders);
}

void CControlPanel::ShowRunButtons(bool pause) {
    m_toolBar.HideButton(shell_ids::kAutoHalt, false);
    m_toolBar.EnableButton(shell_ids::kAutoHalt, true);
    if (!pause) return;
    m_toolBar.HideButton(shell_ids::kAutoPause, false);
    m_toolBar.EnableButton(shell_ids::kAutoPause, true);
}

// Every run ends here: its timer, its buttons, and a printing run's
// document, which is closed whatever state the run stopped in.
void CControlPanel::StopAutoRun() {
    KillTimer(GetHandle(), kAutoRunTimer);
    m_toolBar.HideButton(shell_ids::kAutoHalt, true);
    m_toolBar.HideButton(shell_ids::kAutoPause, true);
    if (m_toolBar.IsCreated()) m_toolBar.CheckButton(shell_ids::kAutoPause, false);
    AutoRunState run = std::move(m_run);
    m_run = AutoRunState();
    if (run.page) {
        if (run.page->onPage > 0) run.page->printer->EndPage();
        run.page->printer->EndDoc();
        if (run.page->frame) run.page->frame->DestroyWindow();
    }
    if (run.batch) {
        run.batch->printer->EndDoc();
        if (run.batch->report) run.batch->report->DestroyWindow();
    }
    if (CMainFrame* frame = GetMainFrame()) frame->ShowConnectionState();
}

void CControlPanel::OnTimer(uintptr_t id) {
    if (id != kAutoRunTimer) {
        Window::OnTimer(id);
        return;
    }
    OnAutoTimer();
}

void CControlPanel::OnAutoTimer() {
    switch (m_run.kind) {
        case kRunAutoChart:
            AutoChartStep();
            return;
        case kRunChartPrint:
            ChartPrintTick();
            return;
        case kRunBatchPrint:
            BatchTick();
            return;
        default:
            KillTimer(GetHandle(), kAutoRunTimer);
            return;
    }
}

// --- Automatic charting -----------------------------------------------------

void CControlPanel::StartAutoChart(const CQuoteSheetWnd& sheet) {
    std::vector<std::string> symbols;
    sheet.GetSymbols(symbols);
    StartAutoChart(std::move(symbols));
}

void CControlPanel::StartAutoChart(const CPanelReport& report) {
    StopAutoRun();
    std::vector<std::string> symbols;
    if (!report.GetSymbols(symbols)) return;
    StartAutoChart(std::move(symbols));
}

void CControlPanel::StartAutoChart(std::vector<std::string> symbols) {
    StopAutoRun();
    CDlgAutoChart dialog;
    AutoChartValues& values = dialog.Values();
    values.seconds = std::clamp(m_workspace.Settings().autoSeconds, 1, 6000);
    values.repeat = m_workspace.Settings().autoRepeat;
    if (dialog.DoModal() != kIdOk) return;
    if (values.makeDefault != 0) {
        WorkspaceSettings settings = m_workspace.Settings();
        settings.autoSeconds = values.seconds;
        settings.autoRepeat = values.repeat;
        m_workspace.StoreSettings(settings);
    }
    SetMode(kChartsMode);
    m_run.symbols = std::make_unique<AutoSymbolList>();
    m_run.symbols->symbols = std::move(symbols);
    m_run.symbols->repeat = values.repeat != 0;
    ShowRunButtons(true);
    m_run.kind = kRunAutoChart;
    SetTimer(GetHandle(), kAutoRunTimer, static_cast<uint32_t>(values.seconds) * 1000);
    AutoChartStep();
}

void CControlPanel::AutoChartStep() {
    AutoSymbolList* list = m_run.symbols.get();
    if (list == nullptr || list->symbols.empty()) {
        StopAutoRun();
        return;
    }
    const std::optional<AutoSymbolList::Shown> shown = list->Step();
    if (!shown) return;
    m_symbols.Current().symbol = shown->symbol;
    ApplyCurrentSymbol();
    ShowProgress(Counted("Chart", shown->place, list->symbols.size()));
    if (list->Done()) StopAutoRun();
}

void CControlPanel::TogglePause() {
    if (m_run.kind != kRunAutoChart || !m_run.symbols) return;
    m_run.symbols->paused = !m_run.symbols->paused;
    CheckToolButton(shell_ids::kAutoPause, m_run.symbols->paused);
}

void CControlPanel::ReportToQuoteSheet(const CPanelReport& report) {
    std::vector<std::string> symbols;
    if (!report.GetSymbols(symbols)) {
        StopMessage("This Report cannot be made into a Quote Sheet.");
        return;
    }
    StopAutoRun();
    SetMode(kChartsMode);
    if (auto* sheet = dynamic_cast<CQuoteSheetWnd*>(m_workspace.NewQuoteSheet())) {
        sheet->SetSymbols(symbols);
    }
}

// --- Automatic chart printing ---------------------------------------------------

void CControlPanel::ReadAutoPrintValues(AutoPrintValues& values) const {
    const WorkspaceSettings& settings = m_workspace.Settings();
    values.workspace = settings.autoPrintWorkspace;
    values.useCurrent = settings.autoPrintUseCurrent;
    values.perPage = settings.autoPrintPerPage;
    values.columns = settings.autoPrintCols;
    values.rows = settings.autoPrintRows;
    values.printTitle = settings.autoPrintTitle;
    values.pageNumbers = settings.autoPrintPageNumber;
    values.startingPage = settings.autoPrintStartingPage;
}

void CControlPanel::WriteAutoPrintValues(const AutoPrintValues& values) {
    WorkspaceSettings settings = m_workspace.Settings();
    settings.autoPrintWorkspace = values.workspace;
    settings.autoPrintUseCurrent = values.useCurrent;
    settings.autoPrintPerPage = values.perPage;
    settings.autoPrintCols = values.columns;
    settings.autoPrintRows = values.rows;
    settings.autoPrintTitle = values.printTitle;
    settings.autoPrintPageNumber = values.pageNumbers;
    settings.autoPrintStartingPage = values.startingPage;
    m_workspace.StoreSettings(settings);
}

void CControlPanel::StartReportAutoPrint(const CPanelReport& report) {
    StopAutoRun();
    SetMode(kChartsMode);
    std::vector<std::string> symbols;
    if (!report.GetSymbols(symbols)) {
        StopMessage("This Report cannot be Auto Printed.");
        return;
    }
    const std::string title = report.GetReportTitle();
    CAutoPrintDialog dialog;
    AutoPrintValues& values = dialog.Values();
    ReadAutoPrintValues(values);
    if (dialog.DoModal() != kIdOk) return;
    if (values.makeDefault != 0) WriteAutoPrintValues(values);
    PrintJob job = dialog.TakePrintJob();
    if (!job.printer) {
        StopMessage("The selected printer could not be found.");
        return;
    }
    StartChartPrinting(std::move(symbols), values, std::move(job), title);
}

void CControlPanel::StartCustomAutoPrint() {
    StopAutoRun();
    SetMode(kChartsMode);
    const std::string path = UserFile(CCustomAutoPrintList::kFileName);
    CCustomAutoPrintList list;
    list.Load(path);
    CAutoPrintCustomDialog dialog;
    AutoPrintValues& values = dialog.Values();
    ReadAutoPrintValues(values);
    values.symbols = list.Symbols();
    if (dialog.DoModal() != kIdOk) return;
    if (values.makeDefault != 0) WriteAutoPrintValues(values);
    if (values.symbols != list.Symbols()) {
        list.Symbols() = values.symbols;
        list.SetModified();
        list.Save(path);
    }
    PrintJob job = dialog.TakePrintJob();
    if (!job.printer) {
        StopMessage("The selected printer could not be found.");
        return;
    }
    StartChartPrinting(values.symbols, values, std::move(job), values.title);
}

bool CControlPanel::StartChartPrinting(std::vector<std::string> symbols,
                                       const AutoPrintValues& values, PrintJob job,
                                       const std::string& title) {
    auto page = std::make_unique<ChartPageContext>();
    page->printer = std::move(job.printer);
    page->copies = std::max(1, job.copies);
    page->copiesLeft = page->copies;
    page->startingPage = values.startingPage;
    page->title = values.printTitle != 0;
    page->pageNumbers = values.pageNumbers != 0;
    page->nextPage = values.startingPage;
    page->page.perPage = values.perPage;
    page->page.columns = values.columns;
    page->page.rows = values.rows;
    if (!StartPrintDocument(*page->printer, kAutoPrintDocument)) return false;
    m_run.symbols = std::make_unique<AutoSymbolList>();
    m_run.symbols->symbols = std::move(symbols);
    m_run.page = std::move(page);
    if (BeginChartPrinting(title, values.workspace, values.useCurrent != 0)) return true;
    // The document was started: it is closed, never left open.
    m_run.page->printer->EndDoc();
    m_run = AutoRunState();
    return false;
}

bool CControlPanel::BeginChartPrinting(const std::string& title, const std::string& workspace,
                                       bool useCurrent) {
    if (useCurrent && !m_workspace.SaveTempWorkspace()) {
        StopMessage("Could not save temp workspace.");
        return false;
    }
    ChartPageContext& context = *m_run.page;
    const PrinterCaps& caps = context.printer->Caps();
    context.footerFont = GetSharedGdiResources().chartFont;
    context.footerFont.height = -MulDiv(9, caps.logPixelsY, 72);
    context.footerFont.weight = kFwBold;
    ImageContext measure(1, 1);
    measure.SelectFont(context.footerFont);
    context.lineHeight = measure.GetTextMetrics().height;
    context.page = ComputeChartPageGeometry(caps, context.lineHeight, context.title,
                                            context.page.perPage, context.page.columns,
                                            context.page.rows);
    if (context.title) context.titleText = title;

    // The print frame lays the charts out as the work area does.
    context.frame = std::make_unique<CPrintFrame>(m_workspace.Context());
    Rect area = m_frame.GetMdiClient().GetClientRect();
    if (area.Width() <= 0 || area.Height() <= 0) area = {0, 0, 800, 600};
    bool loaded = context.frame->CreateFrame(area, "AutoPrint", false);
    if (loaded) {
        CWorkspaceManager& manager = context.frame->Workspace();
        loaded = useCurrent ? manager.LoadTempWorkspace()
                            : manager.Load(workspace, true, false).Succeeded();
    }
    // The temporary workspace is the user's own file and is gone after use.
    if (useCurrent) {
        std::error_code ignored;
        std::filesystem::remove(TempWorkspaceFilePath(), ignored);
    }
    if (!loaded) {
        context.frame->DestroyWindow();
        context.frame.reset();
        return false;
    }
    context.frame->Workspace().PrepareForPrint();
    const Point extent = context.frame->Workspace().GetChildrenExtent();
    context.cellWidth = std::max(1, extent.x);
    context.cellHeight = std::max(1, extent.y);
    ShowRunButtons(false);
    m_run.kind = kRunChartPrint;
    SetTimer(GetHandle(), kAutoRunTimer, kPrintStepMs);
    ChartPrintStep();
    return true;
}

void CControlPanel::ChartPrintStep() {
    AutoSymbolList* list = m_run.symbols.get();
    ChartPageContext& context = *m_run.page;
    if (list != nullptr && list->next >= list->symbols.size() && context.copiesLeft > 1) {
        --context.copiesLeft;
        if (context.onPage > 0) {
            context.printer->EndPage();
            context.onPage = 0;
            ++context.pagesPrinted;
        }
        list->next = 0;
        context.nextPage = context.startingPage;
    }
    if (list == nullptr || list->next >= list->symbols.size()) {
        StopAutoRun();
        return;
    }
    m_symbols.Current().symbol = list->symbols[list->next];
    context.frame->Workspace().BroadcastToViews(kBroadcastApplySymbol, 0);
    ++list->next;
    m_run.stepName = m_symbols.Current().symbol;
    m_run.stepStarted = platform::MonotonicMilliseconds();
    ShowProgress(Counted("Chart", list->next, list->symbols.size()));
}

// A symbol whose charts never finish loading is left out after the time-out,
// so one symbol without data can't hold the run (and the printer) forever.
void CControlPanel::ChartPrintTick() {
    if (m_run.page->frame->Workspace().HasPendingWork()) {
        if (platform::MonotonicMilliseconds() - m_run.stepStarted <
            static_cast<uint64_t>(AutoStepTimeoutMs())) {
            return;
        }
        const std::string skipped = m_run.stepName;
        ChartPrintStep();
        if (m_run.kind == kRunChartPrint) ShowProgress("Skipped " + skipped + ": no data");
        return;
    }
    PrintChartCell();
    ChartPrintStep();
}

void CControlPanel::PrintChartCell() {
    ChartPageContext& context = *m_run.page;
    const ChartPageGeometry& page = context.page;
    PrintTarget& printer = *context.printer;
    if (context.onPage == 0) {
        printer.StartPage();
        DeviceContext& dc = printer.Dc();
        dc.SetMapMode(kMmText);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        dc.SelectFont(context.footerFont);
        dc.SetTextColor(0);
        dc.SetBkMode(kTransparent);
        dc.SetTextAlign(kTaLeft | kTaTop);
        std::string footer;
        FormatFooterNotice(footer);
        const int32_t footerY = page.top + page.height + context.lineHeight / 2;
        dc.TextOut(page.left, footerY, footer);
        dc.SetTextAlign(kTaCenter);
        if (context.title) {
            dc.TextOut(page.left + page.width / 2,
                       page.top - context.lineHeight / 2 - context.lineHeight, context.titleText);
        }
        if (context.pageNumbers) {
            dc.TextOut(page.left + page.width / 2, footerY,
                       "Page " + std::to_string(context.nextPage++));
        }
        dc.SetMapMode(kMmAnisotropic);
        dc.SetWindowExt(page.columns * context.cellWidth, page.rows * context.cellHeight);
        dc.SetViewportExt(page.width, page.height);
        dc.SetViewportOrg(page.left, page.top);
    }
    DeviceContext& dc = printer.Dc();
    const int32_t cell = context.onPage;
    dc.SetWindowOrg(-(cell % page.columns) * context.cellWidth,
                    -(cell / page.columns) * context.cellHeight);
    context.frame->Workspace().DrawWorkspace(dc);
    if (++context.onPage < page.perPage) return;
    context.onPage = 0;
    printer.EndPage();
    ++context.pagesPrinted;
}

// --- Batch printing -----------------------------------------------------------

void CControlPanel::StartBatchPrint() {
    StopAutoRun();
    if (m_lists == nullptr) return;
    m_lists->SaveBatchReports(UserFile(kBatchReportsFile));
    PrintJob job = GetPrintDialogService().DoPrintDialog(kBatchPrintFlags);
    // The dialog's answer has no printer both when cancelled and when the
    // printer can't be had; the dialog has told the user of the latter.
    if (!job.printer) return;
    auto batch = std::make_unique<BatchContext>();
    batch->names = m_lists->GetBatchReports();
    batch->printer = std::move(job.printer);
    batch->copies = std::max(1, job.copies);
    batch->collate = job.collate;
    batch->pageNumbers = m_profile.GetInt(kSettingsSection, "BATCHPRINTPAGENUMBER").value_or(1) != 0;
    batch->startingPage = m_profile.GetInt(kSettingsSection, "BATCHPRINTSTARTINGPAGE").value_or(1);
    batch->restart =
        m_profile.GetInt(kSettingsSection, "BATCHPRINTRESTARTPAGENUMBER").value_or(0) != 0;
    batch->page = batch->startingPage;
    if (!StartPrintDocument(*batch->printer, kAutoPrintDocument)) return;
    batch->report = MakePanelReport();
    batch->report->Create(this, {0, 0, 200, 200}, kWsChild | kWsClipSiblings | kWsClipChildren, 0,
                          "BatchPrint");
    m_run.batch = std::move(batch);
    ShowRunButtons(false);
    m_run.kind = kRunBatchPrint;
    SetTimer(GetHandle(), kAutoRunTimer, kPrintStepMs);
    BatchStep();
}

void CControlPanel::BatchStep() {
    BatchContext& batch = *m_run.batch;
    if (batch.next >= batch.names.size()) {
        StopAutoRun();
        return;
    }
    const std::string& name = batch.names[batch.next++];
    batch.loading = false;
    const CListFolder* scan = m_lists != nullptr ? m_lists->FindScanFolder(name) : nullptr;
    if (scan != nullptr && !scan->IsEmpty() && scan->GetAt(0).GetModel() != nullptr) {
        batch.report->ShowEntry(&scan->GetAt(0));
        batch.loading = true;
    }
    m_run.stepName = name;
    m_run.stepStarted = platform::MonotonicMilliseconds();
    ShowProgress(Counted("Report", batch.next, batch.names.size()));
}

void CControlPanel::BatchTick() {
    BatchContext& batch = *m_run.batch;
    if (batch.loading && batch.report->IsWaiting()) {
        if (platform::MonotonicMilliseconds() - m_run.stepStarted <
            static_cast<uint64_t>(AutoStepTimeoutMs())) {
            return;
        }
        const std::string skipped = m_run.stepName;
        BatchStep();
        if (m_run.kind == kRunBatchPrint) ShowProgress("Skipped " + skipped + ": no answer");
        return;
    }
    // The report selects its font and pen on each page it starts: a
    // printer's drawing context exists only within a page, so nothing is
    // selected here between pages.
    if (batch.loading) {
        if (batch.restart) batch.page = batch.startingPage;
        batch.report->Print(*batch.printer, batch.pageNumbers, batch.page, batch.copies,
                            batch.collate);
    }
    BatchStep();
}
