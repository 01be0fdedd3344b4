#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/status_bar.h"

// The main frame's status bar: fourteen parts, left to right the connection
// text, five tickers (name, value), the request count and the own server's
// and the data feed's icons.
inline constexpr int32_t kStatusPartCount = 14;
inline constexpr int32_t kPartConnection = 0;
inline constexpr int32_t kPartRequests = 11;
inline constexpr int32_t kPartServerIcon = 12;
inline constexpr int32_t kPartFeedIcon = 13;
inline constexpr int32_t kTickerCount = 5;

// Ticker i (0..4) shows its symbol in part 1 + 2i and its value in 2 + 2i.
constexpr int32_t TickerNamePart(int32_t ticker) {
    return 1 + 2 * ticker;
}
constexpr int32_t TickerValuePart(int32_t ticker) {
    return 2 + 2 * ticker;
}
// The ticker a part belongs to; -1 for the other parts.
constexpr int32_t TickerOfPart(int32_t part) {
    return part >= 1 && part <= 2 * kTickerCount ? (part - 1) / 2 : -1;
}

// The widest value a ticker part is made for.
inline constexpr char kWidestTickerValue[] = "$99999.99 (+999.99)";

// What measuring finds: each part's content width (part 0 takes what is
// left), the icons' size and the bar's height.
struct StatusMeasure {
    std::array<int32_t, kStatusPartCount> widths{};
    int32_t iconSize = 16;
    int32_t barHeight = 0;
};

// Measures in the bar's font: text height = tmHeight - tmInternalLeading;
// icon size = max(text height - 1, 16); the request part 10 average
// characters; a value part the widest value + 16 for its icon; a name part its
// symbol; the bar's height its horizontal border + 2 borders + the icon size.
StatusMeasure MeasureStatusParts(const platform::ui::LogFont& font,
                                 const std::array<std::string, kTickerCount>& symbols);

// The parts' right edges for a bar `width` wide: unless the frame is
// maximised the size grip's room (a scroll bar and two borders) is left at
// the right; from there leftwards each part takes its width, twice the
// vertical border and the gap between parts. Part 0 reaches from the left to
// its right edge.
std::array<int32_t, kStatusPartCount> StatusRightEdges(
    const StatusMeasure& measure, const platform::ui::StatusBar::Borders& borders, int32_t width,
    bool maximised);
