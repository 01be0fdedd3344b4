#include "plotmere/studies/testing/expect_report_rows.h"

#include <gtest/gtest.h>

#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/core/series/series.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace study_kit {

void ExpectReportRows(FakeChart& chart, std::initializer_list<CStudy*> studies, int32_t bar,
                      int32_t prior, const std::vector<ExpectedRow>& rows) {
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    for (CStudy* study : studies) study->AddReportRows(bar, prior, chart.Data());
    ASSERT_EQ(table.GetCursor(), static_cast<int32_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const ExpectedRow& expected = rows[r];
        SCOPED_TRACE("row " + std::to_string(r) + " " + expected.name);
        const CReportTable::Row& row = table.GetRow(static_cast<int32_t>(r));
        EXPECT_EQ(row.name, expected.name);
        EXPECT_EQ(row.format, expected.format);
        EXPECT_EQ(row.value, expected.output.GetValue(bar));
        EXPECT_EQ(row.prior, expected.output.GetValue(prior));
        if (expected.color) {
            EXPECT_EQ(row.valueColor, *expected.color);
        }
    }
}

}  // namespace study_kit
