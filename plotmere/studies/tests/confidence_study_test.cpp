// Confidence: the squeeze array asked for once (and only when the chart's
// routing is free), its two lines once the reply fills it, the fixed range
// with its labels, the rows, no dialog and the empty record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/server_data/study_confidence.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

class ConfidenceStudy : public StudyTest {
protected:
    const SyntheticBars bars = MakeCompleteBars(80, 41);
    FakeServerServices server;

    CStudyConfidence& Add() {
        std::unique_ptr<CStudy> made = CreateStudy(CStudyConfidence::kCommand, &chart.Root(),
                                                   &chart.Data(), chart.NextStudyId());
        return static_cast<CStudyConfidence&>(chart.Insert(chart.AddPane(), std::move(made)));
    }

    // Fills the chart series' "SqzConf" as the server's reply does.
    void Fill(double first, double step) {
        CSeries* array = chart.Series()->GetArray(chart.Series()->FindArray("SqzConf"));
        ASSERT_NE(array, nullptr);
        for (int32_t i = 0; i < array->GetCount(); ++i) array->GetBuffer()[i] = first + step * i;
        array->GetBuffer()[array->GetCount() - 1] = kNoValue;
    }
};

// Asked once when the chart's series loads, not again on ticks; the array
// then exists, empty, and the lines appear once the reply has filled it.
TEST_F(ConfidenceStudy, AsksOnceAndDrawsWhenTheReplyFillsTheArray) {
    CStudyConfidence& conf = Add();
    chart.Load(bars, 60);
    ASSERT_EQ(server.squeezeRequests.size(), 1u);
    EXPECT_EQ(server.squeezeRequests[0], chart.Series());
    ASSERT_NE(conf.SqueezeArray(), nullptr);
    chart.AppendBar(bars, 60);
    chart.SetLastBar(100, 101, 99, 100, 5000);
    EXPECT_EQ(server.squeezeRequests.size(), 1u);

    chart.Data().barThickness = 3;
    DrawingRig rig(chart);
    const size_t emptyLines =
        CallsOf(rig.Draw(conf), "LineTo").size() + CallsOf(rig.Draw(conf), "Polyline").size();
    EXPECT_EQ(emptyLines, 0u);
    Fill(20.0, 0.5);
    const std::vector<std::string> log = rig.Draw(conf);
    EXPECT_GT(CallsOf(log, "LineTo").size() + CallsOf(log, "Polyline").size(), 0u);
    EXPECT_EQ(conf.buy.m_penWidth, 3);
    EXPECT_EQ(conf.sell.m_penWidth, 3);
}

// A symbol the server has no squeeze data for is asked once too, however
// often it calculates.
TEST_F(ConfidenceStudy, AnUncachedSeriesIsAskedOnce) {
    server.cached = false;
    CStudyConfidence& conf = Add();
    chart.Load(bars, 60);
    for (int i = 0; i < 3; ++i) conf.Calculate();
    EXPECT_EQ(server.squeezeRequests.size(), 1u);
    EXPECT_EQ(conf.SqueezeArray(), nullptr);
    DrawingRig rig(chart);
    EXPECT_TRUE(rig.Draw(conf).empty());
}

// While the chart keeps its series locked (routing held) the request waits
// for the hold's end: the services take the cache's lock, which comes before
// a series' lock.
TEST_F(ConfidenceStudy, TheRequestWaitsForTheRoutingHold) {
    chart.Load(bars, 60);
    CStudyConfidence& conf = Add();
    chart.Data().subscriber.HoldRouting();
    conf.Calculate();
    EXPECT_TRUE(server.squeezeRequests.empty());
    chart.Data().subscriber.ResumeRouting();
    ASSERT_EQ(server.squeezeRequests.size(), 1u);
    EXPECT_NE(conf.SqueezeArray(), nullptr);
}

// 0 to 100 whatever the values; the last valid visible value labelled with
// its complement; "Buy" and "Sell" rows in format 100, missing staying
// missing.
TEST_F(ConfidenceStudy, RangeLabelsAndRows) {
    CStudyConfidence& conf = Add();
    chart.Load(bars, 60);
    Fill(30.0, 1.0);  // bar 59 missing
    conf.ComputeValueRange(10, 70);
    EXPECT_EQ(conf.rangeMax, 100.0);
    EXPECT_EQ(conf.rangeMin, 0.0);
    ASSERT_EQ(conf.valueScale.labelsInUse - 1, 2);
    EXPECT_EQ(conf.valueScale.Label(1).value, 88.0);
    EXPECT_EQ(conf.valueScale.Label(2).value, 12.0);

    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    conf.AddReportRows(10, 59, chart.Data());
    ASSERT_EQ(table.GetCursor(), 2);
    EXPECT_EQ(table.GetRow(0).name, "Buy");
    EXPECT_EQ(table.GetRow(0).format, 100);
    EXPECT_EQ(table.GetRow(0).value, 40.0);
    EXPECT_TRUE(IsNoValue(table.GetRow(0).prior));
    EXPECT_EQ(table.GetRow(0).valueColor, 0x008000u);
    EXPECT_EQ(table.GetRow(1).name, "Sell");
    EXPECT_EQ(table.GetRow(1).value, 60.0);
    EXPECT_TRUE(IsNoValue(table.GetRow(1).prior));
    EXPECT_EQ(table.GetRow(1).valueColor, 0x0000FFu);
    table.Rewind();
    conf.AddReportRows(75, 10, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
}

TEST_F(ConfidenceStudy, NoDialogAndAnEmptyRecord) {
    CStudyConfidence& conf = Add();
    EXPECT_EQ(TitleOf(conf), "CONF");
    EXPECT_EQ(conf.GetValueFormat(), 2);
    EXPECT_EQ(chart.EditProperties(conf), 100);
    EXPECT_EQ(SavedBytes([&](CTaggedFile& f) { conf.Save(f); }), TaggedBytes().Begin().End().Get());
    CStudyConfidence loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, conf, loaded);
}

}  // namespace
