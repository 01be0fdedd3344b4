/*
 * Draws one oscillator whose formula, look and scale depend on a selected mode. Three modes smooth
 * a Williams %R computed over different lengths, and the fourth compares a short moving average of
 * the close with a longer one. Calculation, drawing, range and titles take the mode from
 * ValidMode, and LookOf turns it into a title, pen and level lines. Calculate fills the main
 * output and, in bias mode, a signal line; Draw refreshes the pen fields that the label and report
 * code also read.
 */
#include "plotmere/studies/quenlor/study_qts.h"

#include <algorithm>
#include <vector>

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qts.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

struct Level {
    double value;
    platform::ui::COLORREF color;
};

// What each mode draws: the QTS line's colour and width and its level
// lines.
struct ModeLook {
    const char* title;
    platform::ui::COLORREF color;
    int32_t width;
    std::vector<Level> levels;
};

// The mode is the array index, so the rows must stay in the order of the modes and callers must
// pass a named mode or the result of ValidMode. The table is static, which keeps the returned
// reference valid after the call.
const ModeLook& LookOf(CStudyQTS::Mode mode) {
    static const ModeLook looks[] = {
        {"QTS Standard",
         0xFF0000,
         3,
         {{95.0, 0x0000FF}, {65.0, 0xFF99FF}, {50.0, 0x000000}, {25.0, 0xFF99FF}, {5.0, 0x339900}}},
        {"QTS Fast", 0x333366, 3, {{50.0, 0x000000}}},
        {"QTS Bias", 0xCC0099, 2, {{50.0, 0x000000}}},
        {"QTS Confirmation", 0x0000FF, 1, {{1.0, 0x000000}}},
    };
    return looks[mode];
}

constexpr platform::ui::COLORREF kBiasSignalColor = 0xFF0000;
// Mode 3 shades the ratio against 1: above in silver, below in orange.
constexpr double kConfirmationLevel = 1.0;
constexpr platform::ui::COLORREF kAboveColor = 0xC0C0C0;
constexpr platform::ui::COLORREF kBelowColor = 0x00CCFF;

}  // namespace

CStudyQTS::CStudyQTS(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = LookOf(kStandard).color;
    style.m_penWidth = LookOf(kStandard).width;
    biasStyle.m_penColor = kBiasSignalColor;
    m_outputs.Add("QTS", kMainOutput);
    m_outputs.Add("QTS Bias Signal", 0);
    m_outputs.Add("RAW", kHiddenOutput);
    m_outputs.Add("MA1", kHiddenOutput);
    m_outputs.Add("MA2", kHiddenOutput);
}

CStudyQTS::Mode CStudyQTS::ValidMode() const {
    // A stored number outside the known modes, such as 7, is treated as standard without changing
    // the field, which keeps the index in LookOf within its table.
    return mode >= kStandard && mode <= kConfirmation ? static_cast<Mode>(mode) : kStandard;
}

// Shared by the three Williams modes, which differ in the length. The unsmoothed values go to kRaw
// first, because the average over 2 bars that forms the QTS line reads them from there.
void CStudyQTS::CalculateWilliams(const CSeries& close, int32_t length) {
    CalcWilliamsRSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), close,
                        *MutableOutput(kRaw), m_lastComputedBar, length, true);
    CalcEMASeries(*GetOutput(kRaw), *MutableOutput(kQTS), m_lastComputedBar, 2, 0);
}

void CStudyQTS::Calculate() {
    const Mode current = ValidMode();
    // The confirmation mode reads nothing but the close, so it asks for no further outputs; the
    // other modes need the input's high and low.
    const CSeries* close = BeginCalculation(1, current == kConfirmation ? 0 : kPriceOutputs);
    if (!close) return;
    const int32_t start = m_lastComputedBar;
    switch (current) {
        case kStandard:
            CalculateWilliams(*close, 14);
            break;
        case kFast:
            CalculateWilliams(*close, 8);
            break;
        case kBias:
            CalculateWilliams(*close, 55);
            // The signal averages the QTS line that CalculateWilliams has just written, so it is
            // smoothed a second time and cannot be computed earlier.
            CalcEMASeries(*GetOutput(kQTS), *MutableOutput(kBiasSignal), start, 30, 0);
            break;
        case kConfirmation:
            CalcSMASeries(*close, *MutableOutput(kFastAverage), start, 5, 0);
            CalcSMASeries(*close, *MutableOutput(kSlowAverage), start, 20, 0);
            // The fast average over the slow one: averages of 102 and 100 give 1.02, which lies
            // above the level of 1 and is shaded in silver.
            CalcPairValueSeries(*GetOutput(kFastAverage), *GetOutput(kSlowAverage),
                                *MutableOutput(kQTS), start, 1.0, 1.0, false, false, 0);
            break;
    }
    // AddReportRows takes its row label from this name, so the rename keeps the report in step
    // with the mode.
    RetitleOutput(kQTS, LookOf(current).title);
    if (current == kBias) {
        FinishCalculation(close->GetCount(),
                          {{GetOutput(kQTS), &style}, {GetOutput(kBiasSignal), &biasStyle}});
        return;
    }
    FinishCalculation(close->GetCount(), {{GetOutput(kQTS), &style}});
}

