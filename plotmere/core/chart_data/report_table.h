#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/format/colors.h"

// The rows of a chart's data window: one value per row for the bar under the
// crosshair, with its change from the value at the anchor bar. Each report
// pass rewrites rows from the top; rows beyond the pass stay as they were.
class CReportTable {
public:
    struct Row {
        static constexpr size_t kNameLength = 63;
        std::string name;
        double value = 0;
        double prior = 0;
        double change = 0;
        double percent = 0;
        // The value-formatting code; kTextResource: value names a text resource.
        int32_t format = 0;
        ColorRef valueColor = 0;
        ColorRef priorColor = 0;
    };
    static constexpr int32_t kTextResource = 1000;

    // Set by the chart window before a pass.
    int32_t barMark = 0;
    int32_t date = 0;  // time value of the reported bar
    int32_t crosshairBar = 0;
    int32_t anchorBar = 0;

    // Writes the row at the cursor (names cut to 63 characters) and returns
    // the number of rows written in this pass.
    int32_t SetRow(std::string_view name, int32_t format, double value, double prior,
                   ColorRef valueColor, ColorRef priorColor);
    int32_t GetCursor() const { return cursor_; }
    // A new pass starts from the first row.
    void Rewind() { cursor_ = 0; }
    int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
    const Row& GetRow(int32_t i) const { return rows_.at(static_cast<size_t>(i)); }

private:
    std::vector<Row> rows_;
    int32_t cursor_ = 0;
};
