/*
 * Checks three helpers over a ten-bar chart: one decides whether a study can report a bar, one
 * reads a comparison value, and one writes both values into a report table row. The row test
 * relies on the missing comparison value that the test before it covers.
 */
#include <gtest/gtest.h>

#include <climits>

#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

class ReportRows : public StudyTest {
protected:
    // Runs after the member initialisers below, so the close reference and the study are in place
    // before the ten bars are loaded.
    void SetUp() override {
        TickDriver driver(chart, MakeSyntheticBars(10, 3), 1);
        driver.Load(10);
    }
    const CSeries& close = *chart.Root().GetOutput(3);
    PassThroughStudy& study = chart.Add<PassThroughStudy>(0, &chart.Root());
};

TEST_F(ReportRows, AStudyReportsOnlyBarsItHasWithTheFlagOn) {
    EXPECT_TRUE(ReportsBar(study, close, 0));
    EXPECT_TRUE(ReportsBar(study, close, 9));
    EXPECT_FALSE(ReportsBar(study, close, 10));
    EXPECT_FALSE(ReportsBar(study, close, -1));
    study.report = 0;
    EXPECT_FALSE(ReportsBar(study, close, 5));
}

TEST_F(ReportRows, TheComparisonValueIsMissingWithoutAComparisonBar) {
    // Ten bars are numbered 0 to 9, so 10 is the first index past the end.
    for (const int32_t bar : {-1, INT_MAX, 10, 11}) {
        EXPECT_TRUE(IsNoValue(ComparisonValue(close, bar))) << bar;
    }
    EXPECT_EQ(ComparisonValue(close, 9), close.GetValue(9));
    EXPECT_EQ(ComparisonValue(close, 0), close.GetValue(0));
}

TEST_F(ReportRows, ARowCarriesNameFormatBothValuesAndTheColourTwice) {
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    SetReportRow(table, "Close", 4, close, 8, 2, 0x123456);
    SetReportRow(table, "Again", 2, close, 8, INT_MAX, 0xFF);
    ASSERT_EQ(table.GetRowCount(), 2);
    const CReportTable::Row& row = table.GetRow(0);
    EXPECT_EQ(row.name, "Close");
    EXPECT_EQ(row.format, 4);
    EXPECT_EQ(row.value, close.GetValue(8));
    EXPECT_EQ(row.prior, close.GetValue(2));
    EXPECT_EQ(row.valueColor, 0x123456u);
    EXPECT_EQ(row.priorColor, 0x123456u);
    EXPECT_TRUE(IsNoValue(table.GetRow(1).prior));
}

}  // namespace
