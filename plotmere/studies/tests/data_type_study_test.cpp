// The data-type study: a catalogue record made into a study, the array it
// asks the server for and shows once filled, its title with group and
// sector names, its drawing, range, row, record and dialog.
#include <gtest/gtest.h>

#include <climits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_quenlor_study.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/quenlor/data_type_title.h"
#include "plotmere/studies/quenlor/study_quenlor.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_quenlor_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;
using Q = CDlgPropQuenlorStudy;

// The default flags of 3 lie inside the mask that script sources accept, while Beta passes
// kDataTypeHidden in their place. A null format leaves the study to take its title from the name.
DataTypeEntry Entry(const char* key, const char* name, const char* format, uint32_t flags = 3) {
    DataTypeEntry entry;
    entry.key = key;
    entry.name = name;
    entry.titleFormat = format;
    entry.flags = flags;
    return entry;
}

// Each test works on the base's chart and router plus this catalogue. A typical test adds a study,
// loads bars so that it calculates and adds its array to the series, then plays the server with
// Serve and compares what the study shows.
class DataTypeStudy : public StudyTest {
protected:
    DataTypeStudy() {
        DataTypeEntry shortRatio = Entry("ShortRatio", "Short Ratio", nullptr);
        shortRatio.displayName = "Short Ratio %";
        shortRatio.valueFormat = 4;
        shortRatio.displayType = 4;
        shortRatio.upperLevel = 30;
        // Paired settings get different values, such as 30 and 10 for the levels and mirrored
        // digits for the pen and marker colours, so a copy that mixes up the two of a pair shows.
        shortRatio.lowerLevel = 10;
        shortRatio.upperColor = 0x00AA00;
        shortRatio.lowerColor = 0x0000AA;
        shortRatio.penStyle = 2;
        shortRatio.penColor = 0x123456;
        shortRatio.penWidth = 2;
        shortRatio.markerType = 3;
        shortRatio.markerColor = 0x654321;
        shortRatio.markerSize = 5;
        shortRatio.useFixedScale = 1;
        shortRatio.fixedMax = 50;
        shortRatio.fixedMin = -5;
        shortRatio.invertScale = 1;
        shortRatio.defaultLevelSet = 2;
        // Tests pick records by position, so a new one belongs at the end: 0 is ShortRatio, 1
        // GroupAD, 2 MktAD, 3 SectorNH and 6 Beta. GroupAD and SectorNL have a market counterpart
        // under the same ending (MktAD, MktNL). SectorNH has none, and the tests for a series
        // without a sector depend on there being no MktNH.
        server.catalog = {shortRatio,
                          Entry("GroupAD", "Group AD", "%g AD 10 Day"),
                          Entry("MktAD", "Market AD", "Mkt AD 10 Day"),
                          Entry("SectorNH", "Sector New Highs", "%s New Highs"),
                          Entry("SectorNL", "Sector New Lows", "%s%s%n"),
                          Entry("MktNL", "Market New Lows", "Mkt New Lows"),
                          Entry("Beta", "Beta", "Beta", kDataTypeHidden)};
        // Titles use the last string, "Hardware", unless first names are asked for, which gives
        // "Technology Hardware". The numbers 5 and 2 are the ones the title cases set on the
        // series.
        server.groups[5] = {"GIDX_5", "Technology Hardware", "Hardware"};
        server.sectors[2] = {"SIDX_2", "Information Technology", "Technology"};
    }

