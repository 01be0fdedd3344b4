/*
 * Lays out the sheet and runs the page loop shared by printed windows. The footer goes down before
 * the caller's drawPage runs, so a mapping set there can't scale or move it.
 */
#include "plotmere/charts/view/print_pages.h"

#include <string>

#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/format/footer_notice.h"

using namespace platform::ui;

PrintPageBox PrintPageBoxOf(const PrintTarget& printer) {
    // At 600 dots an inch, a physical offset of 100 and a sheet 5100 wide, x0 is 300 - 100 = 200
    // and the width 5100 - 600 = 4500.
    const int32_t px = printer.GetDeviceCaps(kLogPixelsX);
    const int32_t py = printer.GetDeviceCaps(kLogPixelsY);
    return {px / 2 - printer.GetDeviceCaps(kPhysicalOffsetX),
            py / 2 - printer.GetDeviceCaps(kPhysicalOffsetY),
            printer.GetDeviceCaps(kPhysicalWidth) - px,
            printer.GetDeviceCaps(kPhysicalHeight) - py};
}

bool PrintFooterPages(PrintTarget& printer, int32_t copies, const DrawPrintPage& drawPage) {
    PrintPageBox box = PrintPageBoxOf(printer);
    LogFont font =
        GetViewServices().applicationFont ? GetViewServices().applicationFont() : LogFont{};
    // Negative, so the size is that of the characters and not of their cell: at 600 dots an inch,
    // 8 points give -67.
    font.height = MulDiv(-8, printer.GetDeviceCaps(kLogPixelsY), 72);
    std::string footer;
    FormatFooterNotice(footer);
    int32_t lineHeight = -1;
    for (int32_t copy = 0; copy < copies; ++copy) {
        // A page the printer refuses ends the job instead of drawing nowhere.
        if (printer.StartPage() <= 0) return false;
        DeviceContext& dc = printer.Dc();
        // Set again for each page, because drawPage may leave another mapping or font behind.
        dc.SetMapMode(kMmText);
        dc.SelectFont(font);
        // Measured on the first page, once the font is selected; taking the line off for every
        // copy would shrink the box page by page.
        if (lineHeight < 0) {
            lineHeight = dc.GetTextMetrics().height;
            box.height -= lineHeight;
        }
        dc.SetTextColor(0);
        dc.SetBkMode(kTransparent);
        dc.SetTextAlign(kTaLeft | kTaTop);
        dc.TextOut(box.x0, box.y0 + box.height, footer);
        drawPage(dc, box, lineHeight);
        if (printer.EndPage() <= 0) return false;
    }
    return true;
}
