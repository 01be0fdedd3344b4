// Bollinger Bands, Envelope, Volatility Bands and Acceleration Bands: the
// series math they show, their minimum bars, inputs, titles, drawing,
// ranges, rows, records, script sources and dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/volatility_bands.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_acc_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_bollinger.h"
#include "plotmere/dialogs/studies/dlg_prop_envelope.h"
#include "plotmere/dialogs/studies/dlg_prop_volatility_bands.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/bands/study_acc_bands.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/bands/study_envelope.h"
#include "plotmere/studies/bands/study_volatility_bands.h"
#include "plotmere/studies/sources/script_acc_bnd_source.h"
#include "plotmere/studies/sources/script_bol_bnd_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_interval_chain.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;
// The control id of the offset field in the Envelope dialog. The Envelope dialog test types into
// it twice, first a rejected value and then an accepted one.
constexpr int32_t kPriceBandStudiesOffset = dialogs::property_ids::kOffset;
// Pens the tests give the three lines, to tell them apart in a drawing.
constexpr ui::COLORREF kUpperPen = 0x0000AA;
constexpr ui::COLORREF kLowerPen = 0x00AA00;
// None of the three pens is a default line colour of the four studies, so a line still drawn in
// its default colour matches none of them and its test fails.
constexpr ui::COLORREF kMiddlePen = 0xAA0000;

using PriceBands = StudyTestWithBars<120, 41>;

// Each study is compared with a direct call of its series function on the same price series. One
// or more settings of the Envelope and the Acceleration Bands are changed from their defaults,
// which shows that the study passes its own fields on. The other two run with their defaults,
// which the calls spell out as numbers.
TEST_F(PriceBands, EachShowsItsSeriesFunction) {
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    auto& envelope = chart.Add<CStudyEnvelope>(0, &chart.Root());
    envelope.type = CStudyMA::kWeighted;
    envelope.offset = 5;
    envelope.upperPercent = 4.5;
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    acceleration.length = 9;
    chart.Load(bars, bars.Size());
    const int32_t n = bars.Size();

    ScratchSeries basis(n), upper(n), lower(n);
    // The function takes basis, upper, lower, but the study holds them as upper, lower, basis. The
    // comparisons below therefore pair by meaning and not by position; swapping two of them would
    // compare a band with the average.
    CalcBollingerSeries(Price(CStudyBars::kClose), basis, upper, lower, 0, 20, 2.0);
    ExpectSameSeries(upper, *bollinger.GetOutput(0));
    ExpectSameSeries(lower, *bollinger.GetOutput(1));
    ExpectSameSeries(basis, *bollinger.GetOutput(2));

    // With an offset of 5 the Envelope's lines run 5 bars past the last price bar, so these series
    // need room for n + 5 values. The lower percent was left alone and appears in the call as its
    // default, 10.0.
    ScratchSeries average(n + 5), envUpper(n + 5), envLower(n + 5);
    CalcEnvelopeSeries(Price(CStudyBars::kClose), average, envUpper, envLower, 0, 20, 5,
                       CStudyMA::kWeighted, 4.5, 10.0);
    ExpectSameSeries(envUpper, *envelope.GetOutput(0));
    ExpectSameSeries(envLower, *envelope.GetOutput(1));
    ExpectSameSeries(average, *envelope.GetOutput(2));

    std::vector<CSeries> steps(10);
    // The vector makes ten default series, so each is given room for n values before the function
    // writes to it.
    for (CSeries& step : steps) {
        step.Reserve(n, 64);
        step.ClearTail();
    }
    CalcVolatilityBandsSeries(Price(CStudyBars::kClose), Price(CStudyBars::kHigh),
                              Price(CStudyBars::kLow), steps[0], steps[1], steps[2], steps[3],
                              steps[4], steps[5], steps[6], steps[7], steps[8], steps[9], 8, 13,
                              3.55, 0.9);
    // All ten outputs are compared, the seven hidden steps as well as the three visible lines. A
    // wrong step is then reported at its own index and not just as a wrong band.
    for (int32_t i = 0; i < 10; ++i) ExpectSameSeries(steps[i], *volatility.GetOutput(i));

    ScratchSeries accUpper(n), accLower(n), accMid(n);
    // Here the function's order of upper, lower, midpoint is also the order of the study's
    // outputs.
    CalcAccBandsSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow), Price(CStudyBars::kClose),
                       accUpper, accLower, accMid, 0, 9);
    ExpectSameSeries(accUpper, *acceleration.GetOutput(0));
    ExpectSameSeries(accLower, *acceleration.GetOutput(1));
    ExpectSameSeries(accMid, *acceleration.GetOutput(2));
}