    const DataTypeEntry& Catalog(size_t i) const { return server.catalog[i]; }
    // Each study gets a pane of its own and no input study. One added before the chart loads is
    // calculated by the load; tests that add one afterwards call Calculate themselves.
    CStudyQuenlor& AddStudy(FakeChart& c, const DataTypeEntry& entry) {
        auto& study = c.Add<CStudyQuenlor>(c.AddPane(), nullptr);
        study.FillFromDataType(entry);
        return study;
    }
    // What the server sends for the array: `scale` x bar, with gaps.
    static double Served(int32_t bar, double scale) {
        // Gaps fall on bars 3, 10, 17 and so on. Of the 60 bars the last, bar 59, is a gap too (59
        // % 7 is 3), while the bars the tests spot-check, such as 11, 20 and 44, hold values.
        return bar % 7 == 3 ? kNoValue : scale * bar;
    }
    // The server's reply: the named array of the chart's series filled and
    // the series reloaded.
    void Serve(FakeChart& c, const std::string& name, double scale) {
        CDataSeries& series = *c.Series();
        const int32_t array = series.FindArray(name);
        // The array exists only once a study has calculated and added it. A failed assert leaves
        // this helper alone, not the calling test, which then goes on with nothing served.
        ASSERT_GE(array, 0) << name;
        CSeries& values = *series.GetArray(array);
        const int32_t n = series.GetBarCount();
        for (int32_t i = 0; i < n; ++i) values.GetBuffer()[i] = Served(i, scale);
        // The values went straight into the buffer, which doesn't move the count, so the count is
        // set by hand before the array is marked valid.
        values.SetCount(n);
        series.SetArrayValid(array);
        {
            // The cache's lock covers the lookup and the notice only. The braces release it before
            // Pump runs, so nothing that Pump sets off runs under it.
            std::lock_guard guard(router.cache.GetLock());
            router.cache.FindBySeries(&series)->NotifyReloaded();
        }
        c.Pump();
    }

    FakeServerServices server;
    const SyntheticBars bars = MakeSyntheticBars(60, 5);
};

