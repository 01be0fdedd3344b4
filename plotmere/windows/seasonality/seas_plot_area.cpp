/*
 * Scales values and slots linearly to pixels, rounded to the nearest one. With top 0, a client
 * height of 300 and text 20 high, the plot is 240 high and the value 50 lands at 20 + 120 = 140.
 */
#include "plotmere/windows/seasonality/seas_plot_area.h"

#include <cmath>

SeasPlotArea::SeasPlotArea(const platform::ui::Rect& client, int32_t legendWidth,
                           int32_t textHeight, int32_t rowLength)
    : m_left(client.left + legendWidth),
      m_right(client.right - legendWidth),
      m_top(client.top),
      m_textHeight(textHeight),
      m_height(client.Height() - 3 * textHeight),
      m_rowLength(rowLength) {}

int32_t SeasPlotArea::ValueToY(double value) const {
    return m_top + m_textHeight +
           static_cast<int32_t>(std::lround((100.0 - value) * m_height * 0.01));
}

int32_t SeasPlotArea::SlotToX(double slot) const {
    if (m_rowLength <= 0) return m_left;
    const double width = static_cast<double>(m_right - m_left) / m_rowLength;
    return m_left + static_cast<int32_t>(std::lround(slot * width));
}
