/*
 * Computes the change of an input over `length` bars and serves it to the chart, the report table,
 * the properties dialog, the script chain and the saved record. Both calculation paths begin,
 * compute, retitle and finish in that order. The built-in path writes kROC directly, while the
 * interval path fills kStack and maps it onto kROC, the output that drawing, ranging and reporting
 * read. `mode` picks the formula, title, row name and value format together. CStudyROCAdj reuses
 * much of this code through the virtual RowName and AdjustedOffset, so a change here can reach it
 * too.
 */
#include "plotmere/studies/momentum/study_roc.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_roc.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_roc_source.h"

CStudyROC::CStudyROC(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_levelSet.AddDefaultSet(3);
    // The order of the Add calls has to match enum Output: "ROC" is 0 and "STACK" is 1. The
    // adjusted study appends its own output after these two.
    m_outputs.Add("ROC", kMainOutput);
    m_outputs.Add("STACK", kMainOutput);
}

void CStudyROC::CalculateBuiltIn() {
    const CSeries* input = BeginCalculation(length, 0, 0, kStack);
    if (!input) return;
    // An input that went from 50 to 55 over `length` bars gives 5 as momentum and 10 as rate of
    // change. Both start at m_lastComputedBar, so earlier bars are not worked out again.
    if (mode == kMomentum) {
        CalcMomentumSeries(*input, *MutableOutput(kROC), m_lastComputedBar, length);
    } else {
        CalcROCSeries(*input, *MutableOutput(kROC), m_lastComputedBar, length);
    }
    RetitleOutput(kROC);
    FinishCalculation(input->GetCount(), {{GetOutput(kROC), &style}});
}

void CStudyROC::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(length, kStack);
    if (!field) return;
    // Progress on the interval's bars is separate from m_lastComputedBar, which the built-in path
    // uses.
    const int32_t start = GetSourceLastComputedBar();
    if (mode == kMomentum) {
        CalcMomentumSeries(*field, *MutableOutput(kStack), start, length);
    } else {
        CalcROCSeries(*field, *MutableOutput(kStack), start, length);
    }
    // Has to follow the calculation, because it reads the values just written to kStack.
    MapIntervalValues(*GetOutput(kStack), *MutableOutput(kROC));
    RetitleOutput(kROC);
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kROC), &style}});
}

void CStudyROC::FormatTitle(std::string& title) const {
    title = std::string(mode == kMomentum ? "MOM(" : "ROC(") + InputOutputName() + "," +
            std::to_string(length) + ")";
}

void CStudyROC::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& roc = *GetOutput(kROC);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // The context can be empty, so it is tested before anything dereferences it.
    if (!ctx || roc.GetCount() == 0) return;
    // The zero line and levels go first, so the study's own line is painted over them.
    DrawZeroLine(*ctx, zeroLineColor);
    DrawLevelDisplay(*ctx, levels, {&roc});
    plot::DrawLine(*ctx, roc, style);
}

void CStudyROC::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    RangeFormB(*this, {GetOutput(kROC), style.m_penColor}, firstBar, lastBar);
}

const char* CStudyROC::RowName() const {
    return mode == kMomentum ? "MOM" : "ROC";
}

void CStudyROC::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& roc = *GetOutput(kROC);
    if (!ReportsBar(*this, roc, bar)) return;
    // RowName and GetValueFormat both depend on `mode`, so the label and the number format change
    // together.
    SetReportRow(chart.reportTable, RowName(), GetValueFormat(), roc, bar, secondBar,
                 style.m_penColor);
}

int32_t CStudyROC::EditProperties(CStudyInputList& inputs) {
    CDlgPropROC dialog;
    // Null for the plain study, the address of `offset` for the adjusted one. The bindings capture
    // this pointer, which belongs to one study, so they are built on each call; a static table
    // would keep the first study's pointer.
    int32_t* offset = AdjustedOffset();
    dialog.SetAdjusted(offset != nullptr);
    using S = CStudyROC;
    using V = ROCValues;
    // Only the adjusted study keeps an offset: the bindings reach it here.
    const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Custom<S, V>(
            [](const S& s, V& v) { v.momentum = s.mode == kMomentum ? 1 : 0; },
            [](S& s, const V& v) { s.mode = v.momentum ? kMomentum : kRateOfChange; }),
        param::Levels(&S::levels, &V::bands),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Custom<S, V>([offset](const S&, V& v) { v.offset = offset ? *offset : 0; },
                            [offset](S&, const V& v) {
                                // Without an offset member the dialog's value is dropped, just as
                                // the loading side shows 0.
                                if (offset) *offset = v.offset;
                            }),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
    };
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyROC::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    // The field comes from the source before this one in the chain; without it there is nothing to
    // compute on.
    if (!field) return nullptr;
    return std::make_unique<CScriptROCSource>(*field, length, mode);
}

const StudyRecord& CStudyROC::Record() const {
    using S = CStudyROC;
    // Built on the first call and shared by all plain studies. That works because it holds member
    // pointers, not values of one instance.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{record::Length(kTagLength, &S::length),
                    record::Range(kTagMode, &S::mode, kRateOfChange, kMomentum),
                    oscillator_levels::ModeItem<S>()},
                   oscillator_levels::ValueItems<S>(),
                   {record::Color(kTagZeroLineColor, &S::zeroLineColor),
                    record::Int(kTagInterval, &S::interval)}}),
        {record::Member(&S::style), record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}