// Checks that values updated as bars arrive equal those of a full calculation. The studies are
// added by a function that takes the chart, so the same set with the same settings can be built on
// any chart the check uses.
TEST_F(PriceBands, AllFollowTicks) {
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    CStudy& root = c.Root();
                                    c.Add<CStudyBollinger>(0, &root).length = 7;
                                    auto& envelope = c.Add<CStudyEnvelope>(0, &root);
                                    envelope.type = CStudyMA::kExponential;
                                    envelope.offset = 5;
                                    envelope.length = 6;
                                    // This Envelope keeps its default length of 20 and offset of
                                    // 0, so that the 25 initial bars are enough for it. Together
                                    // with the exponential one above, it takes the update through
                                    // a second kind of average.
                                    c.Add<CStudyEnvelope>(0, &root).type = CStudyMA::kWeighted;
                                    auto& volatility = c.Add<CStudyVolatilityBands>(0, &root);
                                    volatility.bandAverage = 3;
                                    volatility.summingPeriod = 4;
                                    c.Add<CStudyAccBands>(0, &root).length = 5;
                                    // Bands of an average.
                                    auto& ma = c.Add<CStudyMA>(0, &root);
                                    // The average has a default length of 10 and these bands take
                                    // 5 of its values, so the first band needs 10 + 4 = 14 bars,
                                    // which the 25 initial bars cover. An update must reach the
                                    // average before the bands that read it.
                                    c.Add<CStudyBollinger>(0, &ma).length = 5;
                                },
                                {.initialBars = 25, .checkEvery = 19});
}

// Each computes nothing before it has its bars, then every output at once;
// the Envelope's run `offset` bars past the last bar.
TEST_F(PriceBands, EachWaitsForItsBars) {
    // The two numbers are the bars needed and the values each output then holds. The Envelope
    // needs 20 + 5 = 25 bars, and its lines run 5 further, to 30. Volatility Bands count as filled
    // from 2 bars on, although their first real band value comes much later: until then the
    // outputs hold entries marked as having no value.
    ExpectEachWaitsForItsBars(
        {
            {"Bollinger 20", AddOver<CStudyBollinger>, 20, 20},
            {"Envelope 20, offset 5", AddWith<CStudyEnvelope>([](auto& s) { s.offset = 5; }), 25,
             30},
            {"Volatility Bands", AddOver<CStudyVolatilityBands>, 2, 2},
            {"Acceleration Bands 20", AddOver<CStudyAccBands>, 20, 20},
        },
        bars, Filled::kEveryOutput);
}

// With the defaults the bands and the median have no value through bar 50.
TEST_F(PriceBands, VolatilityBandsAreEmptyThroughBar50) {
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    const SyntheticBars clean = MakeCompleteBars(60, 5);
    chart.Load(clean, 40);
    // Bars 40 to 59 are appended one at a time, so the first real value, at bar 51, appears during
    // an update and not during the initial load of 40 bars.
    for (int32_t bar = 40; bar < 60; ++bar) chart.AppendBar(clean, bar);
    // Outputs 7, 8 and 9 are the upper band, the lower band and the median. The seven before them
    // are hidden steps, and this test makes no claim about them.
    for (int32_t line : {7, 8, 9}) {
        const CSeries& output = *volatility.GetOutput(line);
        SCOPED_TRACE(output.GetName());
        for (int32_t bar = 0; bar <= 50; ++bar) EXPECT_TRUE(IsNoValue(output.GetValue(bar))) << bar;
        // Bar 51 must have a value. Without this check, a study that never computed anything would
        // pass the loop above.
        EXPECT_FALSE(IsNoValue(output.GetValue(51)));
    }
}

// Bollinger, Envelope and Volatility Bands read their input's main output;
// Acceleration Bands and Volatility Bands read high and low by index and
// compute nothing on an input with fewer than three outputs (an average).
TEST_F(PriceBands, InputsTheyRead) {
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& onPrice = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    auto& bollinger = chart.Add<CStudyBollinger>(0, &ma);
    auto& envelope = chart.Add<CStudyEnvelope>(0, &ma);
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &ma);
    auto& acceleration = chart.Add<CStudyAccBands>(0, &ma);
    chart.Load(bars, bars.Size());
    EXPECT_EQ(onPrice.GetInput().outputIndex, CStudyBars::kClose);
    EXPECT_EQ(acceleration.GetInput().outputIndex, CStudyBars::kClose);
    // A study made with no input and an output index of -1 also ends up on the close, so the
    // default doesn't depend on there being an input study.
    EXPECT_EQ(CStudyBollinger(nullptr, &chart.Data(), -1).GetInput().outputIndex,
              CStudyBars::kClose);
    // Output 2 is the middle line, which is the main output. A count above zero shows that both
    // studies accept an average as input, although it has no high or low.
    EXPECT_GT(bollinger.GetOutput(2)->GetCount(), 0);
    EXPECT_GT(envelope.GetOutput(2)->GetCount(), 0);
    // The input's own title is nested in place of the price name, so the title shows that the
    // bands are taken of the average.
    EXPECT_EQ(TitleOf(bollinger), "BB(MA(Close,10,0),20,2)");
    // The list type is spelled out because the two pointers have different types, from which the
    // loop could not deduce a common one.
    for (const CStudy* study : std::initializer_list<const CStudy*>{&volatility, &acceleration}) {
        for (int32_t i = 0; i < study->GetOutputs().GetSize(); ++i)
            EXPECT_EQ(study->GetOutput(i)->GetCount(), 0) << TitleOf(*study);
    }
}

