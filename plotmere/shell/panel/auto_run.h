#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gdi/device_context.h"
#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/gdi/log_font.h"
#include "platform/ui/print/print_target.h"
#include "plotmere/dialogs/printing/auto_print_dialogs.h"

class CPanelReport;

// The control panel's automatic runs: charting a list of symbols one after
// another, printing their charts several to a page, and printing the batch
// list's reports. All run on the panel's timer 1 on the interface thread.
enum AutoRunKind : int32_t {
    kRunNone = 0,
    kRunAutoChart = 1,
    kRunChartPrint = 2,
    kRunBatchPrint = 3,
};

// The timer every run steps on, and the pace of the printing runs.
inline constexpr uintptr_t kAutoRunTimer = 1;
inline constexpr uint32_t kPrintStepMs = 500;
// Seconds a step may wait for its views or report before it is skipped
// (profile "SETTINGS"/"AUTOTIMEOUT").
inline constexpr int32_t kDefaultAutoTimeoutSeconds = 60;
// The printer document's name.
inline constexpr const char* kAutoPrintDocument = "Quenlor Plotmere";
// The profile section of the runs' time-out and the batch's page numbers.
inline constexpr const char* kPanelSettingsSection = "SETTINGS";

// The symbols of a chart run, in turn.
struct AutoSymbolList {
    struct Shown {
        std::string symbol;
        // 1 for the first symbol.
        size_t place = 0;
    };

    // The symbol the step shows, and the list moved past it (back to the
    // first after the last with repeat); nothing while paused or once done.
    std::optional<Shown> Step();
    // The last symbol was shown and the list doesn't repeat.
    bool Done() const { return !repeat && next >= symbols.size(); }

    std::vector<std::string> symbols;
    size_t next = 0;
    bool repeat = false;
    bool paused = false;
};

// Where the charts go on a printed page, in device units: the printable
// area inside half-inch margins, less the footer's (and the title's) lines,
// and the grid of cells.
struct ChartPageGeometry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t perPage = 1;
};

// The page layout for the printer: the fixed choices (1, 2, 4, 6, 8, 9
// charts a page) as 1 x 1, 1 x 2, 2 x 2, 2 x 3, 2 x 4 and 3 x 3 columns by
// rows, turned on a page wider than tall; 0 (custom) the given columns and
// rows (at least 1 each). A choice between the fixed ones takes the next one
// up; one above 9 takes 9.
ChartPageGeometry ComputeChartPageGeometry(const platform::ui::PrinterCaps& caps,
                                           int32_t lineHeight, bool title, int32_t perPage,
                                           int32_t columns, int32_t rows);

// The hidden frame whose workspace's views a chart printing run charts and
// prints; it goes with its windows.
class AutoPrintSheet {
public:
    virtual ~AutoPrintSheet() = default;
    // Every view takes the current symbol.
    virtual void ApplySymbol() = 0;
    // Whether a view still waits for its data.
    virtual bool HasPendingWork() const = 0;
    // The views laid out for print, and the extent they cover.
    virtual platform::ui::Point PrepareForPrint() = 0;
    // Every view into the context at its place in the extent.
    virtual void Draw(platform::ui::DeviceContext& dc) = 0;
};

struct ChartPageContext {
    std::unique_ptr<platform::ui::PrintTarget> printer;
    // The printer leaves copies to the caller: each copy is a whole pass
    // over the symbols (collated), numbered from the starting page again.
    int32_t copies = 1;
    int32_t copiesLeft = 1;
    int32_t startingPage = 1;
    ChartPageGeometry page;
    // Charts placed on the open page; 0 when no page is open.
    int32_t onPage = 0;
    // The print frame's cell: its children's extent.
    int32_t cellWidth = 1;
    int32_t cellHeight = 1;
    platform::ui::LogFont footerFont;
    int32_t lineHeight = 0;
    bool title = false;
    bool pageNumbers = false;
    int32_t nextPage = 1;
    std::string titleText;
    std::unique_ptr<AutoPrintSheet> frame;
    // Pages printed, for the status bar and tests.
    int32_t pagesPrinted = 0;
};

struct BatchContext {
    std::vector<std::string> names;
    size_t next = 0;
    std::unique_ptr<platform::ui::PrintTarget> printer;
    int32_t copies = 1;
    bool collate = false;
    bool pageNumbers = true;
    int32_t page = 1;
    bool restart = false;
    int32_t startingPage = 1;
    // The hidden report window that loads each report.
    std::unique_ptr<CPanelReport> report;
    // Whether the step's report is being waited for (a missing one is not).
    bool loading = false;
};

// One run: its kind and its context, the time its current step began.
struct AutoRunState {
    AutoRunState();
    ~AutoRunState();
    AutoRunState(AutoRunState&&) noexcept;
    AutoRunState& operator=(AutoRunState&&) noexcept;

    int32_t kind = kRunNone;
    std::unique_ptr<AutoSymbolList> symbols;
    std::unique_ptr<ChartPageContext> page;
    std::unique_ptr<BatchContext> batch;
    uint64_t stepStarted = 0;
    // The symbol or report the current step waits for.
    std::string stepName;
};
