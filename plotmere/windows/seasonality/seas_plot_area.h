#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"

// Where the seasonality window plots: the client area less the legend width
// at left and right and less three text lines (one above the plot, the month
// names and one spare line below it). Values 0-100 run bottom to top, the
// row's slots left to right.
class SeasPlotArea {
public:
    SeasPlotArea(const platform::ui::Rect& client, int32_t legendWidth, int32_t textHeight,
                 int32_t rowLength);

    int32_t Left() const { return m_left; }
    int32_t Right() const { return m_right; }
    int32_t Top() const { return ValueToY(100.0); }
    int32_t Bottom() const { return ValueToY(0.0); }
    int32_t TextHeight() const { return m_textHeight; }

    // top + text height + (100 - v) x plot height / 100, rounded.
    int32_t ValueToY(double value) const;
    // left + s x (plot width / row length), in floating point so a plot
    // narrower than the row still spreads its slots; the left edge for an
    // empty row.
    int32_t SlotToX(double slot) const;

private:
    int32_t m_left;
    int32_t m_right;
    int32_t m_top;
    int32_t m_textHeight;
    int32_t m_height;
    int32_t m_rowLength;
};