// The chart's data-type command: the study asks for its array through the
// chart's subscriber, shows nothing until the server fills it, then the
// values; a refill reaches the study and a study on it exactly as a chart
// loaded once with the refilled array.
TEST_F(DataTypeStudy, ShowsTheServedArrayAndFollowsARefill) {
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    auto& average = chart.Add<CStudyMA>(chart.PaneCount() - 1, &quenlor);
    chart.Load(bars, bars.Size());
    // The calculation during Load only adds the array to the series; the request to the server
    // goes out here, as one request with the one name.
    chart.Data().subscriber.RequestAddedArrays();
    ASSERT_EQ(router.fieldRequests.size(), 1u);
    EXPECT_EQ(router.fieldRequests[0].names, std::vector<std::string>{"ShortRatio"});
    // An array added but not yet filled must show as no values at all, not as a run of zeros.
    EXPECT_EQ(quenlor.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(TitleOf(quenlor), "Short Ratio");

    Serve(chart, "ShortRatio", 0.5);
    const CSeries& output = *quenlor.GetOutput(0);
    ASSERT_EQ(output.GetCount(), bars.Size());
    // Exact equality fits because the study passes the values on unchanged. The gaps count as
    // well: bar 3 must arrive as kNoValue and bar 4 as 2.0.
    for (int32_t i = 0; i < bars.Size(); ++i) EXPECT_EQ(output.GetValue(i), Served(i, 0.5)) << i;
    EXPECT_EQ(output.GetName(), "Quenlor");
    EXPECT_GT(average.GetOutput(0)->GetCount(), 0);

    // The refill changes every value but bar 0 and the gaps (bar 4 goes from 2 to 8), so anything
    // left over from the first fill, in the study or in the average, would differ from the fresh
    // chart.
    Serve(chart, "ShortRatio", 2.0);
    FakeChart fresh(router);
    CStudyQuenlor& once = AddStudy(fresh, Catalog(0));
    fresh.Add<CStudyMA>(fresh.PaneCount() - 1, &once);
    fresh.Load(bars, bars.Size());
    // Serve works here without RequestAddedArrays, since loading has already added the array that
    // it looks up.
    Serve(fresh, "ShortRatio", 2.0);
    ExpectSameOutputs(fresh, chart);
    // Calculating again takes the filled array without asking anew.
    const size_t asked = router.fieldRequests.size();
    // The array is valid by now, so this calculation must not queue it again; the flush after it
    // would turn any queued name into another request.
    quenlor.Calculate();
    chart.Data().subscriber.RequestAddedArrays();
    EXPECT_EQ(router.fieldRequests.size(), asked);
    ExpectSameOutputs(fresh, chart);
}

// A new bar whose value the server has put in the array reaches the study
// and a study on it as a fresh load would.
TEST_F(DataTypeStudy, ANewBarsValueFollows) {
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    chart.Add<CStudyMA>(chart.PaneCount() - 1, &quenlor);
    // Only 40 of the 60 bars are loaded, which leaves the rest to be appended one at a time.
    chart.Load(bars, 40);
    Serve(chart, "ShortRatio", 1.0);
    CDataSeries& series = *chart.Series();
    CSeries& values = *series.GetArray(series.FindArray("ShortRatio"));
    for (int32_t i = 40; i < 45; ++i) {
        // The write below goes past the current count into the raw buffer, which checks nothing,
        // so the room for bar i is asserted first.
        ASSERT_GT(values.GetCapacity(), i);
        values.GetBuffer()[i] = Served(i, 1.0);
        // The value and the count go in before the bar is appended, because the append is what
        // makes the study calculate; in the other order it would run without the new bar's value.
        values.SetCount(i + 1);
        chart.AppendBar(bars, i);
    }
    ASSERT_EQ(quenlor.GetOutput(0)->GetCount(), 45);
    EXPECT_EQ(quenlor.GetOutput(0)->GetValue(44), 44.0);

    FakeChart fresh(router);
    CStudyQuenlor& once = AddStudy(fresh, Catalog(0));
    fresh.Add<CStudyMA>(fresh.PaneCount() - 1, &once);
    // The comparison chart loads all 45 bars at once, so matching outputs show that five appends
    // end where one full calculation does.
    fresh.Load(bars, 45);
    Serve(fresh, "ShortRatio", 1.0);
    ExpectSameOutputs(fresh, chart);
}

// Each field of the record must reach its place in the study, and two go to the value scale: the
// format code, which the study also keeps itself, and the inversion. A second, sparse record shows
// the fallbacks.
TEST_F(DataTypeStudy, TakesWhatTheCatalogueRecordSays) {
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    EXPECT_EQ(quenlor.key, "ShortRatio");
    EXPECT_EQ(quenlor.titleFormat, "Short Ratio");  // no format: the name
    EXPECT_EQ(quenlor.displayText, "Short Ratio %");
    EXPECT_EQ(quenlor.valueFormat, 4);
    EXPECT_EQ(quenlor.valueScale.formatCode, 4);
    EXPECT_EQ(quenlor.displayType, 4);
    EXPECT_EQ(quenlor.upperLevel, 30);
    EXPECT_EQ(quenlor.lowerLevel, 10);
    EXPECT_EQ(quenlor.upperColor, 0x00AA00u);
    EXPECT_EQ(quenlor.lowerColor, 0x0000AAu);
    EXPECT_EQ(quenlor.style.m_penStyle, 2);
    EXPECT_EQ(quenlor.style.m_penColor, 0x123456u);
    EXPECT_EQ(quenlor.style.m_penWidth, 2);
    EXPECT_EQ(quenlor.style.m_markerType, 3);
    EXPECT_EQ(quenlor.style.m_markerColor, 0x654321u);
    EXPECT_EQ(quenlor.style.m_markerSize, 5);
    EXPECT_EQ(quenlor.useFixedScale, 1);
    EXPECT_EQ(quenlor.fixedMax, 50);
    EXPECT_EQ(quenlor.fixedMin, -5);
    EXPECT_EQ(quenlor.valueScale.inverted, 1);
    // The record's defaultLevelSet of 2 switches the conditional style on and fills the level set;
    // the plain record below doesn't name a set and stays at 0.
    EXPECT_EQ(quenlor.style.m_conditional, 1);
    EXPECT_GT(quenlor.style.m_levelSet.GetCount(), 0);
    CStudyQuenlor& plain = AddStudy(chart, Catalog(1));
    EXPECT_EQ(plain.titleFormat, "%g AD 10 Day");
    EXPECT_EQ(plain.displayText, "GroupAD");  // no display name: the key
    EXPECT_EQ(plain.style.m_conditional, 0);
    // The factory makes it without a menu entry of its own.
    std::unique_ptr<CStudy> made = CreateStudy(CStudyQuenlor::kCommand, nullptr, &chart.Data(), 9);
    ASSERT_NE(dynamic_cast<CStudyQuenlor*>(made.get()), nullptr);
    // Made with a null input, the study has no input study, which reads as -1; the 9 passed above
    // is its own id.
    EXPECT_EQ(made->GetInput().studyId, -1);
}

// Titles by format and series. Formats are never printf formats: a
// "%s%s%n" record shows its other marks as text.
TEST_F(DataTypeStudy, TitlesNameTheGroupOrSectorOrFallBackToTheMarket) {
    chart.Load(bars, bars.Size());
    CDataSeries& series = *chart.Series();
    // A group or sector of -1 means that the series has none. An empty expected value means no
    // title and no request. The member called override is an ordinary name, since C++ gives the
    // word a meaning only in certain declarations.
    struct Case {
        const char* key;
        const char* format;
        int32_t group;
        int32_t sector;
        int32_t kind;
        bool firstNames;
        bool override;
        std::optional<DataTypeTitle> expected;
    };
    const std::string symbol = series.GetSymbol();
    // Only the first mark is replaced: "%s%s%n" in sector 2 with first names gives "Information
    // Technology%s%n". A stock without a group turns %g into "Mkt" and the key GroupAD into MktAD.
    // A sector index without a group keeps the title passed in, "before", and its own key.
    // SectorNH without a sector would need a MktNH record, which isn't in the catalogue, so
    // nothing comes back. The override puts the symbol before the title.
    const Case cases[] = {
        {"GroupAD", "%g AD 10 Day", 5, 2, kKindStock, false, false,
         DataTypeTitle{"Hardware AD 10 Day", "GroupAD"}},
        {"GroupAD", "%g AD 10 Day", 5, 2, kKindStock, true, false,
         DataTypeTitle{"Technology Hardware AD 10 Day", "GroupAD"}},
        {"GroupAD", "%g AD 10 Day", -1, 2, kKindStock, false, false,
         DataTypeTitle{"Mkt AD 10 Day", "MktAD"}},
        {"GroupAD", "%g AD 10 Day", -1, 2, kKindSectorIndex, false, false,
         DataTypeTitle{"before", "GroupAD"}},
        {"SectorNH", "%s New Highs", 5, 2, kKindStock, false, false,
         DataTypeTitle{"Technology New Highs", "SectorNH"}},
        {"SectorNH", "%s New Highs", 5, -1, kKindStock, false, false, std::nullopt},
        {"SectorNL", "%s%s%n", 5, 2, kKindStock, true, false,
         DataTypeTitle{"Information Technology%s%n", "SectorNL"}},
        {"SectorNL", "%s%s%n", 5, -1, kKindStock, false, false, DataTypeTitle{"Mkt%s%n", "MktNL"}},
        {"SectorNL", "%n%d%x%%", 5, 2, kKindStock, false, false,
         DataTypeTitle{"%n%d%x%%", "SectorNL"}},
        {"ShortRatio", "Short Ratio", 5, 2, kKindStock, false, true,
         DataTypeTitle{symbol + " - Short Ratio", "ShortRatio"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.format) + " group " + std::to_string(test.group));
        // The cases share one series, so each sets all three properties; one left out would carry
        // over from the case before.
        series.SetGroupNumber(test.group);
        series.SetSectorNumber(test.sector);
        series.SetKind(test.kind);
        const std::optional<DataTypeTitle> made = MakeDataTypeTitle(
            test.key, test.format, series, test.override, test.firstNames, "before");
        ASSERT_EQ(made.has_value(), test.expected.has_value());
        // The assert above makes both sides empty here, and reading the expected title of an empty
        // optional would be undefined.
        if (!made) continue;
        EXPECT_EQ(made->title, test.expected->title);
        EXPECT_EQ(made->requestKey, test.expected->requestKey);
    }
}

// A stock without a group asks for the market's array, once; a series
// without a sector and no market record, or of another kind with a key that
// isn't the market's, asks for nothing.
TEST_F(DataTypeStudy, AsksForTheMarketOrNothing) {
    chart.Load(bars, bars.Size());
    CDataSeries& series = *chart.Series();
    series.SetGroupNumber(-1);
    series.SetSectorNumber(-1);
    CStudyQuenlor& group = AddStudy(chart, Catalog(1));
    group.Calculate();
    // The second calculation comes before any request has gone out and must find MktAD already
    // added, so the flush below still sends a single name.
    group.Calculate();
    EXPECT_EQ(TitleOf(group), "Mkt AD 10 Day");
    chart.Data().subscriber.RequestAddedArrays();
    ASSERT_EQ(router.fieldRequests.size(), 1u);
    EXPECT_EQ(router.fieldRequests[0].names, std::vector<std::string>{"MktAD"});
    Serve(chart, "MktAD", 1.0);
    EXPECT_EQ(group.GetOutput(0)->GetValue(11), 11.0);

    CStudyQuenlor& sector = AddStudy(chart, Catalog(3));
    sector.Calculate();
    EXPECT_EQ(series.FindArray("SectorNH"), -1);
    EXPECT_EQ(series.FindArray("MktNH"), -1);
    // An index of -1 means the study holds no array. Neither its own key nor the market's was
    // added to the series.
    EXPECT_EQ(sector.GetArrayIndex(), -1);

    // Shown, then a series without a sector: nothing, not the old values.
    series.SetSectorNumber(2);
    sector.Calculate();
    Serve(chart, "SectorNH", 1.0);
    EXPECT_EQ(TitleOf(sector), "Technology New Highs");
    EXPECT_EQ(sector.GetOutput(0)->GetValue(11), 11.0);
    series.SetSectorNumber(-1);
    sector.Calculate();
    EXPECT_EQ(sector.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(sector.GetArrayIndex(), -1);

    series.SetKind(kKindPair);
    CStudyQuenlor& ratio = AddStudy(chart, Catalog(0));
    ratio.Calculate();
    EXPECT_EQ(series.FindArray("ShortRatio"), -1);
    CStudyQuenlor& market = AddStudy(chart, Catalog(2));
    market.Calculate();
    EXPECT_GE(series.FindArray("MktAD"), 0);
    // MktAD was filled earlier for the stock without a group, so this study shows bar 11 right
    // after its first calculation, with no further Serve.
    EXPECT_EQ(market.GetOutput(0)->GetValue(11), 11.0);
}

// With the override the array comes from the override symbol's series,
// loaded through the study's own subscription, which goes with the study.
TEST_F(DataTypeStudy, TheOverrideSymbolsSeriesIsTheStudysOwn) {
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    // The override is set before the load, so the first calculation already subscribes to ACME
    // instead of adding an array to the chart's series.
    quenlor.overrideBaseSymbol = 1;
    quenlor.overrideSymbol = "ACME";
    chart.Load(bars, bars.Size());
    const int32_t id = quenlor.GetSubscriptionId();
    ASSERT_GE(id, 0);
    CDataSeries* pending = chart.Data().subscriber.GetPendingSeries(id);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetSymbol(), "ACME");
    chart.Deliver(*pending, MakeSyntheticBars(60, 9), 60);
    EXPECT_EQ(TitleOf(quenlor), "ACME - Short Ratio");
    // Once delivered, the series is no longer pending and is looked up by the subscription's id.
    // The array must sit on this series, and the check below makes sure the chart's own didn't get
    // it.
    CDataSeries& own = *chart.Data().subscriber.GetSeries(id);
    const int32_t array = own.FindArray("ShortRatio");
    ASSERT_GE(array, 0);
    EXPECT_EQ(chart.Series()->FindArray("ShortRatio"), -1);
    CSeries& values = *own.GetArray(array);
    // Filled by hand because Serve writes to the chart's series. The factor 3 makes bar 20 read
    // 60.
    for (int32_t i = 0; i < 60; ++i) values.GetBuffer()[i] = 3.0 * i;
    values.SetCount(60);
    own.SetArrayValid(array);
    {
        std::lock_guard guard(router.cache.GetLock());
        router.cache.FindBySeries(&own)->NotifyReloaded();
    }
    chart.Pump();
    EXPECT_EQ(quenlor.GetOutput(0)->GetValue(20), 60.0);

    chart.Remove(&quenlor);
    EXPECT_EQ(chart.Data().subscriber.FindSubscription(id), -1);
}

// The first half reads the pens selected for two display types, the second the value range, its
// labels, the report row and the name offered to other studies. All of it uses values equal to the
// bar number, so expected figures can be read off the bars.
TEST_F(DataTypeStudy, DrawsByItsDisplayTypeAndRangesFixedOrByItsValues) {
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    quenlor.style.m_penStyle = 0;
    quenlor.style.m_conditional = 0;  // one pen for the line, no markers
    quenlor.style.m_markerType = 0;
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    EXPECT_TRUE(rig.Draw(quenlor).empty());  // no values yet
    Serve(chart, "ShortRatio", 1.0);

    // Each call draws afresh, so a changed display type shows in the next list of pens.
    const auto pens = [&] { return PensSelected(rig.Draw(quenlor)); };
    quenlor.displayType = 7;
    std::vector<std::string> drawn = pens();
    // Display type 7 selects the upper and lower level pens first, and ends with the study's own
    // line followed by a grey one. The four places checked below need at least four entries.
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], SelectPenLine(0x00AA00, 1));
    EXPECT_EQ(drawn[1], SelectPenLine(0x0000AA, 1));
    EXPECT_EQ(drawn.back(), SelectPenLine(0x808080, 1));
    EXPECT_EQ(drawn[drawn.size() - 2], SelectPenLine(0x123456, 2));
    // This fails only when neither call was recorded; a line drawn through either one passes.
    EXPECT_FALSE(rig.Context().Calls("Polyline").empty() && rig.Context().Calls("LineTo").empty());
    quenlor.displayType = 0;
    drawn = pens();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), SelectPenLine(0x123456, 2));

    // Fixed, then by the visible values, labelled at the last value present.
    quenlor.ComputeValueRange(0, bars.Size() - 1);
    // The limits come from the record although the values run past them: bar 58 holds 58.
    EXPECT_EQ(quenlor.rangeMax, 50);
    EXPECT_EQ(quenlor.rangeMin, -5);
    quenlor.useFixedScale = 0;
    quenlor.ComputeValueRange(0, 10);  // bars 3 and 10 have no value
    EXPECT_EQ(quenlor.rangeMax, 9);
    EXPECT_EQ(quenlor.rangeMin, 0);
    const auto label = [&] {
        return quenlor.valueScale.Label(quenlor.valueScale.labelsInUse - 1).value;
    };
    // The lambda reads the label at labelsInUse - 1, so the count is asserted before its first
    // use.
    ASSERT_EQ(quenlor.valueScale.labelsInUse, 2);
    // Bar 10 is a gap, so the label falls back to bar 9. In the next range bar 3 is a gap and bar
    // 2 gives the label.
    EXPECT_EQ(label(), 9);
    quenlor.ComputeValueRange(0, 3);
    EXPECT_EQ(quenlor.valueScale.labelsInUse, 2);
    EXPECT_EQ(label(), 2);
    quenlor.displayType = 1;
    quenlor.ComputeValueRange(5, 6);
    // The visible values are only 5 and 6, yet the range reaches down to the histogram's base.
    EXPECT_EQ(quenlor.rangeMin, 0);  // a histogram's from 0
    EXPECT_EQ(quenlor.rangeMax, 6);

    quenlor.AddReportRows(20, INT_MAX, chart.Data());
    ASSERT_EQ(chart.Data().reportTable.GetRowCount(), 1);
    const CReportTable::Row& row = chart.Data().reportTable.GetRow(0);
    EXPECT_EQ(row.name, "Short Ratio %");
    EXPECT_EQ(row.format, 4);
    EXPECT_EQ(row.value, 20);
    // Bar 19 does hold a value, so the empty prior is how the study reports and not the effect of
    // a gap.
    EXPECT_TRUE(IsNoValue(row.prior));
    EXPECT_EQ(row.valueColor, 0x123456u);

    CStudyInputList inputs;
    quenlor.RegisterOutputs(inputs, false);
    ASSERT_EQ(inputs.GetSize(), 1);
    // Other studies see the title here, while the report row above carries the display text with
    // its percent sign.
    EXPECT_EQ(inputs.GetAt(0)->text, "Short Ratio");
}

