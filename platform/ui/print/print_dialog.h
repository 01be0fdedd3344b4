#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/print/print_target.h"

namespace platform::ui {

// Print dialog flags.
inline constexpr uint32_t kPdNoSelection = 0x00000004;
inline constexpr uint32_t kPdNoPageNums = 0x00000008;
inline constexpr uint32_t kPdUseDevModeCopiesAndCollate = 0x00040000;
inline constexpr uint32_t kPdHidePrintToFile = 0x00100000;

// The answer of a print dialog: the printer to draw on, how many copies the
// user asked for and whether they are collated (the caller prints each copy
// itself). No printer means cancelled, or a printer that can't be found.
struct PrintJob {
    std::unique_ptr<PrintTarget> printer;
    int32_t copies = 1;
    bool collate = false;
};

// The application's print dialog over its stored printer settings, as a
// service tests replace (printing to PDF or to a recording printer). The
// default shows the toolkit's dialog, or cancels at once headless.
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    virtual PrintJob DoPrintDialog(uint32_t flags);

    // What a print dialog of the program's own (one with controls of its
    // own beside the printer's) offers and opens. The printers by name, and
    // the one the application prints on (empty when there is none).
    virtual std::vector<std::string> PrinterNames();
    virtual std::string CurrentPrinterName();
    // Makes the named printer the application's and opens it for a job of
    // `copies` (at least 1) copies; no printer in the job for a name the
    // system doesn't know.
    virtual PrintJob OpenPrinter(const std::string& name, int32_t copies, bool collate);
};

PrintDialogService& GetPrintDialogService();
// Not owned; null restores the default.
void SetPrintDialogService(PrintDialogService* service);

}  // namespace platform::ui
