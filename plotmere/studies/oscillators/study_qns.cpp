/*
 * Compares a stochastic of the prices with the same stochastic of their -DI and plots the result
 * as a bounded line. Both calculation routes, on the chart's bars and on an interval's bars, meet
 * in one step that fills the directional outputs and then chains one to three QNS passes by mode.
 * The directional sums stay in members between runs, so a reset must clear them along with the
 * base's state. Output 0 carries the mode's name, which the title and the report row read back.
 */
#include "plotmere/studies/oscillators/study_qns.h"

#include <algorithm>

#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qns.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_source.h"

namespace {

// The QNS of the prices against x, x serving as its own high, low and close.
void Qns(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
         const CSeriesView& x, CSeries& dst, int32_t start, int32_t n, bool invert) {
    CalcQNSSeries(high, low, close, x, x, x, dst, start, n, false, n, invert);
}

}  // namespace

CStudyQNS::CStudyQNS(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0x669966;
    // Outputs are fetched by number, so the Add calls must follow the Output enum: "QNS" is 0,
    // "-DI" is 2, "SQNS" is 6.
    m_outputs.Add("QNS", kMainOutput);
    m_outputs.Add("+DI", kHiddenOutput);
    m_outputs.Add("-DI", kHiddenOutput);
    m_outputs.Add("ADX", kHiddenOutput);
    m_outputs.Add("Temp1", kHiddenOutput);
    m_outputs.Add("Temp2", kHiddenOutput);
    m_outputs.Add("SQNS", kHiddenOutput);
}

// Unknown modes share the default with the standard one, as they do in Compute, so the name
// matches the passes that ran.
const char* CStudyQNS::ModeName(int32_t mode) {
    switch (mode) {
        case kFast:
            return "QNS Fast";
        case kOverboughtOversold:
            return "QNS OB/OS";
        default:
            return "QNS";
    }
}

void CStudyQNS::Compute(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                        int32_t start, CSeries& dst) {
    // Must run before the switch, since the first pass of every mode reads the -DI written here.
    // The sums are passed as members so that a run starting at a later bar goes on from the
    // previous run.
    CalcADXSeries(high, low, close, *MutableOutput(kPlusDI), *MutableOutput(kMinusDI),
                  *MutableOutput(kADX), start, kLength, kLength, m_trueRange, m_plusDM, m_minusDM);
    const CSeries& minusDI = *GetOutput(kMinusDI);
    CSeries& temp1 = *MutableOutput(kTemp1);
    CSeries& temp2 = *MutableOutput(kTemp2);
    switch (mode) {
        // Two passes: 8 bars of -DI into "Temp1", then 5 bars of "Temp1", inverted, into dst.
        // "Temp1" is an output and not a local because the second pass looks back at bars before
        // start, which earlier runs filled.
        case kFast:
            Qns(high, low, close, minusDI, temp1, start, 8, false);
            Qns(high, low, close, temp1, dst, start, 5, true);
            break;
        case kOverboughtOversold:
            // The first two passes are those of the fast mode, but the second ends in "Temp2", so
            // dst receives just the final 10-bar pass, which is not inverted.
            Qns(high, low, close, minusDI, temp1, start, 8, false);
            Qns(high, low, close, temp1, temp2, start, 5, true);
            Qns(high, low, close, temp2, dst, start, 10, false);
            break;
        default:
            Qns(high, low, close, minusDI, dst, start, 8, false);
            break;
    }
}

void CStudyQNS::CalculateBuiltIn() {
    // "SQNS" belongs to the interval's bars: grown here it would be cleared
    // over the whole chart on every tick.
    const CSeries* close = BeginCalculation(kLength, 0, 0, kSourceQNS);
    if (!close) return;
    // High and low fall back on the close separately. With neither field, all three prices are
    // equal on a bar and movement comes from the changes between bars.
    const CSeries* high = GetInputStudy()->FindOutputByFlags(kHighField);
    const CSeries* low = GetInputStudy()->FindOutputByFlags(kLowField);
    Compute(high ? *high : *close, low ? *low : *close, *close, m_lastComputedBar,
            *MutableOutput(kQNS));
    Retitle();
    FinishCalculation(close->GetCount(), {{GetOutput(kQNS), &style}});
}

