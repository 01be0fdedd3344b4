/*
 * Walks one user-edited list of values for drawing, range, labels and report rows alike. Calculate
 * prepares nothing, so each method reads `bands` afresh and an edited or loaded list needs no
 * recalculation step of its own. Labels depend on `lastValueLabel` and rows on `report`, and both
 * start at 0.
 */
#include "plotmere/studies/overlays/study_horizontal_bands.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_horizontal_bands.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"

CStudyHorizontalBands::CStudyHorizontalBands(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    lastValueLabel = 0;
    report = 0;
    titleShown = 0;
}

void CStudyHorizontalBands::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                 const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    for (const auto& band : bands) plot::DrawHorizontalLevel(*ctx, band->value, band->style);
}

void CStudyHorizontalBands::ComputeValueRange(int32_t, int32_t) {
    // The loop only widens the range, so it has to start from an empty one. The default bands 100,
    // 50 and 0 give a maximum of 100 and a minimum of 0.
    ClearValueRange(*this);
    for (const auto& band : bands) {
        rangeMax = std::max(rangeMax, band->value);
        rangeMin = std::min(rangeMin, band->value);
    }
    if (!lastValueLabel) return;
    // Reset first: labels added on every recalculation would otherwise pile
    // up on the scale (and a deleted band's label would stay).
    ResetValueLabels(*this);
    for (const auto& band : bands) AddValueLabel(*this, band->value, band->style.m_penColor);
}

void CStudyHorizontalBands::AddReportRows(int32_t bar, int32_t, CChartData& chart) {
    // A band has the same value at every bar, so `bar` only tells whether there is a bar to report
    // on; a negative one gives no rows.
    if (!report || bar < 0) return;
    for (const auto& band : bands) {
        chart.reportTable.SetRow("HB", GetValueFormat(), band->value, band->value,
                                 band->style.m_penColor, band->style.m_penColor);
    }
}

int32_t CStudyHorizontalBands::EditProperties(CStudyInputList& inputs) {
    using S = CStudyHorizontalBands;
    using V = HorizontalBandsValues;
    // Built once for all studies of this type: the bindings hold member pointers, and the study
    // itself is passed in at each edit.
    static const DialogBindings<S, V> bindings{
        param::Style(&S::bands, &V::bands),
        param::Same(&S::titleShown, &V::showTitle),
    };
    CDlgPropHorizontalBands dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyHorizontalBands::Record() {
    using S = CStudyHorizontalBands;
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Int(kTagShowTitle, &S::titleShown)},
                                   {record::Member(&S::bands), record::ValueScale(),
                                    record::InputRefWithoutOldIndex(), record::Tools()}};
    return shape;
}