// Three loads: a known key with changed settings, a hidden record's key, and a key the catalogue
// lacks, which must leave a study that calculates to nothing.
TEST_F(DataTypeStudy, RecordsRoundTripAndAnUnknownKeyLoadsBlank) {
    CStudyQuenlor& saved = AddStudy(chart, Catalog(1));
    saved.firstNames = 1;
    saved.overrideBaseSymbol = 1;
    saved.overrideSymbol = "IBM";
    saved.upperLevel = 2.5;
    CStudyQuenlor loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, saved, loaded);
    EXPECT_EQ(loaded.key, "GroupAD");
    EXPECT_EQ(loaded.titleFormat, "%g AD 10 Day");
    EXPECT_EQ(loaded.displayText, "GroupAD");
    EXPECT_EQ(loaded.overrideSymbol, "IBM");

    // A hidden record is still known on load.
    CStudyQuenlor hidden(nullptr, &chart.Data(), 7);
    hidden.FillFromDataType(Catalog(6));
    CStudyQuenlor hiddenLoaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, hidden, hiddenLoaded);
    EXPECT_EQ(hiddenLoaded.key, "Beta");

    CStudyQuenlor unknown(nullptr, &chart.Data(), 8);
    unknown.key = "NoSuchType";
    unknown.titleFormat = "%s%s%n";
    CStudyQuenlor blank(nullptr, &chart.Data(), -1);
    // Starting with text in place shows that the load clears it, not merely that it was never set.
    blank.displayText = "stale";
    {
        // Declared first in the block, the folder is destroyed last, after both file objects.
        TempFolder temp("quenlor_record");
        const std::string path = temp.PathOf("record.bin");
        CTaggedFile out;
        ASSERT_TRUE(out.Open(path, CTaggedFile::kModeWrite));
        unknown.Save(out);
        // Closed before the same path is opened for reading, so that the reader finds the whole
        // record.
        out.Close();
        CTaggedFile in;
        ASSERT_TRUE(in.Open(path, CTaggedFile::kModeRead));
        blank.Load(in);
    }
    EXPECT_EQ(blank.key, "");
    EXPECT_EQ(blank.displayText, "");
    // The title format comes back as saved even though the key was dropped, so a blank study can
    // still carry a format full of marks.
    EXPECT_EQ(blank.titleFormat, "%s%s%n");
    chart.Load(bars, bars.Size());
    const int32_t arrays = chart.Series()->GetArrayCount();
    blank.Calculate();
    // A blank key must add no array to the series; otherwise a nameless one would be asked for.
    EXPECT_EQ(chart.Series()->GetArrayCount(), arrays);
    EXPECT_EQ(blank.GetOutput(0)->GetCount(), 0);
}

