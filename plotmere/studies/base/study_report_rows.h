#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/gdi/color_ref.h"

class CReportTable;
class CSeriesView;
class CStudy;

// The rows a study adds to the chart's data window: the value at the
// reported bar and at the comparison bar (the anchor), for the change
// columns.

// Whether the study reports the bar: its report flag is on and the bar is one
// of the output's values.
bool ReportsBar(const CStudy& study, const CSeriesView& output, int32_t bar);
// The output's value at the comparison bar; no value when that bar is
// negative, INT_MAX (no anchor) or past the output's end.
double ComparisonValue(const CSeriesView& output, int32_t secondBar);
// One row: the name, the value format, the value at bar, the comparison value
// at secondBar and the colour as text and background.
void SetReportRow(CReportTable& table, std::string_view name, int32_t format,
                  const CSeriesView& output, int32_t bar, int32_t secondBar,
                  platform::ui::COLORREF color);
