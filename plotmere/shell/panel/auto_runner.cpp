/*
 * Runs automatic charting, chart printing and batch printing as small steps driven by one panel
 * timer. A start method ends the present run, asks its dialog, fills m_run, sets its kind, starts
 * the timer and takes the first step itself; OnTimer then picks the next step by that kind. The
 * two printing runs work a tick behind: a step loads a chart or report, and a later tick prints it
 * once it has stopped waiting, then loads the next. Stop frees what m_run held, so code that calls
 * out to the panel checks the kind again before it goes on.
 */
#include "plotmere/shell/panel/auto_runner.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/print/start_print_document.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/shell/panel/custom_auto_print_list.h"
#include "plotmere/shell/panel/panel_report.h"

using namespace platform::ui;

namespace {

// A batch prints whole reports, so the dialog offers no selection, page range or print-to-file
// choice.
constexpr uint32_t kBatchPrintFlags =
    kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile;

// Only a run's start, a command the user gave, stops with a box; a step
// (a timer's) shows none.
void StopMessage(const std::string& text) {
    GetDialogService().MessageBox(nullptr, text, "Plotmere", kMbOk | kMbIconStop);
}

std::string SkippedNoData(const std::string& symbol) {
    return "Skipped " + symbol + ": no data";
}

// The printing steps pass an index they have already advanced, so the count reads from one:
// ("Report", 3, 12) gives "Report 3 of 12".
std::string Counted(const char* what, size_t index, size_t count) {
    return std::string(what) + " " + std::to_string(index) + " of " + std::to_string(count);
}

}  // namespace

// --- Shared pieces ----------------------------------------------------------

class CAutoRunner::StepScope {
public:
    // The old flag is kept and put back rather than cleared. A start made while a step is running
    // opens a second scope, and when that closes the outer step must still count as running.
    explicit StepScope(CAutoRunner& runner)
        : m_runner(runner), m_outer(std::exchange(runner.m_stepping, true)) {}
    ~StepScope() { m_runner.m_stepping = m_outer; }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    CAutoRunner& m_runner;
    bool m_outer;
};

// The profile is read on each call, so a changed time-out applies from the next tick. Zero or a
// negative number becomes one second; without the limit such a value would skip a chart or report
// at once.
int32_t CAutoRunner::StepTimeoutMs() const {
    const int32_t seconds =
        m_profile.GetInt(kPanelSettingsSection, "AUTOTIMEOUT").value_or(kDefaultAutoTimeoutSeconds);
    return std::max(1, seconds) * 1000;
}

bool CAutoRunner::StepTimedOut() const {
    // stepStarted is taken from the same monotonic clock when a step begins, so the unsigned
    // difference doesn't wrap. Reaching the limit exactly counts as timed out.
    return m_panel.Now() - m_run.stepStarted >= static_cast<uint64_t>(StepTimeoutMs());
}

CPanelReport* CAutoRunner::BatchReport() const {
    return m_run.batch ? m_run.batch->report.get() : nullptr;
}

// Every run ends here: its timer, its buttons, and a printing run's
// document, which is closed whatever state the run stopped in.
void CAutoRunner::Stop() {
    m_panel.StopTimer();
    m_panel.HideRunButtons();
    // The state is taken out and m_run reset before anything is closed, so whatever the closing
    // calls set off finds no run and BatchReport gives null. The contexts die when this method
    // returns; a reference into them must not be used after calling Stop. With no run, only the
    // panel calls have an effect.
    AutoRunState run = std::move(m_run);
    m_run = AutoRunState();
    if (run.page) {
        // onPage is above zero just while a page is open and partly filled, and that page has to
        // end before its document does.
        if (run.page->onPage > 0) run.page->printer->EndPage();
        run.page->printer->EndDoc();
        run.page->frame.reset();
    }
    if (run.batch) {
        run.batch->printer->EndDoc();
        if (run.batch->report) run.batch->report->DestroyWindow();
    }
    m_panel.ShowConnectionState();
}

void CAutoRunner::OnTimer() {
    if (m_stepping) return;
    const StepScope step(*this);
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
            // A tick with no run to serve stops the timer, which would otherwise keep firing for
            // nothing.
            m_panel.StopTimer();
            return;
    }
}

// --- Automatic charting -----------------------------------------------------

