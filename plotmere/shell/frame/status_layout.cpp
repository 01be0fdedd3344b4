/*
 * Sizes the status bar in two steps. MeasureStatusParts turns the font and ticker symbols into
 * content widths, and StatusRightEdges turns those into part edges for one bar width. A resize
 * needs only the second step, a new font or symbol both.
 */
#include "plotmere/shell/frame/status_layout.h"

#include <algorithm>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/system_metrics.h"

StatusMeasure MeasureStatusParts(const platform::ui::LogFont& font,
                                 const std::array<std::string, kTickerCount>& symbols) {
    using platform::ui::GetSystemMetrics;
    // Nothing is drawn; the one-pixel image only provides a context to select the font into.
    platform::ui::ImageContext screen(1, 1);
    screen.SelectFont(font);
    const platform::ui::TextMetrics metrics = screen.GetTextMetrics();
    StatusMeasure measure;
    const int32_t textHeight = metrics.height - metrics.internalLeading;
    measure.iconSize = std::max(textHeight - 1, 16);
    const int32_t valueWidth = screen.GetTextExtent(kWidestTickerValue).cx + 16;
    for (int32_t i = 0; i < kTickerCount; ++i) {
        measure.widths[TickerNamePart(i)] = screen.GetTextExtent(symbols[i]).cx;
        measure.widths[TickerValuePart(i)] = valueWidth;
    }
    measure.widths[kPartRequests] = 10 * metrics.aveCharWidth;
    measure.widths[kPartServerIcon] = measure.iconSize;
    measure.widths[kPartFeedIcon] = measure.iconSize;
    measure.barHeight = platform::ui::StatusBar::Borders{}.horizontal +
                        2 * GetSystemMetrics(platform::ui::kSmCyBorder) + measure.iconSize;
    return measure;
}

std::array<int32_t, kStatusPartCount> StatusRightEdges(
    const StatusMeasure& measure, const platform::ui::StatusBar::Borders& borders, int32_t width,
    bool maximised) {
    using platform::ui::GetSystemMetrics;
    if (!maximised) {
        width -= GetSystemMetrics(platform::ui::kSmCxVScroll) +
                 2 * GetSystemMetrics(platform::ui::kSmCxBorder);
    }
    std::array<int32_t, kStatusPartCount> edges{};
    // With width 800, maximised, a gap of 2, a vertical border of 1 and icons 16 wide, part 13
    // ends at 798 and part 12 at 798 - (16 + 2 + 2) = 778.
    int32_t x = width - borders.between;
    for (int32_t k = kStatusPartCount - 1; k >= 0; --k) {
        edges[k] = x;
        x -= measure.widths[k] + 2 * borders.vertical + borders.between;
    }
    return edges;
}
