#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/print/print_target.h"

inline constexpr const char* kPrintDocumentName = "Quenlor Plotmere";

// Where printing draws on a sheet: half an inch of margin on every side, in
// device pixels from the printable area's corner.
struct PrintPageBox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t width = 0;
    int32_t height = 0;
};

PrintPageBox PrintPageBoxOf(const platform::ui::PrintTarget& printer);

// One page for each copy, inside a document the caller started. Each page
// starts in MM_TEXT with the application's font at 8 points on the printer,
// black transparent text, and the footer notice at the bottom-left of the
// page box; the box given to drawPage has lost the footer's line. Stops when
// the printer refuses a page, and then answers false.
using DrawPrintPage = std::function<void(platform::ui::DeviceContext& dc, const PrintPageBox& box,
                                         int32_t lineHeight)>;
bool PrintFooterPages(platform::ui::PrintTarget& printer, int32_t copies,
                      const DrawPrintPage& drawPage);