void CAutoRunner::StartAutoChart(std::vector<std::string> symbols) {
    Stop();
    CDlgAutoChart dialog;
    AutoChartValues& values = dialog.Values();
    // Stored seconds outside the range are pulled in before the dialog shows them: 0 becomes 1 and
    // 9000 becomes 6000.
    values.seconds = std::clamp(m_panel.Settings().autoSeconds, 1, 6000);
    values.repeat = m_panel.Settings().autoRepeat;
    // Cancelling starts nothing, but the run that was going before has already been stopped.
    if (dialog.DoModal() != kIdOk) return;
    if (values.makeDefault != 0) {
        // StoreSettings takes the whole set, so a copy is changed in two fields and the rest go
        // back as they were.
        WorkspaceSettings settings = m_panel.Settings();
        settings.autoSeconds = values.seconds;
        settings.autoRepeat = values.repeat;
        m_panel.StoreSettings(settings);
    }
    m_panel.ShowCharts();
    m_run.symbols = std::make_unique<AutoSymbolList>();
    m_run.symbols->symbols = std::move(symbols);
    m_run.symbols->repeat = values.repeat != 0;
    m_panel.ShowRunButtons(true);
    m_run.kind = kRunAutoChart;
    m_panel.StartTimer(static_cast<uint32_t>(values.seconds) * 1000);
    // The timer is already running here, so the scope keeps a tick from entering while the first
    // symbol is shown. The kind is set earlier because AutoChartStep compares it before ending a
    // finished run.
    const StepScope step(*this);
    AutoChartStep();
}

void CAutoRunner::AutoChartStep() {
    AutoSymbolList* list = m_run.symbols.get();
    if (list == nullptr || list->symbols.empty()) {
        Stop();
        return;
    }
    const std::optional<AutoSymbolList::Shown> shown = list->Step();
    // With nothing to show on this tick, the current symbol and the status bar stay as they are
    // and the timer goes on.
    if (!shown) return;
    // The count and the done flag are read before MakeCurrent: if that call leads to Stop, the
    // list is gone by the time it returns. The last line checks the kind for the same reason.
    const size_t count = list->symbols.size();
    const bool done = list->Done();
    m_panel.ShowProgress(m_panel.MakeCurrent(shown->symbol, true)
                             ? Counted("Chart", shown->place, count)
                             : SkippedNoData(shown->symbol));
    if (done && m_run.kind == kRunAutoChart) Stop();
}

void CAutoRunner::TogglePause() {
    // A chart printing run has a symbol list too, so the kind is tested as well as the pointer;
    // printing can't be paused.
    if (m_run.kind != kRunAutoChart || !m_run.symbols) return;
    m_run.symbols->paused = !m_run.symbols->paused;
    m_panel.CheckPauseButton(m_run.symbols->paused);
}

void CAutoRunner::ReportToQuoteSheet(const CPanelReport& report) {
    // The symbols are collected before Stop, so a report that can't give them leaves the present
    // run going.
    std::vector<std::string> symbols;
    if (!report.GetSymbols(symbols)) {
        StopMessage("This Report cannot be made into a Quote Sheet.");
        return;
    }
    Stop();
    m_panel.ShowCharts();
    m_panel.NewQuoteSheet(symbols);
}

// --- Automatic chart printing ---------------------------------------------------

void CAutoRunner::ReadAutoPrintValues(AutoPrintValues& values) const {
    // Only these eight fields are kept between sessions of the dialog; its title, symbols and
    // makeDefault are left as the dialog set them. A field added here needs its partner in
    // WriteAutoPrintValues.
    const WorkspaceSettings& settings = m_panel.Settings();
    values.workspace = settings.autoPrintWorkspace;
    values.useCurrent = settings.autoPrintUseCurrent;
    values.perPage = settings.autoPrintPerPage;
    values.columns = settings.autoPrintCols;
    values.rows = settings.autoPrintRows;
    values.printTitle = settings.autoPrintTitle;
    values.pageNumbers = settings.autoPrintPageNumber;
    values.startingPage = settings.autoPrintStartingPage;
}

void CAutoRunner::WriteAutoPrintValues(const AutoPrintValues& values) {
    WorkspaceSettings settings = m_panel.Settings();
    settings.autoPrintWorkspace = values.workspace;
    settings.autoPrintUseCurrent = values.useCurrent;
    settings.autoPrintPerPage = values.perPage;
    settings.autoPrintCols = values.columns;
    settings.autoPrintRows = values.rows;
    settings.autoPrintTitle = values.printTitle;
    settings.autoPrintPageNumber = values.pageNumbers;
    settings.autoPrintStartingPage = values.startingPage;
    m_panel.StoreSettings(settings);
}

