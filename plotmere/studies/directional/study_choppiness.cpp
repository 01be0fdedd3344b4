/*
 * Computes the choppiness index of the input's bars and shows it against two levels, with an
 * optional painted band between them. Calculate has CalcChopSeries fill the index and two hidden
 * series of true highs and lows, resuming at the last computed bar. Only the index goes on to
 * drawing, the report and script use. Range and report work is passed to helpers of the line study
 * base.
 */
#include "plotmere/studies/directional/study_choppiness.h"

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/choppiness.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_choppiness.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_chop_source.h"

CStudyChoppiness::CStudyChoppiness(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0xFF0000;
    style.m_levelSet.AddDefaultSet(2);
    m_outputs.Add("Chop", kMainOutput);
    // These two hold working values of the calculation. They are outputs like the index and must
    // stay at the places the Output enum gives them, but no style is passed for them when the
    // calculation finishes.
    m_outputs.Add("TrueHigh", kHiddenOutput);
    m_outputs.Add("TrueLow", kHiddenOutput);
}

void CStudyChoppiness::Calculate() {
    const CSeries* close = BeginCalculation(period, kPriceOutputs);
    if (!close) return;
    CalcChopSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                   *MutableOutput(kChop), *MutableOutput(kTrueHigh), *MutableOutput(kTrueLow),
                   m_lastComputedBar, period);
    RetitleOutput(kChop);
    FinishCalculation(close->GetCount(), {{GetOutput(kChop), &style}});
}

void CStudyChoppiness::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                            const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& chop = *GetOutput(kChop);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || chop.GetCount() == 0) return;
    // The band has to come before the levels and the line. It combines with the pixels already
    // there, so painting it later would change their colours inside the band.
    if (zoneOn) {
        // The mask keeps the three colour bytes of the zone colour. On a white background
        // 0xFFFFFF, the default zone 0x66FFFF gives a paint colour of 0x990000, and 0xFFFFFF XOR
        // 0x990000 is 0x66FFFF again, the colour wanted on screen.
        plot::DrawLevelBand(*ctx, levels.lower, levels.upper,
                            ctx->chart.colors[0] ^ (zoneColor & 0xFFFFFF));
    }
    DrawLevelDisplay(*ctx, levels, {&chop});
    plot::DrawLine(*ctx, chop, style);
}

void CStudyChoppiness::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormB(firstBar, lastBar);
}

void CStudyChoppiness::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddMainRow("Chop", bar, secondBar, chart);
}

void CStudyChoppiness::GetTitle(std::string& title) const {
    title = "Choppiness(" + std::to_string(period) + ")";
}

int32_t CStudyChoppiness::EditProperties(CStudyInputList& inputs) {
    using S = CStudyChoppiness;
    using V = ChoppinessValues;
    static const DialogBindings<S, V> bindings{
        param::Length(&S::period, &V::period), param::Levels(&S::levels, &V::bands),
        param::Flag(&S::zoneOn, &V::zoneOn),   param::Same(&S::zoneColor, &V::zoneColor),
        param::Style(&S::style, &V::line),
    };
    CDlgPropChoppiness dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyChoppiness::CreateScriptSource(CScriptSource& previous) {
    // Without fields in the previous source the result is null. Otherwise the caller owns a source
    // made with the period alone, as the levels and the zone only affect the display.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptChopSource>(previous, period);
}

const StudyRecord& CStudyChoppiness::Record() {
    using S = CStudyChoppiness;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems(
            {{oscillator_levels::ModeItem<S>(), record::Length(kTagPeriod, &S::period)},
             oscillator_levels::ValueItems<S>(),
             {record::Int(kTagZoneOn, &S::zoneOn), record::Color(kTagZoneColor, &S::zoneColor)}}),
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
