/*
 * Derives a median line and two unequal bands from close, high and low, keeping each intermediate
 * step in a hidden output of the study. Calculate() hands all ten outputs to one routine, which
 * fills the steps and the visible lines together. The two lengths act as divisors, so both ways of
 * setting them from outside, the dialog and the record, go through a length rule instead of a
 * plain copy. All three lines always show, as the base class's default is kept.
 */
#include "plotmere/studies/bands/study_volatility_bands.h"

#include "plotmere/core/format/general_number.h"
#include "plotmere/core/math/volatility_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_volatility_bands.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

namespace {

// The two inner lists differ in order: the indexes go upper, lower, middle, but the row names go
// upper, middle, lower. Matching them up by position would label the median's row as the lower
// band's.
constexpr CBandStudy::Shape kVolatilityBandsShape{
    {CStudyVolatilityBands::kUpper, CStudyVolatilityBands::kLower, CStudyVolatilityBands::kMedian},
    CBandStudy::RangeRule::kBands,
    CBandStudy::Labels::kAll,
    {"VB Upper", "VB Median", "VB Lower"}};

}  // namespace

CStudyVolatilityBands::CStudyVolatilityBands(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kVolatilityBandsShape) {
    commandId = kCommand;
    upperStyle.m_penWidth = 2;
    upperStyle.m_penColor = 0x999966;
    lowerStyle.m_penWidth = 2;
    lowerStyle.m_penColor = 0x999966;
    middleStyle.m_penWidth = 2;
    middleStyle.m_penColor = 0x3366FF;
    // These seven take indexes 0 to 6 and must come first, in the enum's order, so that Upper,
    // Lower and Median land on 7, 8 and 9. A new step needs an entry both here and in the enum, at
    // the same place.
    for (const char* step :
         {"typ", "typAdj", "dev", "devHigh", "devLow", "medianAvg", "medianAvgEMA"})
        m_outputs.Add(step, kHiddenOutput);
    m_outputs.Add("Upper", kHighField);
    m_outputs.Add("Lower", kLowField);
    m_outputs.Add("Median", kMainOutput);
}

void CStudyVolatilityBands::Calculate() {
    // An input without high and low (an average, one output) gives nothing.
    const CSeries* close = BeginCalculation(kMinimumBars, kPriceOutputs);
    // Past this check the input study is known to have its high and low outputs, which is why
    // InputOutput() is dereferenced below without a test.
    if (!close) return;
    const auto out = [this](int32_t index) -> CSeries& { return *MutableOutput(index); };
    // No last computed bar is passed, unlike in the Bollinger and Envelope studies, so each call
    // works through the whole series. With the defaults 8 and 13 the lines stay empty through bar
    // 3 x 8 + 2 x 13 = 50, and bar 51 is the first that can hold a value, though two bars are
    // enough to get here.
    CalcVolatilityBandsSeries(*close, *InputOutput(kHighOutput), *InputOutput(kLowOutput),
                              out(kTypicalPrice), out(kMove), out(kAverageMove), out(kSmoothedMove),
                              out(kLowerWidth), out(kEMA1), out(kEMA2), out(kUpper), out(kLower),
                              out(kMedian), bandAverage, summingPeriod, deviationFactor,
                              lowBandAdjustment);
    const std::string parameters = Parameters();
    RetitleOutput(kUpper, "VBUpper(" + parameters + ")");
    RetitleOutput(kLower, "VBLower(" + parameters + ")");
    RetitleOutput(kMedian, "VBMed(" + parameters + ")");
    FinishBands(close->GetCount());
}

std::string CStudyVolatilityBands::Parameters() const {
    return InputOutputName() + "," + std::to_string(bandAverage) + "," +
           std::to_string(summingPeriod) + "," + FormatGeneral(deviationFactor) + "," +
           FormatGeneral(lowBandAdjustment);
}

void CStudyVolatilityBands::GetTitle(std::string& title) const {
    title = "VB(" + Parameters() + ")";
}

int32_t CStudyVolatilityBands::EditProperties(CStudyInputList& inputs) {
    using S = CStudyVolatilityBands;
    using V = VolatilityBandsValues;
    static const DialogBindings<S, V> bindings{
        // The dialog's edits check nothing; 0 would divide by zero.
        param::Length(&S::bandAverage, &V::bandAverage),
        param::Length(&S::summingPeriod, &V::summingPeriod),
        param::Same(&S::deviationFactor, &V::deviationFactor),
        param::Same(&S::lowBandAdjustment, &V::lowBandAdjustment),
        StyleBinding<V>(),
    };
    CDlgPropVolatilityBands dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyVolatilityBands::Record() {
    using S = CStudyVolatilityBands;
    // The input reference is the form without the old index, not the InputRef() of the Bollinger
    // and Envelope records, so their lists can't be copied here unchanged.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Length(kTagBandAverage, &S::bandAverage),
                                    record::Length(kTagSummingPeriod, &S::summingPeriod),
                                    record::Double(kTagDeviationFactor, &S::deviationFactor),
                                    record::Double(kTagLowBandAdjustment, &S::lowBandAdjustment)},
                                   {record::Member(&S::middleStyle), record::Member(&S::upperStyle),
                                    record::Member(&S::lowerStyle), record::ValueScale(),
                                    record::InputRefWithoutOldIndex(), record::Tools()}};
    return shape;
}