// The settings are changed before the load, and the titles are read after it. Between them the
// cases cover a fractional width, both non-simple averages, an offset and unequal percents.
TEST_F(PriceBands, TitlesAndRetitledOutputs) {
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    bollinger.width = 2.5;
    auto& envelope = chart.Add<CStudyEnvelope>(0, &chart.Root());
    auto& exponential = chart.Add<CStudyEnvelope>(0, &chart.Root());
    exponential.type = CStudyMA::kExponential;
    exponential.offset = 2;
    exponential.lowerPercent = 7.25;
    auto& weighted = chart.Add<CStudyEnvelope>(0, &chart.Root());
    weighted.type = CStudyMA::kWeighted;
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    chart.Load(bars, 80);
    struct Case {
        const CStudy& study;
        const char* title;
        std::vector<std::string> outputs;  // upper, lower, middle
    };
    // The Envelope names its average type only when it isn't simple, but it writes the offset even
    // when that is 0. Each band carries its own percent and the average carries none: with 10 and
    // 7.25 the upper title ends in 10%, the lower in 7.25%, and the average's in Exp.
    const Case cases[] = {
        {bollinger,
         "BB(Close,20,2.5)",
         {"BBUpper(Close,20,2.5)", "BBLower(Close,20,2.5)", "BBMA(Close,20,2.5)"}},
        {envelope,
         "ENV(Close,20,0,10%,10%)",
         {"EnvUpper(Close,20,0,10%)", "EnvLower(Close,20,0,10%)", "EnvMA(Close,20,0)"}},
        {exponential,
         "ENV(Close,20,2,Exp,10%,7.25%)",
         {"EnvUpper(Close,20,2,Exp,10%)", "EnvLower(Close,20,2,Exp,7.25%)",
          "EnvMA(Close,20,2,Exp)"}},
        {weighted, "ENV(Close,20,0,Wted,10%,10%)", {"EnvUpper(Close,20,0,Wted,10%)"}},
        {volatility,
         "VB(Close,8,13,3.55,0.9)",
         {"VBUpper(Close,8,13,3.55,0.9)", "VBLower(Close,8,13,3.55,0.9)",
          "VBMed(Close,8,13,3.55,0.9)"}},
        {acceleration, "AB(20)", {"ABUpper(20)", "ABLower(20)", "ABMid(20)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        EXPECT_EQ(TitleOf(test.study), test.title);
        EXPECT_EQ(test.study.GetValueFormat(), 4);
        // The three visible lines are the last three outputs in each study. Volatility Bands have
        // ten outputs, so theirs start at 10 - 3 = 7; the others have three, so theirs start at 0.
        const int32_t first = test.study.GetOutputs().GetSize() - 3;
        // The loop follows the names listed in the case, so the weighted Envelope, which lists one
        // name, has only its upper band checked.
        for (size_t i = 0; i < test.outputs.size(); ++i)
            EXPECT_EQ(test.study.GetOutput(first + static_cast<int32_t>(i))->GetName(),
                      test.outputs[i]);
    }
    // Retitled outputs keep their registered names as keys.
    EXPECT_EQ(bollinger.OutputKey(0), "Upper");
    // Output 9 is the Volatility Bands' median. Its title carries the source and the settings,
    // while its key stays a plain name that doesn't change with them.
    EXPECT_EQ(volatility.OutputKey(9), "Median");
    // A study that has no input yet must still give a title. The source name is then empty, which
    // leaves the comma right after the bracket.
    CStudyEnvelope loading(nullptr, &chart.Data(), -1);
    EXPECT_EQ(TitleOf(loading), "ENV(,20,0,10%,10%)");
}

// The studies are made without an input and never loaded, so what is checked comes from their
// constructors alone.
TEST_F(PriceBands, DefaultsOfTheTable) {
    CStudyBollinger bollinger(nullptr, &chart.Data(), -1);
    CStudyEnvelope envelope(nullptr, &chart.Data(), -1);
    CStudyVolatilityBands volatility(nullptr, &chart.Data(), -1);
    CStudyAccBands acceleration(nullptr, &chart.Data(), -1);
    // Holds the studies by reference to their common band class, which has the three line styles,
    // so one loop can check all four.
    struct Case {
        const CBandStudy& study;
        int32_t command;
        ui::COLORREF upper, lower, middle;
        int32_t width;
    };
    const Case cases[] = {
        {bollinger, 32811, 0x000000, 0x000000, 0xFF0000, 1},
        {envelope, 32818, 0xFF0000, 0xFF0000, 0x0000FF, 1},
        {volatility, 32857, 0x999966, 0x999966, 0x3366FF, 2},
        {acceleration, 32824, 0x800080, 0x800080, 0x808080, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        EXPECT_EQ(test.study.commandId, test.command);
        EXPECT_EQ(test.study.overlay, 1);
        EXPECT_EQ(test.study.upperStyle.m_penColor, test.upper);
        EXPECT_EQ(test.study.lowerStyle.m_penColor, test.lower);
        EXPECT_EQ(test.study.middleStyle.m_penColor, test.middle);
        EXPECT_EQ(test.study.middleStyle.m_penWidth, test.width);
        const CSeriesArray& outputs = test.study.GetOutputs();
        const int32_t first = outputs.GetSize() - 3;
        // The flags are compared for equality and not bit by bit, so an extra flag on a visible
        // line fails too. The middle line is the main output, the one another study reads when it
        // doesn't choose.
        EXPECT_EQ(outputs.GetAt(first)->GetFlags(), CStudy::kHighField);
        EXPECT_EQ(outputs.GetAt(first + 1)->GetFlags(), CStudy::kLowField);
        EXPECT_EQ(outputs.GetAt(first + 2)->GetFlags(), CStudy::kMainOutput);
    }
    // The steps behind the Volatility Bands are outputs 0 to 6 and must carry the hidden flag and
    // no other.
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(volatility.GetOutput(i)->GetFlags(), CStudy::kHiddenOutput);
    EXPECT_EQ(volatility.GetOutput(6)->GetName(), "medianAvgEMA");
    EXPECT_EQ(bollinger.GetColor(), 0xFF0000u);
    EXPECT_EQ(envelope.GetColor(), 0x0000FFu);
    EXPECT_EQ(volatility.GetColor(), 0x3366FFu);
    // The first three studies report the colour of their middle line as their own. Acceleration
    // Bands instead take the chart's text colour for the right scale, although their midpoint has
    // a colour of its own.
    EXPECT_EQ(acceleration.GetColor(), chart.Data().colors[kColorRightScaleText]);
    EXPECT_EQ(bollinger.width, 2.0);
    EXPECT_EQ(envelope.upperPercent, 10.0);
    EXPECT_EQ(volatility.deviationFactor, 3.55);
}

// What each draws, reports and labels by its show flags: the bands and the
// middle line as they show, except that Bollinger and Envelope label their
// middle line even when it is hidden.
TEST_F(PriceBands, ShowFlagsChooseLinesRowsAndLabels) {
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    auto& envelope = chart.Add<CStudyEnvelope>(0, &chart.Root());
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    for (CBandStudy* study :
         std::initializer_list<CBandStudy*>{&bollinger, &envelope, &volatility, &acceleration}) {
        study->upperStyle.m_penColor = kUpperPen;
        study->lowerStyle.m_penColor = kLowerPen;
        study->middleStyle.m_penColor = kMiddlePen;
        // SelectPenLine is given a colour and no width, so all pens get the same width. The
        // Volatility Bands' median is 2 wide by default and would otherwise differ from the rest.
        for (CPlotStyle* style : {&study->upperStyle, &study->lowerStyle, &study->middleStyle})
            style->m_penWidth = 1;
    }
    chart.Load(MakeCompleteBars(120, 41), 120);
    DrawingRig rig(chart);
    // A case carries a function that changes the flags, not the flag values, because each study
    // has its own flags and the change must happen just before that case is drawn.
    struct Case {
        const char* name;
        CBandStudy& study;
        std::function<void()> set;
        std::vector<ui::COLORREF> drawn;  // = the rows, in their order
        std::vector<std::string> rows;
        int32_t labels;
    };
    // The cases share the four studies and must run in this order, since a flag set by one stays
    // set for those after it. The last case, for example, turns the midpoint back on before it
    // hides the bands. With the middle line hidden, Bollinger still has 3 labels for its 2 rows,
    // while Acceleration Bands have 2 labels for 2 rows.
    const Case cases[] = {
        {"Bollinger", bollinger, [] {}, {kUpperPen, kMiddlePen, kLowerPen}, {"BB", "BB", "BB"}, 3},
        {"Bollinger, basis hidden",
         bollinger,
         [&] { bollinger.showBasis = 0; },
         {kUpperPen, kLowerPen},
         {"BB", "BB"},
         3},
        {"Envelope, average hidden",
         envelope,
         [&] { envelope.showAverage = 0; },
         {kUpperPen, kLowerPen},
         {"Env", "Env"},
         3},
        {"Volatility Bands",
         volatility,
         [] {},
         {kUpperPen, kMiddlePen, kLowerPen},
         {"VB Upper", "VB Median", "VB Lower"},
         3},
        {"Acceleration Bands",
         acceleration,
         [] {},
         {kUpperPen, kMiddlePen, kLowerPen},
         {"AB", "AB", "AB"},
         3},
        {"Acceleration Bands, midpoint hidden",
         acceleration,
         [&] { acceleration.showMidpoint = 0; },
         {kUpperPen, kLowerPen},
         {"AB", "AB"},
         2},
        {"Acceleration Bands, bands hidden",
         acceleration,
         [&] {
             acceleration.showMidpoint = 1;
             acceleration.showBands = 0;
         },
         {kMiddlePen},
         {"AB"},
         1},
    };
    CReportTable& table = chart.Data().reportTable;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.set();
        // A set is used because a pen may be selected more than once in a drawing. It records
        // which lines were drawn but not their order.
        std::set<std::string> pens;
        for (const std::string& line : rig.Draw(test.study)) {
            for (ui::COLORREF color : {kUpperPen, kLowerPen, kMiddlePen})
                if (line == SelectPenLine(color)) pens.insert(line);
        }
        // The count in use is one more than the number of line labels, which start at index 1. It
        // is read after the drawing, so it reflects the flags of this case.
        const int32_t labelled = test.study.valueScale.labelsInUse - 1;
        EXPECT_EQ(labelled, test.labels);
        // The report table belongs to the chart and is shared by all the cases. Rewinding it first
        // makes the cursor afterwards equal the number of rows this study added.
        table.Rewind();
        test.study.AddReportRows(100, 90, chart.Data());
        // This must stop the test when it fails, because the loop below uses the row number as an
        // index into the expected names.
        ASSERT_EQ(table.GetCursor(), static_cast<int32_t>(test.rows.size()));
        std::vector<std::string> colours;
        for (int32_t r = 0; r < table.GetCursor(); ++r) {
            const CReportTable::Row& row = table.GetRow(r);
            EXPECT_EQ(row.name, test.rows[r]);
            EXPECT_EQ(row.format, 4);
            colours.push_back(SelectPenLine(row.valueColor));
        }
        // The lines are drawn upper, lower, middle; the rows run upper, middle, lower.
        std::vector<std::string> drawn;
        for (ui::COLORREF color : test.drawn) drawn.push_back(SelectPenLine(color));
        EXPECT_EQ(colours, drawn);
        EXPECT_EQ(pens, std::set<std::string>(drawn.begin(), drawn.end()));
    }
    // A study with no input and no values must draw nothing at all, not even select a pen.
    CStudyBollinger empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// The upper band alone sets the max and the lower band alone the min, even
// where the middle line lies outside them (bands of negative width).
TEST_F(PriceBands, RangesComeFromTheBandsAlone) {
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    // A negative width turns the bands over: the upper band is the basis minus two deviations and
    // so lies below it. In the same way, an Envelope at -10 percent around an average of 100 has
    // its upper band at 90. If the middle line took part in the range, the max would be too high.
    bollinger.width = -2.0;
    auto& envelope = chart.Add<CStudyEnvelope>(0, &chart.Root());
    envelope.upperPercent = -10.0;
    envelope.lowerPercent = -10.0;
    envelope.offset = 3;
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    volatility.lowBandAdjustment = -0.5;
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    chart.Load(bars, bars.Size());
    constexpr int32_t first = 60;
    constexpr int32_t last = 200;
    for (CStudy* study :
         std::initializer_list<CStudy*>{&bollinger, &envelope, &volatility, &acceleration}) {
        SCOPED_TRACE(TitleOf(*study));
        // The index of the upper band: 7 for the Volatility Bands, whose hidden steps come first,
        // and 0 for the others.
        const int32_t lines = study->GetOutputs().GetSize() - 3;
        const CSeries& upper = *study->GetOutput(lines);
        const CSeries& lower = *study->GetOutput(lines + 1);
        const CSeries& middle = *study->GetOutput(lines + 2);
        study->ComputeValueRange(first, last);
        double max = -1e300, min = 1e300, middleMax = -1e300;
        // The expected range is worked out from the outputs themselves. The loop ends at the
        // middle line's count and not at `last`, which lies beyond the data; for the Envelope this
        // takes in the 3 bars its offset adds. Entries without a value are skipped, as they would
        // spoil the max and the min.
        for (int32_t i = first; i < middle.GetCount(); ++i) {
            if (!IsNoValue(upper.GetValue(i))) max = std::max(max, upper.GetValue(i));
            if (!IsNoValue(lower.GetValue(i))) min = std::min(min, lower.GetValue(i));
            if (!IsNoValue(middle.GetValue(i))) middleMax = std::max(middleMax, middle.GetValue(i));
        }
        EXPECT_EQ(study->rangeMax, max);
        EXPECT_EQ(study->rangeMin, min);
        // Confirms that the case is a real one: the middle line does rise above the upper band for
        // these two. The other two studies are held only to the range itself.
        if (study == &bollinger || study == &envelope) {
            EXPECT_GT(middleMax, study->rangeMax);
        }
    }
    // The Envelope's form: its visible bars end at its average's count (past
    // the last computed bar), and its labels at the last computed bar.
    envelope.ComputeValueRange(bars.Size() + 2, bars.Size() + 10);
    EXPECT_NE(envelope.rangeMax, -std::numeric_limits<double>::max());
    EXPECT_EQ(envelope.valueScale.Label(1).value,
              envelope.GetOutput(0)->GetValue(envelope.GetLastComputedBar()));
    // With an offset of 3 the average ends at index bars.Size() + 2, the single bar that was
    // visible above. Starting one bar later leaves nothing visible, and the range must then stay
    // as it was instead of being reset.
    const double max = envelope.rangeMax;
    envelope.ComputeValueRange(bars.Size() + 3, bars.Size() + 10);
    EXPECT_EQ(envelope.rangeMax, max);
    // The band rule: nothing visible after the last computed bar.
    const double bollingerMax = bollinger.rangeMax;
    // Bollinger has no offset, so the first bar past the data already leaves it nothing to show,
    // and its earlier range is kept.
    bollinger.ComputeValueRange(bars.Size(), bars.Size() + 10);
    EXPECT_EQ(bollinger.rangeMax, bollingerMax);
}

// Each record is its items and groups in the order older files hold them;
// Bollinger and Envelope also take 146 in the item group as the input's
// output, Volatility Bands doesn't.
class PriceBandRecords : public PriceBands {
protected:
    // Returns a copy of the bytes, so an expected item group can be written in place as a chain on
    // a temporary builder and still outlive it.
    static std::vector<uint8_t> Bytes(const TaggedBytes& bytes) { return bytes.Get(); }
};

// The fields are set away from their defaults, since a field left at its default would look right
// after loading even if it had never been saved.
TEST_F(PriceBandRecords, EachRoundTripsInItsOrder) {
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& bollinger = chart.Add<CStudyBollinger>(0, &ma);
    bollinger.length = 9;
    bollinger.width = 1.5;
    bollinger.showBasis = 0;
    bollinger.upperStyle.m_penWidth = 3;
    auto& envelope = chart.Add<CStudyEnvelope>(0, &chart.Root());
    CStudyInputList inputs = chart.InputsForLoading();
    // The Envelope is moved to output 1 of the bars. The default is the close, so the loaded copy
    // can only have this index if the record holds it.
    ASSERT_TRUE(envelope.SetInputFromList(inputs, inputs.IndexOf(&chart.Root(), 1)));
    envelope.type = CStudyMA::kExponential;
    envelope.offset = 7;
    envelope.upperPercent = 2.5;
    envelope.lowerPercent = 3.5;
    envelope.showAverage = 0;
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    volatility.bandAverage = 5;
    volatility.summingPeriod = 6;
    volatility.deviationFactor = 2.25;
    volatility.lowBandAdjustment = 0.75;
    volatility.scaleFlags = 3;
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    acceleration.length = 11;
    acceleration.showBands = 0;
    acceleration.lastValueLabel = 0;

    // The order of the groups differs between studies and is part of the format. Bollinger and
    // Volatility Bands write the middle line's style first, while Envelope and Acceleration Bands
    // write it third. The item numbers are matched by value: 133 holds the length, 173 the width
    // and 154 the flag for the middle line.
    ExpectRecordLayout(bollinger, Bytes(TaggedBytes().Int(133, 9).Double(173, 1.5).Int(154, 0)),
                       {SavedGroup(bollinger.middleStyle), SavedGroup(bollinger.upperStyle),
                        SavedGroup(bollinger.lowerStyle), SavedGroup(bollinger.valueScale),
                        InputRefBytes(bollinger), SavedGroup(bollinger.GetLineTools())});
    ExpectRecordLayout(envelope,
                       Bytes(TaggedBytes()
                                 .Int(133, 20)
                                 .Int(145, 7)
                                 .Int(132, 1)
                                 .Double(187, 2.5)
                                 .Double(188, 3.5)
                                 .Int(154, 0)),
                       {SavedGroup(envelope.upperStyle), SavedGroup(envelope.lowerStyle),
                        SavedGroup(envelope.middleStyle), SavedGroup(envelope.valueScale),
                        InputRefBytes(envelope), SavedGroup(envelope.GetLineTools())});
    ExpectRecordLayout(
        volatility,
        Bytes(TaggedBytes().Int(366, 5).Int(367, 6).Double(368, 2.25).Double(369, 0.75)),
        {SavedGroup(volatility.middleStyle), SavedGroup(volatility.upperStyle),
         SavedGroup(volatility.lowerStyle), SavedGroup(volatility.valueScale),
         InputRefBytes(volatility), SavedGroup(volatility.GetLineTools())});
    // Acceleration Bands save no reference to their input, so unlike the other three layouts this
    // one has no such group. After loading, their input is at the default, the close.
    ExpectRecordLayout(acceleration, Bytes(TaggedBytes().Int(133, 11).Int(185, 0).Int(186, 1)),
                       {SavedGroup(acceleration.upperStyle), SavedGroup(acceleration.lowerStyle),
                        SavedGroup(acceleration.middleStyle), SavedGroup(acceleration.valueScale),
                        SavedGroup(acceleration.GetLineTools())});

    // Each copy starts without an input and with default settings, so whatever it holds after the
    // round trip came from the record. Finding the average again as the input shows that the
    // reference was resolved within the chart.
    CStudyBollinger loadedBollinger(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, bollinger, loadedBollinger);
    EXPECT_EQ(loadedBollinger.GetInputStudy(), &ma);
    EXPECT_EQ(loadedBollinger.width, 1.5);
    EXPECT_EQ(loadedBollinger.upperStyle.m_penWidth, 3);
    CStudyEnvelope loadedEnvelope(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, envelope, loadedEnvelope);
    EXPECT_EQ(loadedEnvelope.GetInput().outputIndex, 1);
    EXPECT_EQ(loadedEnvelope.offset, 7);
    EXPECT_EQ(loadedEnvelope.lowerPercent, 3.5);
    CStudyVolatilityBands loadedVolatility(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, volatility, loadedVolatility);
    EXPECT_EQ(loadedVolatility.summingPeriod, 6);
    EXPECT_EQ(loadedVolatility.scaleFlags, 3);
    CStudyAccBands loadedAcceleration(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, acceleration, loadedAcceleration);
    EXPECT_EQ(loadedAcceleration.showBands, 0);
    EXPECT_EQ(loadedAcceleration.GetInput().outputIndex, CStudyBars::kClose);
}

TEST_F(PriceBandRecords, OlderItemsAndDamagedValues) {
    // Items only, every group missing: 146 (where taken), and a band
    // average and summing period of 0 or less read as 1.
    const auto load = [&](CStudy& study, const TaggedBytes& items) {
        // Wraps the items under test in the nesting of a study record and leaves out every group
        // that would normally follow them.
        const std::vector<uint8_t> bytes =
            TaggedBytes().Begin().Begin().Int(198, 5).Append(items).End().End().Get();
        TempFolder folder("band_records");
        const std::string path = folder.PathOf("older.bin");
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before it is opened for reading below.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        CTaggedFile file;
        // A failure here leaves only this function, not the test. The checks after the call would
        // still run, on a study that was never loaded.
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        study.Load(file);
        EXPECT_FALSE(file.HasError());
        // Loading reads only the number of the input's output. This step then ties it to a study
        // of the chart, and with no reference in the record that is the chart's bars.
        study.ResolveInput(chart.InputsForLoading());
    };
    CStudyBollinger bollinger(nullptr, &chart.Data(), -1);
    load(bollinger, TaggedBytes().Int(146, CStudyBars::kLow));
    EXPECT_EQ(bollinger.GetInput().outputIndex, CStudyBars::kLow);
    EXPECT_EQ(bollinger.GetInputStudy(), &chart.Root());
    CStudyEnvelope envelope(nullptr, &chart.Data(), -1);
    // An offset of 501 is one past the largest the dialog accepts, and it reads as 0. The type 3
    // is one past the weighted average, which the dialog lists at index 2, and it reads as the
    // simple average.
    load(envelope, TaggedBytes().Int(146, CStudyBars::kHigh).Int(145, 501).Int(132, 3));
    EXPECT_EQ(envelope.GetInput().outputIndex, CStudyBars::kHigh);
    EXPECT_EQ(envelope.offset, 0);
    EXPECT_EQ(envelope.type, CStudyMA::kSimple);
    CStudyVolatilityBands volatility(nullptr, &chart.Data(), -1);
    // Item 146 is present here but must have no effect: the input stays on the close and doesn't
    // move to the high.
    load(volatility, TaggedBytes().Int(146, CStudyBars::kHigh).Int(366, 0).Int(367, -4));
    EXPECT_EQ(volatility.GetInput().outputIndex, CStudyBars::kClose);
    EXPECT_EQ(volatility.bandAverage, 1);
    EXPECT_EQ(volatility.summingPeriod, 1);
}

// Bollinger and Acceleration Bands become their script sources in an
// interval chain: a weekly study on them reads the bands of the weekly bars.
TEST_F(PriceBands, BollingerAndAccelerationBandsBecomeTheirScriptSources) {
    chart.ServeOtherIntervals();
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    bollinger.length = 4;
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    acceleration.length = 4;
    // Both averages work on weekly bars while the studies they read run at the chart's own
    // interval, so the bands can't be read directly and have to be worked out again from weekly
    // bars.
    auto& onBollinger = chart.Add<IntervalAverageStudy>(0, &bollinger, 2, kIntervalWeekly);
    auto& onAcceleration = chart.Add<IntervalAverageStudy>(0, &acceleration, 2, kIntervalWeekly);
    CStudyInputList inputs = chart.InputsForLoading();
    // Without this the average would read the bands' main output, the basis. Choosing output 0
    // checks that the script source carries the chosen line through.
    ASSERT_TRUE(onBollinger.SetInputFromList(inputs, inputs.IndexOf(&bollinger, 0)));
    chart.Load(bars, bars.Size());

    // The expected values come from a second chart, which holds the same bars folded to weekly
    // ones and ordinary studies on them. The lengths must match those above, or the two sides
    // would differ for that reason alone.
    FakeChart weekly(router, kIntervalWeekly);
    auto& wBollinger = weekly.Add<CStudyBollinger>(0, &weekly.Root());
    wBollinger.length = 4;
    auto& wAcceleration = weekly.Add<CStudyAccBands>(0, &weekly.Root());
    wAcceleration.length = 4;
    weekly.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());

    // The Bollinger study reads its upper band, the other its main output.
    ExpectReadsThroughSource<CScriptBolBndSource>(onBollinger, *wBollinger.GetOutput(0));
    // Output 2 is the midpoint, the main output, which this average reads because no other was
    // chosen for it.
    ExpectReadsThroughSource<CScriptAccBndSource>(onAcceleration, *wAcceleration.GetOutput(2));
}

using PriceBandDialogs = PriceBands;

TEST_F(PriceBandDialogs, TheBollingerDialogEditsWidthBasisAndInput) {
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    chart.Load(bars, 60);
    // The place of the average in the source list is looked up before the dialog opens and
    // required to exist, so the script below can't select a missing entry.
    const int32_t average = chart.InputsForDialog(bollinger).IndexOf(&ma, 0);
    ASSERT_GE(average, 0);
    // The function plays the user. It is handed over first and runs while EditProperties has the
    // dialog open, so its checks see the controls as the study filled them, and the checks after
    // the call see what OK wrote back.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Bollinger Bands");
        EXPECT_EQ(c.GetText(kLength), "20");
        EXPECT_EQ(c.GetText(CDlgPropBollinger::kWidth), "2");
        EXPECT_EQ(c.GetCheck(CDlgPropBollinger::kShowBasis), 1);
        EXPECT_EQ(c.GetCurSel(ids::kSource),
                  chart.InputsForDialog(bollinger).IndexOf(&chart.Root(), CStudyBars::kClose));
        c.Type(CDlgPropBollinger::kWidth, "2.5");
        // The box starts checked, so one click clears it and the basis is hidden on OK.
        c.Click(CDlgPropBollinger::kShowBasis);
        c.Select(ids::kSource, average);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(bollinger), dialogs::kIdOk);
    EXPECT_EQ(bollinger.width, 2.5);
    EXPECT_EQ(bollinger.showBasis, 0);
    EXPECT_EQ(bollinger.GetInputStudy(), &ma);
}

TEST_F(PriceBandDialogs, TheEnvelopeDialogEditsTypeOffsetAndPercents) {
    auto& envelope = chart.Add<CStudyEnvelope>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Envelope");
        EXPECT_EQ(c.GetCurSel(ids::kAverageType), 0);
        EXPECT_EQ(c.GetText(CDlgPropEnvelope::kUpperPercent), "10");
        EXPECT_EQ(c.GetCheck(CDlgPropEnvelope::kShowAverage), 1);
        c.Type(kPriceBandStudiesOffset, "501");
        c.Click(dialogs::kIdOk);
        // A rejected value must keep the dialog open, so that the user can correct it. The same
        // dialog then takes 5, which is within 0 to 500.
        EXPECT_FALSE(c.IsEnded());
        c.Type(kPriceBandStudiesOffset, "5");
        // Entry 2 of the list is the weighted average; entry 0, selected at the start, is the
        // simple one.
        c.Select(ids::kAverageType, 2);
        c.Type(CDlgPropEnvelope::kUpperPercent, "3.5");
        c.Type(CDlgPropEnvelope::kLowerPercent, "4");
        c.Click(CDlgPropEnvelope::kShowAverage);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(envelope), dialogs::kIdOk);
    // Exactly one message is expected, so the second OK, with valid values, must not raise
    // another.
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 0 and 500."});
    EXPECT_EQ(envelope.offset, 5);
    EXPECT_EQ(envelope.type, CStudyMA::kWeighted);
    EXPECT_EQ(envelope.upperPercent, 3.5);
    EXPECT_EQ(envelope.lowerPercent, 4.0);
    EXPECT_EQ(envelope.showAverage, 0);
    // The title is built from the edited fields, so it changes with them: the offset, the type and
    // both percents all differ from the defaults.
    EXPECT_EQ(TitleOf(envelope), "ENV(Close,20,5,Wted,3.5%,4%)");
}

