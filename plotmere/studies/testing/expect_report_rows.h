#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gdi/color_ref.h"

class CSeries;
class CStudy;

namespace study_kit {

class FakeChart;

// A row as a study should add it to the chart's report (the data window):
// its name, its value format, the output whose values it shows, and its
// value colour where the test pins it.
struct ExpectedRow {
    std::string name;
    int32_t format;
    const CSeries& output;
    std::optional<platform::ui::COLORREF> color = std::nullopt;
};

// The studies, asked in order for their rows at `bar` with `prior` as the
// comparison bar, fill the chart's emptied report table with exactly `rows`:
// each row has its name, format and colour, and the output's values at the
// two bars as its value and prior value.
void ExpectReportRows(FakeChart& chart, std::initializer_list<CStudy*> studies, int32_t bar,
                      int32_t prior, const std::vector<ExpectedRow>& rows);

}  // namespace study_kit