void CStudyQNS::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(kLength, kPlusDI);
    if (!field) return;
    // back() needs at least one source, so it is read after the field check.
    const CScriptSource& source = *GetScriptSources().back();
    const CSeries* high = source.FindSeriesByFlags(CScriptSource::kHighField);
    const CSeries* low = source.FindSeriesByFlags(CScriptSource::kLowField);
    Compute(high ? *high : *field, low ? *low : *field, *field, GetSourceLastComputedBar(),
            *MutableOutput(kSourceQNS));
    // The working outputs stay on the interval's bars in this route; "QNS" alone is brought back
    // to the chart's bars, by which it is drawn and reported.
    MapIntervalValues(*GetOutput(kSourceQNS), *MutableOutput(kQNS));
    Retitle();
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kQNS), &style}});
}

void CStudyQNS::FormatTitle(std::string& title) const {
    title = GetOutput(kQNS)->GetName();
}

void CStudyQNS::ResetCalculation() {
    // A recalculation from the first bar must not continue old sums; these are the values the
    // members start with.
    m_trueRange = kNoValue;
    m_plusDM = 0.0;
    m_minusDM = 0.0;
    CIntervalStudy::ResetCalculation();
}

void CStudyQNS::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetLastComputedBar() == 0) return;
    // The dialog offers types 0 to 6; 7, which other studies draw, is a line
    // here as any unknown type is.
    const int32_t type =
        displayType == plot::kDisplayShadedBandsUpperLine ? plot::kDisplayLine : displayType;
    DrawDisplayType(*ctx, *GetOutput(kQNS), style, type,
                    {upperLevel, lowerLevel, upperColor, lowerColor});
}

void CStudyQNS::ComputeValueRange(int32_t, int32_t lastBar) {
    // Set before the early return, so the scale holds even without a label or values.
    SetFixedRange(*this, 100.0, -100.0);
    const CSeries& qns = *GetOutput(kQNS);
    if (!lastValueLabel || qns.GetCount() == 0 || lastBar < 0) return;
    ResetValueLabels(*this);
    // With last computed bar 99 and a view ending at bar 120, the label takes the value of bar 99.
    AddValueLabel(*this, {&qns, style.m_penColor}, std::min(lastBar, GetLastComputedBar()));
}

void CStudyQNS::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& qns = *GetOutput(kQNS);
    if (!ReportsBar(*this, qns, bar)) return;
    SetReportRow(chart.reportTable, qns.GetName(), GetValueFormat(), qns, bar, secondBar,
                 style.m_penColor);
}

int32_t CStudyQNS::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQNS;
    using V = QNSValues;
    static const DialogBindings<S, V> bindings{
        param::Clamped(&S::mode, &V::mode, kStandard, kOverboughtOversold),
        param::Custom<S, V>(
            [](const S& s, V& v) {
                // A type outside the dialog's choices is shown as 0, the line, which is also how
                // Draw treats it.
                const bool known = s.displayType >= 0 && s.displayType <= plot::kDisplayColumns;
                v.bands = {known ? s.displayType : 0, s.upperLevel, s.lowerLevel, s.upperColor,
                           s.lowerColor};
            },
            [](S& s, const V& v) {
                // A negative display value carries no choice, so the study keeps its type.
                if (v.bands.display >= 0) s.displayType = v.bands.display;
                s.upperLevel = v.bands.upper;
                s.lowerLevel = v.bands.lower;
                s.upperColor = v.bands.upperColor;
                s.lowerColor = v.bands.lowerColor;
            }),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
    };
    CDlgPropQNS dialog;
    const int32_t result = EditStudyProperties(*this, inputs, dialog, bindings);
    // The title reads output 0's name, so a changed mode must be written there without waiting for
    // a calculation.
    if (result == kDialogOk) Retitle();
    return result;
}

const StudyRecord& CStudyQNS::Record() {
    using S = CStudyQNS;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Double(kTagUpperLevel, &S::upperLevel),
         record::Double(kTagLowerLevel, &S::lowerLevel),
         record::Color(kTagUpperColor, &S::upperColor),
         record::Color(kTagLowerColor, &S::lowerColor),
         record::Int(kTagDisplayType, &S::displayType),
         record::Range(kTagMode, &S::mode, kStandard, kOverboughtOversold),
         record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::style), record::ValueScale(), record::InputRefWithoutOldIndex(),
         record::Tools()}};
    return shape;
}

void CStudyQNS::Load(CTaggedFile& file) {
    RecordedStudy::Load(file);
    // The mode is known only once the record is read; until then output 0 has the constructor's
    // name.
    Retitle();
}