void CStudyQTS::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const Mode current = ValidMode();
    const ModeLook& look = LookOf(current);
    // The pen is overwritten from the table on each draw, before the context check, so a mode
    // change reaches it even if nothing is painted. ComputeValueRange and AddReportRows use its
    // colour for the label and the row.
    style.m_penColor = look.color;
    style.m_penWidth = look.width;
    if (current == kBias) biasStyle.m_penColor = kBiasSignalColor;
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    for (const Level& level : look.levels) plot::DrawLevelLine(*ctx, level.value, level.color, 1);
    const CSeries& qts = *GetOutput(kQTS);
    switch (current) {
        case kBias:
            plot::DrawLine(*ctx, *GetOutput(kBiasSignal), biasStyle);
            plot::DrawLine(*ctx, qts, style);
            break;
        case kConfirmation:
            plot::DrawShaded(*ctx, qts, kAboveColor, kBelowColor, kConfirmationLevel,
                             kConfirmationLevel);
            plot::DrawLineBridged(*ctx, qts, style);
            break;
        default:
            plot::DrawLine(*ctx, qts, style);
    }
}

void CStudyQTS::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const CSeries& qts = *GetOutput(kQTS);
    if (ValidMode() == kConfirmation) {
        // The ratio has no fixed bounds, so the old range is cleared before it is widened by the
        // bars in view; the other modes use a fixed 0 to 100.
        ClearValueRange(*this);
        WidenValueRange(*this, qts, firstBar, lastBar);
    } else {
        SetFixedRange(*this, 100.0, 0.0);
    }
    // The range is already set at this point, so leaving early skips just the label.
    if (!lastValueLabel || m_lastComputedBar == 0) return;
    ResetValueLabels(*this);
    AddValueLabel(*this, {&qts, style.m_penColor}, std::min(m_lastComputedBar, lastBar));
}

void CStudyQTS::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& qts = *GetOutput(kQTS);
    if (!ReportsBar(*this, qts, bar)) return;
    SetReportRow(chart.reportTable, qts.GetName(), GetValueFormat(), qts, bar, secondBar,
                 style.m_penColor);
    if (ValidMode() != kBias) return;
    const CSeries& signal = *GetOutput(kBiasSignal);
    SetReportRow(chart.reportTable, signal.GetName(), GetValueFormat(), signal, bar, secondBar,
                 biasStyle.m_penColor);
}

int32_t CStudyQTS::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQTS;
    using V = QTSValues;
    static const DialogBindings<S, V> bindings{
        param::Custom<S, V>([](const S& s, V& v) { v.mode = s.ValidMode(); },
                            [](S& s, const V& v) {
                                // An out-of-range choice leaves the stored mode as it was.
                                if (v.mode >= kStandard && v.mode <= kConfirmation) s.mode = v.mode;
                            }),
        param::Interval(&S::interval, &V::interval),
    };
    CDlgPropQTS dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

void CStudyQTS::GetTitle(std::string& title) const {
    title = LookOf(ValidMode()).title;
}

const StudyRecord& CStudyQTS::Record() {
    using S = CStudyQTS;
    // 177, 178 and 224 are kept too, so an edited label, report or scale
    // choice survives the layout; a layout without them loads the defaults.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Range(kTagMode, &S::mode, kStandard, kConfirmation),
                                    record::Int(CIntervalStudy::kTagInterval, &S::interval)},
                                   {record::Member(&S::style), record::ValueScale(),
                                    record::InputRefWithoutOldIndex(), record::Tools()}};
    return shape;
}
