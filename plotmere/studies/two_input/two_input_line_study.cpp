/*
 * Gives a study of two inputs its common line behaviour: one output that is drawn, ranged and
 * reported by the same display type, bands and style. A derived class does its math into output 0
 * and then calls FinishLine, after which the other methods have values to show. The band members
 * travel to and from the dialog as one BandValues group, and DisplayItems and Groups give derived
 * classes the matching parts of their saved record.
 */
#include "plotmere/studies/two_input/two_input_line_study.h"

#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

// The chart's price study, else the first input; none for a study made for
// loading, whose inputs the layout names.
CStudy* DefaultSecondInput(CStudy* input, CChartData* chart) {
    if (!input) return nullptr;
    // Reached only with a first input, so a study made for loading gets no second one even when
    // the chart has a price study.
    return chart && chart->priceStudy ? chart->priceStudy : input;
}

}  // namespace

CTwoInputLineStudy::CTwoInputLineStudy(CStudy* input, CChartData* chart, int32_t id,
                                       std::string outputName)
    : CTwoInputStudy(input, DefaultSecondInput(input, chart), chart, id),
      m_rowName(std::move(outputName)) {
    // Reads the member and not the parameter, because outputName has already been moved from in
    // the initializer list.
    m_outputs.Add(m_rowName, kMainOutput);
}

void CTwoInputLineStudy::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                              const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& output = *GetOutput(0);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || output.GetCount() == 0) return;
    DrawDisplayType(*ctx, output, style, displayType, Bands());
}

void CTwoInputLineStudy::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput output{GetOutput(0), style.m_penColor};
    // Must follow the same display type as Draw: for values 5 to 9, a histogram needs 0 to 9 in
    // view, while other types can use 5 to 9.
    if (displayType == plot::kDisplayHistogram) {
        RangeFromZero(*this, output, firstBar, lastBar);
    } else {
        RangeFormB(*this, output, firstBar, lastBar);
    }
}

void CTwoInputLineStudy::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& output = *GetOutput(0);
    if (!ReportsBar(*this, output, bar)) return;
    // The row keeps the name given at construction, although FinishLine renames the output to the
    // full title.
    SetReportRow(chart.reportTable, m_rowName, GetValueFormat(), output, bar, secondBar,
                 style.m_penColor);
}

std::string CTwoInputLineStudy::SecondInputOutputName() const {
    const CSeries* output = SecondInputOutput(m_second.outputIndex);
    return output ? output->GetName() : std::string();
}

void CTwoInputLineStudy::FinishLine(int32_t count) {
    // Renamed before FinishCalculation, so the dependents updated there already find the new name.
    RetitleOutput(0);
    FinishCalculation(count, {{GetOutput(0), &style}});
}

plot::DisplayBands CTwoInputLineStudy::Bands() const {
    // Filled by position: the two bands share a type, as do the two colours, so a swapped pair
    // would still compile.
    return {upperBand, lowerBand, upperBandColor, lowerBandColor};
}

dialogs::BandValues CTwoInputLineStudy::ToBandValues() const {
    return {displayType, upperBand, lowerBand, upperBandColor, lowerBandColor};
}

void CTwoInputLineStudy::FromBandValues(const dialogs::BandValues& values) {
    // Only the display type is range-checked: 7 leaves the present type in place, while the bands
    // and colours are taken as given.
    if (values.display >= 0 && values.display <= kLastDisplayType) displayType = values.display;
    upperBand = values.upper;
    lowerBand = values.lower;
    upperBandColor = values.upperColor;
    lowerBandColor = values.lowerColor;
}

std::vector<StudyRecord::Item> CTwoInputLineStudy::DisplayItems() {
    using S = CTwoInputLineStudy;
    // The display type has the same limits here as in FromBandValues, so a type added to the list
    // has to move kLastDisplayType for both.
    return {record::Double(kTagUpperBand, &S::upperBand),
            record::Double(kTagLowerBand, &S::lowerBand),
            record::Color(kTagUpperColor, &S::upperBandColor),
            record::Color(kTagLowerColor, &S::lowerBandColor),
            record::Range(kTagDisplayType, &S::displayType, 0, kLastDisplayType)};
}

std::vector<StudyRecord::Group> CTwoInputLineStudy::Groups() {
    using S = CTwoInputLineStudy;
    return {record::Member(&S::style), record::ValueScale(), record::InputRefWithoutOldIndex(),
            record::SecondInputRef(), record::Tools()};
}
