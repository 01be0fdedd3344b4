#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/gdi/color_ref.h"

class CChartData;

// One cell of the data window: its text and the colour it is drawn in.
struct DataWindowCell {
    std::string text;
    platform::ui::COLORREF color = 0;
    bool operator==(const DataWindowCell&) const = default;
};

// What the data window shows for the chart's last report pass, row by row:
// the date row, the time row on intraday charts, then one row per report
// row. Column 0 holds the labels ("Date", "Time", the row names). Without
// the anchor comparison column 1 holds the crosshair bar's date, time and
// values; with it columns 1 to 4 hold the anchor bar's, the crosshair bar's,
// the differences ("14 Days", "3 Hours", the changes) and the second
// distances and percents ("10 Bars", "185 Mins").
struct DataWindowTable {
    static constexpr int32_t kMaxColumns = 5;
    // Theme colours of the data window.
    static constexpr size_t kBackground = 16;
    static constexpr size_t kText = 17;
    static constexpr size_t kPositive = 18;
    static constexpr size_t kNegative = 19;

    // 2, or 5 with the anchor comparison.
    int32_t columns = 2;
    // The rows that came from the report table (the last ones).
    int32_t reportRows = 0;
    std::vector<std::array<DataWindowCell, kMaxColumns>> rows;
};

// The table of the chart record: the report table's crosshair bar and date
// and the rows written in its last pass (up to its cursor), compared with
// the anchor bar when the anchor flag is set and the chart's time scale has
// an anchor bar. Dates "MM/DD/YY" and times "HH:MM" of the bars (empty for a
// bar without a time); values by each row's format code, percents by 102.
// Distances divide whole seconds ("%d Days" by 86400, "%d Hours" by 3600,
// "%d Mins" by 60) and are empty when either bar has no time. Labels and
// distances take the text colour; a row's value its first colour, its anchor
// value its second, a change and its percent the positive colour above 0,
// the negative colour below 0, else the text colour.
DataWindowTable MakeDataWindowTable(const CChartData& chart);