// The band average and summing period are unchecked whole numbers: 0 comes
// back as 1. The dialog offers the source (the study saves its input).
TEST_F(PriceBandDialogs, TheVolatilityBandsDialogKeepsItsPeriodsAtOneOrMore) {
    auto& volatility = chart.Add<CStudyVolatilityBands>(0, &chart.Root());
    chart.Load(bars, 60);
    const int32_t high = chart.InputsForDialog(volatility).IndexOf(&chart.Root(), 1);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Volatility Bands");
        EXPECT_EQ(c.GetText(CDlgPropVolatilityBands::kBandAverage), "8");
        EXPECT_EQ(c.GetText(CDlgPropVolatilityBands::kSummingPeriod), "13");
        EXPECT_EQ(c.GetText(CDlgPropVolatilityBands::kDeviationFactor), "3.55");
        EXPECT_EQ(c.GetText(CDlgPropVolatilityBands::kLowBandAdjustment), "0.9");
        // A 0 is accepted without a message and raised to 1, unlike the Envelope's offset, which
        // is refused when it is out of range. Both periods are tried, since each has to be
        // corrected separately.
        c.Type(CDlgPropVolatilityBands::kBandAverage, "0");
        c.Type(CDlgPropVolatilityBands::kSummingPeriod, "0");
        c.Type(CDlgPropVolatilityBands::kDeviationFactor, "2");
        c.Select(ids::kSource, high);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(volatility), dialogs::kIdOk);
    EXPECT_EQ(volatility.bandAverage, 1);
    EXPECT_EQ(volatility.summingPeriod, 1);
    EXPECT_EQ(volatility.deviationFactor, 2.0);
    // The input has moved from the close to output 1, the entry chosen in the source list.
    EXPECT_EQ(volatility.GetInput().outputIndex, 1);
}

TEST_F(PriceBandDialogs, TheAccelerationBandsDialogEditsItsShowFlags) {
    auto& acceleration = chart.Add<CStudyAccBands>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Acceleration Bands");
        EXPECT_EQ(c.GetCheck(CDlgPropAccBands::kShowBands), 1);
        EXPECT_EQ(c.GetCheck(CDlgPropAccBands::kShowMidpoint), 1);
        c.Type(kLength, "12");
        c.Click(CDlgPropAccBands::kShowMidpoint);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(acceleration), dialogs::kIdOk);
    EXPECT_EQ(acceleration.length, 12);
    // Only the midpoint's box was clicked. The bands' flag must still be 1, which shows that the
    // two boxes aren't tied to the same field.
    EXPECT_EQ(acceleration.showBands, 1);
    EXPECT_EQ(acceleration.showMidpoint, 0);
}

}  // namespace
