#pragma once

#include <QPrinter>

namespace platform::ui {

// The application's printer settings, which the print dialog starts from and
// keeps, and which the program stores between runs (printer_settings.h).
QPrinter& ApplicationPrinter();
// A printer counts as chosen once the print dialog was accepted or settings
// were selected; until then there is nothing to store.
void MarkApplicationPrinterChosen();
bool IsApplicationPrinterChosen();

}  // namespace platform::ui
