/*
 * Computes a simple moving average and a copy of it moved by a constant, and declares how the
 * study's settings are saved and edited. Both calculations take a series from a begin call, stop
 * if it is null, write from the last computed bar on, and close with a finish call. Record and
 * EditProperties each list the settings by member pointer, so a new setting that is both saved and
 * edited needs an entry in each.
 */
#include "plotmere/studies/testing/properties_study.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/dialogs/studies/study_value_mappings.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/testing/properties_dialog.h"

namespace study_kit {

namespace {

// These indexes follow the order of the m_outputs.Add calls in the constructor; the two must
// change together.
constexpr int32_t kLine = 0;
constexpr int32_t kBand = 1;
constexpr int32_t kIntervalLine = 2;
constexpr int32_t kIntervalBand = 3;

// The band beside a line from `start` on.
void ShiftSeries(const CSeries& line, CSeries& band, int32_t start, double shift) {
    const int32_t count = line.GetCount();
    for (int32_t i = start; i < count; ++i) {
        const double value = line.GetValue(i);
        // A missing value stays missing instead of having the shift added to its marker. With a
        // shift of 1.5, a line value of 20 gives 21.5.
        band.GetBuffer()[i] = IsNoValue(value) ? kNoValue : value + shift;
    }
    band.SetCount(count);
}

}  // namespace

PropertiesStudy::PropertiesStudy(CStudy* input, CChartData* chart, int32_t id)
    : KitStudy(input, chart, id) {
    parameter = 10;
    m_outputs.Add("Line", kMainOutput);
    m_outputs.Add("Band", 0);
    m_outputs.Add("SLine", kHiddenOutput);
    m_outputs.Add("SBand", kHiddenOutput);
    style.m_penColor = 0x0000FF;
    bandStyle.m_penColor = 0xFF0000;
    bandStyle.m_penStyle = 2;
}

const StudyRecord& PropertiesStudy::Record() const {
    using S = PropertiesStudy;
    // The order of the groups is part of the saved layout: the band's style comes after the input
    // reference, so moving an entry changes the bytes written.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::parameter), record::Double(kTagShift, &S::shift),
         record::OneOf(kTagDisplayMode, &S::displayMode, {0, 3, 4, 5}),
         record::Double(kTagUpperLevel, &S::upperLevel),
         record::Double(kTagLowerLevel, &S::lowerLevel),
         record::Color(kTagUpperColor, &S::upperColor),
         record::Color(kTagLowerColor, &S::lowerColor),
         record::Range(kTagStrength, &S::strength, 0, 20),
         record::Int(kTagValueFormat, &S::valueFormat), record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::style), record::ValueScale(), record::InputRef(),
         record::Member(&S::bandStyle), record::Tools()}};
    return shape;
}

void PropertiesStudy::CalculateBuiltIn() {
    const CSeries* input = BeginCalculation(parameter);
    if (!input) return;
    // The line is computed first because the band is read from it, and both resume at the same
    // bar.
    CalcSMASeries(*input, *MutableOutput(kLine), m_lastComputedBar, parameter, 0);
    ShiftSeries(*GetOutput(kLine), *MutableOutput(kBand), m_lastComputedBar, shift);
    FinishCalculation(input->GetCount(), {{GetOutput(kLine), &style}});
}

void PropertiesStudy::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(parameter, 2);
    if (!field) return;
    // The hidden outputs are indexed by the interval's bars, so they resume from the interval's
    // own position and not from m_lastComputedBar, which the chart-bar calculation uses.
    const int32_t start = GetSourceLastComputedBar();
    CalcSMASeries(*field, *MutableOutput(kIntervalLine), start, parameter, 0);
    ShiftSeries(*GetOutput(kIntervalLine), *MutableOutput(kIntervalBand), start, shift);
    // The shift is applied on the interval's bars, and only then are both results mapped onto the
    // chart's bars.
    MapIntervalValues(*GetOutput(kIntervalLine), *MutableOutput(kLine));
    MapIntervalValues(*GetOutput(kIntervalBand), *MutableOutput(kBand));
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kLine), &style}});
}

void PropertiesStudy::FormatTitle(std::string& title) const {
    // The qualified call picks the kit's title; this class's own GetTitle goes to CIntervalStudy
    // instead.
    KitStudy::GetTitle(title);
}

int32_t PropertiesStudy::EditProperties(CStudyInputList& inputs) {
    using S = PropertiesStudy;
    using V = PropertiesValues;
    // The bindings hold member pointers, not values, so one static list serves every study of this
    // class.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::parameter, &V::length),
        param::Same(&S::shift, &V::shift),
        param::Custom<S, V>(
            [](const S& s, V& v) {
                v.bands = {dialogs::LevelDisplayToIndex(s.displayMode), s.upperLevel, s.lowerLevel,
                           s.upperColor, s.lowerColor};
            },
            [](S& s, const V& v) {
                s.displayMode = dialogs::IndexToLevelDisplay(v.bands.display, s.displayMode);
                s.upperLevel = v.bands.upper;
                s.lowerLevel = v.bands.lower;
                s.upperColor = v.bands.upperColor;
                s.lowerColor = v.bands.lowerColor;
            }),
        param::Strength(&S::strength, &V::strength),
        param::ValueFormat(&S::valueFormat, &V::valueFormat),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
        param::Style(&S::bandStyle, &V::band),
    };
    PropertiesDialog dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

}  // namespace study_kit
