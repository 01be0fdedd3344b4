#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/print/print_target.h"

namespace platform::ui {

// Print dialog flags.
inline constexpr uint32_t kPdNoSelection = 0x00000004;
inline constexpr uint32_t kPdNoPageNums = 0x00000008;
inline constexpr uint32_t kPdUseDevModeCopiesAndCollate = 0x00040000;
inline constexpr uint32_t kPdHidePrintToFile = 0x00100000;

// The answer of a print dialog: the printer to draw on and how many copies
// the user asked for (the caller prints each copy itself). No printer means
// cancelled.
struct PrintJob {
    std::unique_ptr<PrintTarget> printer;
    int32_t copies = 1;
};

// The application's print dialog over its stored printer settings, as a
// service tests replace (printing to PDF or to a recording printer). The
// default shows the toolkit's dialog, or cancels at once headless.
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    virtual PrintJob DoPrintDialog(uint32_t flags);
};

PrintDialogService& GetPrintDialogService();
// Not owned; null restores the default.
void SetPrintDialogService(PrintDialogService* service);

}  // namespace platform::ui