void CAutoRunner::StartReportAutoPrint(const CPanelReport& report) {
    Stop();
    m_panel.ShowCharts();
    std::vector<std::string> symbols;
    if (!report.GetSymbols(symbols)) {
        StopMessage("This Report cannot be Auto Printed.");
        return;
    }
    // Symbols and title are both copied before the dialog opens, and the report is not touched
    // after that.
    const std::string title = report.GetReportTitle();
    CAutoPrintDialog dialog;
    AutoPrintValues& values = dialog.Values();
    ReadAutoPrintValues(values);
    if (dialog.DoModal() != kIdOk) return;
    // Defaults are stored before the printer is looked at, so they are kept even if the print job
    // then has none.
    if (values.makeDefault != 0) WriteAutoPrintValues(values);
    PrintJob job = dialog.TakePrintJob();
    if (!job.printer) {
        StopMessage("The selected printer could not be found.");
        return;
    }
    StartChartPrinting(std::move(symbols), values, std::move(job), title);
}

void CAutoRunner::StartCustomAutoPrint() {
    Stop();
    m_panel.ShowCharts();
    const std::string path = m_panel.UserFile(CCustomAutoPrintList::kFileName);
    CCustomAutoPrintList list;
    list.Load(path);
    CAutoPrintCustomDialog dialog;
    AutoPrintValues& values = dialog.Values();
    ReadAutoPrintValues(values);
    values.symbols = list.Symbols();
    if (dialog.DoModal() != kIdOk) return;
    if (values.makeDefault != 0) WriteAutoPrintValues(values);
    // The list file is rewritten only when the symbols were changed in the dialog, whether or not
    // the other values become defaults. A cancelled dialog has returned by now, so its edits are
    // dropped.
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

bool CAutoRunner::StartChartPrinting(std::vector<std::string> symbols,
                                     const AutoPrintValues& values, PrintJob job,
                                     const std::string& title) {
    auto page = std::make_unique<ChartPageContext>();
    page->printer = std::move(job.printer);
    page->copies = std::max(1, job.copies);
    // copiesLeft includes the copy being printed, so 1 means no further pass over the symbols.
    page->copiesLeft = page->copies;
    page->startingPage = values.startingPage;
    page->title = values.printTitle != 0;
    page->pageNumbers = values.pageNumbers != 0;
    page->nextPage = values.startingPage;
    // These three are the requested layout. BeginChartPrinting passes them to
    // ComputeChartPageGeometry and replaces the whole structure with its result.
    page->page.perPage = values.perPage;
    page->page.columns = values.columns;
    page->page.rows = values.rows;
    // m_run is still empty here, so a document that can't be started leaves nothing to undo.
    if (!StartPrintDocument(*page->printer, kAutoPrintDocument)) return false;
    m_run.symbols = std::make_unique<AutoSymbolList>();
    m_run.symbols->symbols = std::move(symbols);
    m_run.page = std::move(page);
    if (BeginChartPrinting(title, values.workspace, values.useCurrent != 0)) return true;
    // The document was started: it is closed, never left open.
    m_run.page->printer->EndDoc();
    // BeginChartPrinting fails only before it shows buttons, sets the kind or starts the timer, so
    // closing the document and clearing the state is enough.
    m_run = AutoRunState();
    return false;
}

bool CAutoRunner::BeginChartPrinting(const std::string& title, const std::string& workspace,
                                     bool useCurrent) {
    if (useCurrent && !m_panel.SaveTempWorkspace()) {
        StopMessage("Could not save temp workspace.");
        return false;
    }
    ChartPageContext& context = *m_run.page;
    const PrinterCaps& caps = context.printer->Caps();
    context.footerFont = GetSharedGdiResources().chartFont;
    // Nine points in printer pixels; the minus sign asks for character height rather than cell
    // height. At 600 dots per inch this is 9 * 600 / 72 = 75, stored as -75.
    context.footerFont.height = -MulDiv(9, caps.logPixelsY, 72);
    context.footerFont.weight = kFwBold;
    // The one-pixel image only lends a drawing context: the font height is already in printer
    // pixels, so its metrics can be measured before a page exists.
    ImageContext measure(1, 1);
    measure.SelectFont(context.footerFont);
    context.lineHeight = measure.GetTextMetrics().height;
    context.page =
        ComputeChartPageGeometry(caps, context.lineHeight, context.title, context.page.perPage,
                                 context.page.columns, context.page.rows);
    if (context.title) context.titleText = title;

    context.frame = m_panel.OpenPrintSheet(workspace, useCurrent);
    if (!context.frame) return false;
    const Point extent = context.frame->PrepareForPrint();
    // The cell sizes are multiplied into the window extents of the page mapping, which must not be
    // zero, so an empty extent counts as one.
    context.cellWidth = std::max(1, extent.x);
    context.cellHeight = std::max(1, extent.y);
    m_panel.ShowRunButtons(false);
    // The kind has to be set before the first step, since ChartPrintStep loops only while it is
    // kRunChartPrint.
    m_run.kind = kRunChartPrint;
    m_panel.StartTimer(kPrintStepMs);
    const StepScope step(*this);
    ShowSkipped(ChartPrintStep());
    // This is true even if the first step found no symbol to print and ended the run. Stop has
    // then closed the document and emptied m_run.page, which the caller's failure path would still
    // use.
    return true;
}

std::string CAutoRunner::ChartPrintStep() {
    std::string refused;
    while (m_run.kind == kRunChartPrint) {
        AutoSymbolList* list = m_run.symbols.get();
        ChartPageContext& context = *m_run.page;
        // Copies are made by going through the symbols again. With 5 symbols, 4 to a page and 2
        // copies, the first pass leaves a page with one chart; it is ended here so the second copy
        // starts on a fresh sheet with the first page number. The last copy's partial page is
        // ended by Stop. If all symbols are refused, copiesLeft still falls to 1 and the loop
        // ends.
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
            Stop();
            break;
        }
        // The symbol and its progress text are copies made before MakeCurrent, because a Stop
        // during that call would free the list.
        const std::string symbol = list->symbols[list->next++];
        const std::string progress = Counted("Chart", list->next, list->symbols.size());
        if (!m_panel.MakeCurrent(symbol, false)) {
            refused = symbol;
            continue;
        }
        if (m_run.kind != kRunChartPrint) break;
        m_run.page->frame->ApplySymbol();
        m_run.stepName = symbol;
        m_run.stepStarted = m_panel.Now();
        m_panel.ShowProgress(progress);
        break;
    }
    return refused;
}