// Scripts read a data-type study through the catalogue record's source.
TEST_F(DataTypeStudy, ItsScriptSourceIsTheRecordsArray) {
    chart.Load(bars, bars.Size());
    CScriptPriceSource price(chart.Data().subscriber, chart.Data().subscriptionId, false);
    // The chart loaded before this source was made, so the source is told of the load by hand.
    price.OnSeriesLoaded(chart.Data().subscriptionId);
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    std::unique_ptr<CScriptSource> source = quenlor.CreateScriptSource(price);
    auto* typed = dynamic_cast<CScriptQuenlorSource*>(source.get());
    // The cast gives null both for a missing source and for one of another type, so this one check
    // covers both before the key is read.
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetKey(), "ShortRatio");
    // Records outside mask 3 and unknown keys make none.
    CStudyQuenlor& hidden = AddStudy(chart, Catalog(6));
    EXPECT_EQ(hidden.CreateScriptSource(price), nullptr);
    // The same study made a source a moment ago; changing only its key shows that the record is
    // looked up by key on each call.
    quenlor.key = "NoSuchType";
    EXPECT_EQ(quenlor.CreateScriptSource(price), nullptr);
}

// The override symbol's edit is enabled only while its check is on; the
// price list shows 3000 as its last entry.
TEST_F(DataTypeStudy, TheDialogEditsFormatOverrideAndBands) {
    CStudyQuenlor& quenlor = AddStudy(chart, Catalog(0));
    quenlor.valueFormat = 3000;
    chart.Load(bars, bars.Size());
    // The steps run while EditProperties below has the dialog open. They first check what the
    // study put into the controls, then change them; the study's fields are compared after OK.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Quenlor Study");
        EXPECT_EQ(c.GetCurSel(dialogs::property_ids::kPriceFormat), 11);
        EXPECT_EQ(c.GetCurSel(dialogs::study_ids::kDisplay), 4);
        EXPECT_EQ(c.GetCheck(Q::kIdUseFixedScale), 1);
        EXPECT_EQ(c.GetCheck(Q::kIdInvertScale), 1);
        EXPECT_FALSE(c.IsEnabled(Q::kIdOverrideSymbol));
        c.Click(Q::kIdOverride);
        EXPECT_TRUE(c.IsEnabled(Q::kIdOverrideSymbol));
        c.Click(Q::kIdOverride);
        EXPECT_FALSE(c.IsEnabled(Q::kIdOverrideSymbol));
        // The third click leaves the check on, so the edit is enabled for the symbol typed next.
        c.Click(Q::kIdOverride);
        c.Type(Q::kIdOverrideSymbol, "ACME");
        c.Click(Q::kIdFirstNames);
        // The record had the scale inverted, so one click turns it off and the study ends with 0.
        c.Click(Q::kIdInvertScale);
        c.Select(dialogs::property_ids::kPriceFormat, 7);
        c.Select(dialogs::study_ids::kDisplay, 7);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(quenlor), dialogs::kIdOk);
    // Entry 7 of the price list stands for code 101, and the value scale must take the new code
    // along with the study.
    EXPECT_EQ(quenlor.valueFormat, 101);
    EXPECT_EQ(quenlor.valueScale.formatCode, 101);
    EXPECT_EQ(quenlor.displayType, 7);
    EXPECT_EQ(quenlor.firstNames, 1);
    EXPECT_EQ(quenlor.valueScale.inverted, 0);
    EXPECT_EQ(quenlor.overrideBaseSymbol, 1);
    EXPECT_EQ(quenlor.overrideSymbol, "ACME");
    // The override is asked for at once.
    CDataSeries* pending = chart.Data().subscriber.GetPendingSeries(quenlor.GetSubscriptionId());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetSymbol(), "ACME");

    DialogDriver back([&](FakeControls& c) {
        // The override saved by the first dialog must enable the edit as this one opens; a single
        // click then turns it off.
        EXPECT_TRUE(c.IsEnabled(Q::kIdOverrideSymbol));
        c.Select(dialogs::property_ids::kPriceFormat, 11);
        c.Click(Q::kIdOverride);
        c.Click(dialogs::kIdOk);
    });
    // Read before the dialog, because switching the override off ends the subscription and the
    // check below needs the old id.
    const int32_t id = quenlor.GetSubscriptionId();
    EXPECT_EQ(chart.EditProperties(quenlor), dialogs::kIdOk);
    EXPECT_EQ(quenlor.valueFormat, 3000);
    EXPECT_EQ(quenlor.overrideBaseSymbol, 0);
    EXPECT_EQ(chart.Data().subscriber.FindSubscription(id), -1);
}

}  // namespace
