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

// The entry every print dialog offers, beside the system's printers, that
// prints to a PDF file: a machine without a printer can still print.
inline constexpr const char* kPrintToPdfName = "Print to File (PDF)";
// The file that entry proposes until the user chose one, in the user data
// folder.
inline constexpr const char* kDefaultPdfFileName = "Plotmere.pdf";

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
// default runs the toolkit's dialog through the dialog service (so it
// cancels at once headless). It offers printing to a PDF file whatever the
// flags say, and chooses it when the system has no printer; the file
// proposed is the last one chosen, else kDefaultPdfFileName in the user data
// folder.
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    virtual PrintJob DoPrintDialog(uint32_t flags);

    // What a print dialog of the program's own (one with controls of its
    // own beside the printer's) offers and opens. The printers by name, then
    // kPrintToPdfName; and the one the application prints on (kPrintToPdfName
    // while it prints to a file, empty when there is none).
    virtual std::vector<std::string> PrinterNames();
    virtual std::string CurrentPrinterName();
    // Makes the named printer the application's and opens it for a job of
    // `copies` (at least 1) copies; no printer in the job for a name the
    // system doesn't know. kPrintToPdfName asks for the file through the
    // dialog service's save dialog first; no printer when that is cancelled.
    virtual PrintJob OpenPrinter(const std::string& name, int32_t copies, bool collate);
};

PrintDialogService& GetPrintDialogService();
// Not owned; null restores the default.
void SetPrintDialogService(PrintDialogService* service);

}  // namespace platform::ui
