/*
 * Turns the chart record into rows of text and colour, without drawing or keeping anything between
 * calls. It first settles whether the anchor comparison applies, since that fixes the number of
 * columns and what each one means, then adds the date row, the time row for intraday charts and
 * the report rows. Equal chart data gives an equal table, which lets measuring and painting build
 * it separately.
 */
#include "plotmere/charts/data_window/data_window_table.h"

#include <cstdio>

#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/format/date_text.h"
#include "plotmere/core/format/value_format.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kPercentFormat = 102;
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;

using Row = std::array<DataWindowCell, DataWindowTable::kMaxColumns>;

std::string DateText(int32_t time) {
    std::string text;
    FormatDateMDY(text, time);
    return text;
}

std::string TimeText(int32_t time) {
    std::string text;
    FormatTimeHM(text, time);
    return text;
}

std::string ValueText(double value, int32_t format) {
    std::string text;
    FormatValue(text, value, format);
    return text;
}

// "14 Days": the whole units from one time to the other; empty when either
// is no time.
std::string Distance(int32_t from, int32_t to, int32_t unit, const char* name) {
    // Past this check both times are 0 or more, so the subtraction cannot overflow. The sign is
    // kept and the fraction dropped: a crosshair 90000 seconds before the anchor gives "-1 Days".
    if (from < 0 || to < 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d %s", (to - from) / unit, name);
    return text;
}

std::string BarDistance(int32_t from, int32_t to) {
    char text[32];
    // Widened before subtracting, because bar numbers are not checked here and their difference
    // might not fit 32 bits.
    std::snprintf(text, sizeof text, "%lld Bars", static_cast<long long>(to) - from);
    return text;
}

// The comparison shows only while the anchor is on and the time scale has a bar for it.
bool ComparesWithAnchor(const CChartData& chart) {
    // The null test has to come before the time scale is read.
    return chart.anchor != 0 && chart.timeScale != nullptr &&
           chart.timeScale->anchorBar != CTimeScale::kNoBar;
}

ui::COLORREF DifferenceColor(const ThemeColors& colors, double change) {
    // Caught before the sign tests, so the marker for a missing value cannot pick a colour.
    if (IsNoValue(change)) return colors[DataWindowTable::kText];
    if (change > 0) return colors[DataWindowTable::kPositive];
    if (change < 0) return colors[DataWindowTable::kNegative];
    return colors[DataWindowTable::kText];
}

}  // namespace

DataWindowTable MakeDataWindowTable(const CChartData& chart) {
    const CReportTable& report = chart.reportTable;
    const ThemeColors& colors = chart.colors;
    const ui::COLORREF text = colors[DataWindowTable::kText];
    const bool anchored = ComparesWithAnchor(chart);
    const bool times = chart.intradayMark != 0;
    const int32_t now = report.date;
    // A true anchored guarantees a time scale. Without the comparison -1 stands for no time, and
    // the rows built then do not use it.
    const int32_t then = anchored ? chart.timeScale->BarTime(report.anchorBar) : -1;

    DataWindowTable table;
    table.columns = anchored ? DataWindowTable::kMaxColumns : 2;
    if (anchored) {
        table.rows.push_back({{{"Date", text},
                               {DateText(then), text},
                               {DateText(now), text},
                               {Distance(then, now, kSecondsPerDay, "Days"), text},
                               {BarDistance(report.anchorBar, report.crosshairBar), text}}});
        if (times) {
            // Both distances cover the whole span, not hours plus leftover minutes: 11100 seconds
            // give "3 Hours" and "185 Mins".
            table.rows.push_back({{{"Time", text},
                                   {TimeText(then), text},
                                   {TimeText(now), text},
                                   {Distance(then, now, kSecondsPerHour, "Hours"), text},
                                   {Distance(then, now, kSecondsPerMinute, "Mins"), text}}});
        }
    } else {
        // The three cells not named stay empty, and columns = 2 keeps readers of the table from
        // reaching them.
        table.rows.push_back({{{"Date", text}, {DateText(now), text}}});
        if (times) table.rows.push_back({{{"Time", text}, {TimeText(now), text}}});
    }

    // Rows beyond the cursor may remain from a longer earlier pass and are left out.
    table.reportRows = report.GetCursor();
    for (int32_t i = 0; i < table.reportRows; ++i) {
        const CReportTable::Row& r = report.GetRow(i);
        if (!anchored) {
            table.rows.push_back({{{r.name, text}, {ValueText(r.value, r.format), r.valueColor}}});
            continue;
        }
        // The change alone picks the colour for both cells, so they agree even where the percent
        // has another sign.
        const ui::COLORREF difference = DifferenceColor(colors, r.change);
        table.rows.push_back({{{r.name, text},
                               {ValueText(r.prior, r.format), r.priorColor},
                               {ValueText(r.value, r.format), r.valueColor},
                               {ValueText(r.change, r.format), difference},
                               {ValueText(r.percent, kPercentFormat), difference}}});
    }
    return table;
}
