/*
 * Fills the table row by row from a cursor and works out each row's change and percentage.
 */
#include "plotmere/core/chart_data/report_table.h"

#include <cmath>

#include "plotmere/core/series/no_value.h"

int32_t CReportTable::SetRow(std::string_view name, int32_t format, double value, double prior,
                             ColorRef valueColor, ColorRef priorColor) {
    if (cursor_ < 0) cursor_ = 0;
    while (static_cast<size_t>(cursor_) >= rows_.size()) rows_.emplace_back();
    Row& row = rows_[static_cast<size_t>(cursor_)];
    row.name = name.substr(0, Row::kNameLength);
    row.value = value;
    row.prior = prior;
    row.format = format;
    row.valueColor = valueColor;
    row.priorColor = priorColor;
    if (format == kTextResource || IsNoValue(value) || IsNoValue(prior)) {
        row.change = kNoValue;
        row.percent = kNoValue;
    } else {
        row.change = value - prior;
        // Dividing by the size of prior keeps the sign of the change: from -50 to -40 gives +10
        // and +20 percent. A zero prior gives 0.
        row.percent = prior == 0 ? 0 : row.change / std::fabs(prior) * 100;
    }
    return ++cursor_;
}
