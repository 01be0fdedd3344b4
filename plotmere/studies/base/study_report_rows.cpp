/*
 * Fills a study's row in the report table from one output, read at the reported bar and at a
 * comparison bar.
 */
#include "plotmere/studies/base/study_report_rows.h"

#include <climits>

#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/core/series/series_view.h"
#include "plotmere/studies/base/study.h"

bool ReportsBar(const CStudy& study, const CSeriesView& output, int32_t bar) {
    return study.report && bar >= 0 && bar < output.GetCount();
}

double ComparisonValue(const CSeriesView& output, int32_t secondBar) {
    if (secondBar < 0 || secondBar == INT_MAX || secondBar >= output.GetCount()) return kNoValue;
    return output.GetValue(secondBar);
}

void SetReportRow(CReportTable& table, std::string_view name, int32_t format,
                  const CSeriesView& output, int32_t bar, int32_t secondBar,
                  platform::ui::COLORREF color) {
    // bar is read as given, so it must already lie within the output, which is what ReportsBar
    // tests. secondBar may be out of range and then yields kNoValue.
    table.SetRow(name, format, output.GetValue(bar), ComparisonValue(output, secondBar), color,
                 color);
}
