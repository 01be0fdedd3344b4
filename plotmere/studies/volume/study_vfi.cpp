/*
 * Computes a volume flow line from typical price and volume, in a full form or a simple one, and
 * draws it over a zero line. Calculate picks the form by the simple flag, fills the visible output
 * and its hidden working outputs, and continues from m_lastComputedBar. Draw, the range and the
 * report row then use the visible output alone. The same parameters pass to the dialog, the record
 * and the script source, so a new one has to be added in each place.
 */
#include "plotmere/studies/volume/study_vfi.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/dialogs/studies/dlg_prop_vfi.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/sources/script_vfi_source.h"

CStudyVFI::CStudyVFI(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0x008000;
    // The order has to match the Output enum, because Calculate writes by index: "MAV" is
    // kAverageVolume, "VC" is kFlow, "INTER" is kLogReturn and "RAW" is kRaw.
    m_outputs.Add("VFI", kMainOutput);
    m_outputs.Add("MAV", kHiddenOutput);
    m_outputs.Add("VC", kHiddenOutput);
    m_outputs.Add("INTER", kHiddenOutput);
    m_outputs.Add("RAW", kHiddenOutput);
}

void CStudyVFI::Calculate() {
    // The close is the selected series and sets the bar count. Volume is the highest output index
    // used, so asking for kVolume + 1 outputs covers the high and low as well.
    const CSeries* close = BeginCalculation(1, CStudyBars::kVolume + 1);
    if (!close) return;
    const CTypicalPriceView typical(InputOutput(kHighOutput), InputOutput(kLowOutput), close);
    const CSeries& volume = *InputOutput(CStudyBars::kVolume);
    // Simple mode takes only the smoothing length and writes two outputs; "VC", "INTER" and "RAW"
    // are not touched on this path. The cutoff, the volume cap and the other two lengths have no
    // effect here.
    if (simple) {
        CalcVFISeriesAlt(typical, volume, *MutableOutput(kVFI), *MutableOutput(kAverageVolume),
                         m_lastComputedBar, smoothing);
    } else {
        // The full form needs the close beside the typical price and writes all five outputs, the
        // hidden ones keeping its intermediate series from one call to the next.
        CalcVFISeries(typical, *close, volume, *MutableOutput(kVFI), *MutableOutput(kAverageVolume),
                      *MutableOutput(kFlow), *MutableOutput(kLogReturn), *MutableOutput(kRaw),
                      m_lastComputedBar, cutoff, volumeCap, period, smoothing, volatilityPeriod);
    }
    // Named by its lengths in simple mode too, whatever the title says.
    RetitleOutput(kVFI, "VFI(" + std::to_string(period) + "," + std::to_string(smoothing) + ")");
    // Only the visible line is paired with a style; the hidden outputs are never drawn.
    FinishCalculation(close->GetCount(), {{GetOutput(kVFI), &style}});
}

void CStudyVFI::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& output = *GetOutput(kVFI);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // An empty output suppresses the zero line too, so nothing shows before the first calculation.
    if (!ctx || output.GetCount() == 0) return;
    DrawZeroLine(*ctx, zeroLineColor);
    plot::DrawLine(*ctx, output, style);
}

void CStudyVFI::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormB(firstBar, lastBar);
}

void CStudyVFI::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // A fixed row name, whereas the output's own name carries the lengths after a calculation.
    AddMainRow("VFI", bar, secondBar, chart);
}

void CStudyVFI::GetTitle(std::string& title) const {
    // With the defaults this is "VFI(130,3)". The text repeats the one built in Calculate, so a
    // change of format belongs in both.
    title = simple ? "VFI(Simple)"
                   : "VFI(" + std::to_string(period) + "," + std::to_string(smoothing) + ")";
}

int32_t CStudyVFI::EditProperties(CStudyInputList& inputs) {
    using S = CStudyVFI;
    using V = VFIValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::cutoff, &V::cutoff),
        param::Same(&S::volumeCap, &V::volumeCap),
        param::Same(&S::period, &V::period),
        param::Same(&S::smoothing, &V::smoothing),
        param::Same(&S::volatilityPeriod, &V::volatilityPeriod),
        param::Same(&S::simple, &V::simple),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Style(&S::style, &V::line),
    };
    CDlgPropVFI dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyVFI::CreateScriptSource(CScriptSource& previous) {
    if (previous.GetFieldCount() == 0) return nullptr;
    // Filled by position: the three lengths are all int32_t, so exchanging two of them would
    // compile and silently alter the result.
    return std::make_unique<CScriptVFISource>(
        previous, CScriptVFISource::Parameters{period, smoothing, volatilityPeriod, cutoff,
                                               volumeCap, simple != 0});
}

const StudyRecord& CStudyVFI::Record() {
    using S = CStudyVFI;
    // The three lengths are stored as Length items and the two factors as doubles; the simple flag
    // is a plain integer, tested for zero wherever it is used.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Double(kTagCutoff, &S::cutoff), record::Double(kTagVolumeCap, &S::volumeCap),
         record::Length(kTagPeriod, &S::period), record::Length(kTagSmoothing, &S::smoothing),
         record::Length(kTagVolatilityPeriod, &S::volatilityPeriod),
         record::Int(kTagSimple, &S::simple), record::Color(kTagZeroLineColor, &S::zeroLineColor)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