void CAutoRunner::ShowSkipped(const std::string& symbol) {
    // When the run has ended, Stop has put the connection's state back in the status bar, and this
    // text must not cover it.
    if (!symbol.empty() && m_run.kind == kRunChartPrint) m_panel.ShowProgress(SkippedNoData(symbol));
}

// A symbol whose charts never finish loading is left out after the time-out,
// so one symbol without data can't hold the run (and the printer) forever.
void CAutoRunner::ChartPrintTick() {
    if (m_run.page->frame->HasPendingWork()) {
        if (!StepTimedOut()) return;
        // ChartPrintStep overwrites stepName, so the name is saved first. If that step also passes
        // over a refused symbol, the later one is reported.
        const std::string skipped = m_run.stepName;
        const std::string refused = ChartPrintStep();
        ShowSkipped(refused.empty() ? skipped : refused);
        return;
    }
    PrintChartCell();
    ShowSkipped(ChartPrintStep());
}

// The footer, the title and the page number, then the page's grid of cells
// mapped onto the printable area.
void CAutoRunner::StartPageOfCharts() {
    ChartPageContext& context = *m_run.page;
    const ChartPageGeometry& page = context.page;
    context.printer->StartPage();
    DeviceContext& dc = context.printer->Dc();
    // The page before left the mapping scaled and shifted for its last cell; text positions here
    // are in plain printer pixels.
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
        // The title's top lies one and a half lines above the charts: with page.top 200 and a line
        // height of 40 it is drawn at 140, leaving about half a line below it.
        dc.TextOut(page.left + page.width / 2,
                   page.top - context.lineHeight / 2 - context.lineHeight, context.titleText);
    }
    if (context.pageNumbers) {
        dc.TextOut(page.left + page.width / 2, footerY,
                   "Page " + std::to_string(context.nextPage++));
    }
    // From here one unit is one unit of the print frame. Two columns of 800 over a page 2400 wide
    // give each cell 1200 pixels. The mode comes first because the extents have no effect in the
    // text mode.
    dc.SetMapMode(kMmAnisotropic);
    dc.SetWindowExt(page.columns * context.cellWidth, page.rows * context.cellHeight);
    dc.SetViewportExt(page.width, page.height);
    dc.SetViewportOrg(page.left, page.top);
}

