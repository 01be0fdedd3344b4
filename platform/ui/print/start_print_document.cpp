/*
 * Starts a document and shows the target's own reason when that fails.
 */
#include "platform/ui/print/start_print_document.h"

#include "platform/ui/dialog_service.h"

namespace platform::ui {

bool StartPrintDocument(PrintTarget& printer, const std::string& documentName) {
    if (printer.StartDoc(documentName) > 0) return true;
    std::string why = printer.StartDocFailure();
    // Targets that don't override StartDocFailure, such as RecordingPrintTarget, give no reason.
    if (why.empty()) why = "Printing could not start: the printer refused the document.";
    GetDialogService().MessageBox(nullptr, why, "Print", kMbOk | kMbIconStop);
    return false;
}

}  // namespace platform::ui
