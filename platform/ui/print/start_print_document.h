#pragma once

#include <string>

#include "platform/ui/print/print_target.h"

namespace platform::ui {

// Starts the printer's document. When it can't start (no printer, a file
// that can't be written) the user is told why in a message box through the
// dialog service, and the answer is false: nothing was printed.
bool StartPrintDocument(PrintTarget& printer, const std::string& documentName);

}  // namespace platform::ui