void CAutoRunner::PrintChartCell() {
    ChartPageContext& context = *m_run.page;
    const ChartPageGeometry& page = context.page;
    if (context.onPage == 0) StartPageOfCharts();
    DeviceContext& dc = context.printer->Dc();
    const int32_t cell = context.onPage;
    // A negative origin moves the frame's drawing right and down to its cell. With 3 columns, cell
    // 5 is column 2, row 1, so the origin is minus two cell widths and minus one cell height.
    dc.SetWindowOrg(-(cell % page.columns) * context.cellWidth,
                    -(cell / page.columns) * context.cellHeight);
    context.frame->Draw(dc);
    // A page that isn't full stays open for the next chart; the next copy or Stop ends it.
    if (++context.onPage < page.perPage) return;
    context.onPage = 0;
    context.printer->EndPage();
    ++context.pagesPrinted;
}

// --- Batch printing -----------------------------------------------------------

void CAutoRunner::StartBatchPrint() {
    Stop();
    std::optional<std::vector<std::string>> names = m_panel.SaveBatchReports();
    if (!names) return;
    PrintJob job = GetPrintDialogService().DoPrintDialog(kBatchPrintFlags);
    // The dialog's answer has no printer both when cancelled and when the
    // printer can't be had; the dialog has told the user of the latter.
    if (!job.printer) return;
    auto batch = std::make_unique<BatchContext>();
    batch->names = std::move(*names);
    batch->printer = std::move(job.printer);
    batch->copies = std::max(1, job.copies);
    batch->collate = job.collate;
    const auto setting = [this](const char* key, int32_t fallback) {
        return m_profile.GetInt(kPanelSettingsSection, key).value_or(fallback);
    };
    batch->pageNumbers = setting("BATCHPRINTPAGENUMBER", 1) != 0;
    batch->startingPage = setting("BATCHPRINTSTARTINGPAGE", 1);
    batch->restart = setting("BATCHPRINTRESTARTPAGENUMBER", 0) != 0;
    batch->page = batch->startingPage;
    if (!StartPrintDocument(*batch->printer, kAutoPrintDocument)) return;
    // The report window is made only once the document has started, so the early returns above
    // leave no window behind.
    batch->report = m_panel.MakeBatchReport();
    m_run.batch = std::move(batch);
    m_panel.ShowRunButtons(false);
    m_run.kind = kRunBatchPrint;
    m_panel.StartTimer(kPrintStepMs);
    const StepScope step(*this);
    BatchStep();
}

void CAutoRunner::BatchStep() {
    BatchContext& batch = *m_run.batch;
    if (batch.next >= batch.names.size()) {
        Stop();
        return;
    }
    const std::string name = batch.names[batch.next++];
    // A name without an entry still takes its turn: loading stays false, and the next tick prints
    // nothing for it and moves on.
    batch.loading = false;
    if (CListEntry* entry = m_panel.FindBatchEntry(name)) {
        batch.report->ShowEntry(entry);
        batch.loading = true;
    }
    m_run.stepName = name;
    m_run.stepStarted = m_panel.Now();
    m_panel.ShowProgress(Counted("Report", batch.next, batch.names.size()));
}

void CAutoRunner::BatchTick() {
    BatchContext& batch = *m_run.batch;
    if (batch.loading && batch.report->IsWaiting()) {
        if (!StepTimedOut()) return;
        const std::string skipped = m_run.stepName;
        BatchStep();
        // If the skipped report was the last, BatchStep has ended the run and the status bar is
        // left alone.
        if (m_run.kind == kRunBatchPrint)
            m_panel.ShowProgress("Skipped " + skipped + ": no answer");
        return;
    }
    // The report selects its font and pen on each page it starts: a
    // printer's drawing context exists only within a page, so nothing is
    // selected here between pages.
    if (batch.loading) {
        // With restart each report is numbered from the starting page again.
        if (batch.restart) batch.page = batch.startingPage;
        batch.report->Print(*batch.printer, batch.pageNumbers, batch.page, batch.copies,
                            batch.collate);
    }
    BatchStep();
}
