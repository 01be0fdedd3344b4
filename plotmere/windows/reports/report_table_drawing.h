#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/gdi/device_context.h"

class CListModel;

// How the report windows draw a list's titles and rows, on screen and on
// paper alike; only the geometry differs.

// One column as drawn: its index in the model and its edges.
struct ReportColumnSpan {
    size_t column = 0;
    int32_t left = 0;
    int32_t right = 0;
};

// Where text goes in a row: the row's height, the text's distance from the
// row's top and from the cell's edge.
struct ReportRowMetrics {
    int32_t height = 1;
    int32_t textOffset = 0;
    int32_t indent = 0;
};

// The background of a data row: odd rows grey, even rows white.
platform::ui::COLORREF ReportRowBack(size_t row);

// The column titles in white on black, word-wrapped and centred, at the
// bottom of the band top .. bottom.
void DrawReportTitles(platform::ui::DeviceContext& dc, const CListModel& model,
                      const std::vector<ReportColumnSpan>& columns, int32_t top, int32_t bottom,
                      int32_t indent);

// The row at `top` across the columns up to `right`: a data row on `back`
// with its cells in black (or their condition colours), numbers right-aligned;
// a break row in white on dark grey, each text running on over the cells
// after it that are empty or begin with '\'.
void DrawReportRow(platform::ui::DeviceContext& dc, const CListModel& model, size_t row,
                   const std::vector<ReportColumnSpan>& columns, int32_t top, int32_t right,
                   const ReportRowMetrics& metrics, platform::ui::COLORREF back);
