/*
 * Keeps a running volume total steered by the direction of the close, and shows it as a line or a
 * histogram. Calculate extends output 0 from m_lastComputedBar, and the drawing, range and report
 * methods hand that output to helpers of the base class. risingVolume selects the variant and is
 * read by the calculation, the title and the script source, so the three agree.
 */
#include "plotmere/studies/volume/study_obv.h"

#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/dialogs/studies/dlg_prop_obv.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/sources/script_obv_source.h"

CStudyOBV::CStudyOBV(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    lastValueLabel = 0;
    report = 0;
    style.m_levelSet.AddDefaultSet(3);
    m_outputs.Add("OBV", kMainOutput);
}

void CStudyOBV::Calculate() {
    // One bar is enough to start. Requiring kVolume + 1 outputs makes the volume output present
    // for the dereference below.
    const CSeries* close = BeginCalculation(1, CStudyBars::kVolume + 1);
    if (!close) return;
    CalcOBVSeries(*InputOutput(CStudyBars::kVolume), *close, *MutableOutput(0), m_lastComputedBar,
                  risingVolume != 0);
    FinishCalculation(close->GetCount(), {{GetOutput(0), &style}});
}

void CStudyOBV::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    // Any display value other than kHistogram is drawn as a line.
    DrawMainOutput(dc, rect, scale, timeScale, display == kHistogram);
}

void CStudyOBV::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormB(firstBar, lastBar);
}

void CStudyOBV::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // The row takes its name from the title at each call, so it changes to "QVOBV" with the
    // variant, while the output itself stays "OBV".
    std::string title;
    GetTitle(title);
    AddMainRow(title, bar, secondBar, chart);
}

void CStudyOBV::GetTitle(std::string& title) const {
    title = risingVolume ? "QVOBV" : "OBV";
}

int32_t CStudyOBV::EditProperties(CStudyInputList& inputs) {
    using S = CStudyOBV;
    using V = OBVValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::display, &V::display),
        param::Same(&S::risingVolume, &V::risingVolume),
        param::Style(&S::style, &V::line),
    };
    CDlgPropOBV dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyOBV::CreateScriptSource(CScriptSource& previous) {
    // Without fields in the previous source there is no close or volume to sum, and the caller
    // gets null.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptOBVSource>(previous, risingVolume != 0);
}

const StudyRecord& CStudyOBV::Record() {
    using S = CStudyOBV;
    // The display accepts just the two listed values, whereas the variant is a plain integer that
    // the code tests against zero.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::OneOf(kTagDisplay, &S::display, {kLine, kHistogram}),
         record::Int(kTagRisingVolume, &S::risingVolume)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
