/*
 * Computes and plots the gap between the rate of change of one index and the momentum of another,
 * plus a moving average of that gap. A load of the chart's series requests both indexes; their own
 * loads and later updates lead to Calculate, which has Align bring each close onto the chart's
 * bars and then derives the four remaining outputs in turn. Two marks in m_lastAligned and the
 * base's m_lastComputedBar decide how much is redone. A mark must be lowered before Calculate
 * runs, or a changed older bar keeps its old values.
 */
#include "plotmere/studies/comparison/study_qbb.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qbb.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {


}  // namespace

// The outputs must be added in the order of the Output enum, because the other methods fetch them
// by those positions: "QBB" is added fifth and read as kQBB, 4. The first two positions also serve
// as indexes into m_symbols and m_lastAligned.
CStudyQBB::CStudyQBB(CStudy*, CChartData* chart, int32_t id)
    : RecordedStudy(nullptr, chart, id),
      m_symbols{{StudySubscription(*chart), StudySubscription(*chart)}} {
    commandId = kCommand;
    m_input.studyId = -1;
    qbbStyle.m_penWidth = 3;
    qbbStyle.m_penColor = 0x0000FF;
    signalStyle.m_penColor = 0x993300;
    m_outputs.Add("CloseOne", kHiddenOutput);
    m_outputs.Add("CloseTwo", kHiddenOutput);
    m_outputs.Add("ROC", kHiddenOutput);
    m_outputs.Add("MOM", kHiddenOutput);
    m_outputs.Add("QBB", kMainOutput);
    m_outputs.Add("Sig", 0);
}

// A position other than 0 or 1 gives -1 instead of reading past the array.
int32_t CStudyQBB::GetSubscriptionId(int32_t symbol) const {
    return symbol == 0 || symbol == 1 ? m_symbols[static_cast<size_t>(symbol)].GetId() : -1;
}

void CStudyQBB::OnSeriesLoaded(int32_t subscriptionId) {
    // This branch does not calculate. Results come back when the indexes load and the second
    // branch runs.
    if (IsMainSeries(subscriptionId)) {
        // The chart's bars are new: nothing aligned to the old ones holds.
        ResetCalculation();
        ResetDependents();
        const CDataSeries* series = m_chart->GetSeries();
        for (size_t k = 0; k < m_symbols.size(); ++k) {
            m_symbols[k].Register();
            // A chart without bars sends no request; the next load of its series gets here again.
            if (series && series->GetBarCount() > 0)
                m_symbols[k].Request(k == 0 ? symbolOne : symbolTwo, series->GetInterval());
        }
        RebindLineTools();
        return;
    }
    for (size_t k = 0; k < m_symbols.size(); ++k) {
        if (!m_symbols[k].Is(subscriptionId)) continue;
        // Both marks have to go to 0: the first makes Align take the whole close again, the second
        // makes the derived outputs start over. The other index keeps its own mark, since its
        // close has not changed.
        m_lastAligned[k] = 0;
        m_lastComputedBar = 0;
        ResetDependents();
        Calculate();
    }
}

// A reload of the chart's series is left alone here, while one of an index counts as a fresh load.
void CStudyQBB::OnSeriesReloaded(int32_t subscriptionId) {
    if (!IsMainSeries(subscriptionId)) OnSeriesLoaded(subscriptionId);
}

void CStudyQBB::OnSeriesUpdated(int32_t subscriptionId) {
    bool mine = IsMainSeries(subscriptionId);
    for (size_t k = 0; k < m_symbols.size(); ++k) {
        if (!m_symbols[k].Is(subscriptionId)) continue;
        mine = true;
        // A bar of the index that came late or changed meets chart bars
        // before the last aligned one.
        const int32_t first = m_symbols[k].FirstChartBarOfLastBar();
        // The mark may move back but not forward. With closes aligned up to bar 99 and an index
        // bar that reaches chart bar 97, it becomes 97 and Align redoes 97 onwards; a first bar of
        // 100 leaves it at 99. A negative result leaves it alone.
        if (first >= 0) m_lastAligned[k] = std::min(m_lastAligned[k], first);
    }
    if (mine) Calculate();
}

// The symbol number is also the output number: 0 fills "CloseOne" and 1 fills "CloseTwo".
void CStudyQBB::Align(int32_t symbol, int32_t from) {
    const auto k = static_cast<size_t>(symbol);
    const CDataSeries* chartSeries = m_chart ? m_chart->GetSeries() : nullptr;
    const CDataSeries* own = m_symbols[k].GetSeries();
    if (!chartSeries || !own) {
        m_lastAligned[k] = 0;
        return;
    }
    const int32_t n = chartSeries->GetBarCount();
    m_outputs.ReserveAll(n, kSpareSlots, true, symbol, 1);
    AlignSeriesByTime(*chartSeries, *own, *MutableOutput(symbol), CDataSeries::kClose,
                      std::max(from, 0));
    // The mark is the last bar, not the bar count, so that bar is taken again next time, when its
    // close may have moved. With 100 bars it is 99. With one bar or none it is 0, which Calculate
    // reads as not aligned.
    m_lastAligned[k] = std::max(n - 1, 0);
}

void CStudyQBB::Calculate() {
    // This has to be read before Align moves both marks to the chart's end. With marks 97 and 99
    // the outputs must be redone from 97; read afterwards, both would say 99 and bars 97 and 98
    // would keep old values.
    const int32_t from = std::min(m_lastAligned[0], m_lastAligned[1]);
    Align(kCloseOne, m_lastAligned[0]);
    Align(kCloseTwo, m_lastAligned[1]);
    if (m_lastAligned[0] == 0 || m_lastAligned[1] == 0) return;
    ResumeFrom(from);
    const CSeries& closeOne = *GetOutput(kCloseOne);
    const int32_t n = closeOne.GetCount();
    m_outputs.ReserveAll(n, kSpareSlots, true, kROC);
    // Read after ResumeFrom, so that an earlier bar passed to it counts for all four calculations
    // below.
    const int32_t start = m_lastComputedBar;
    CalcROCSeries(closeOne, *MutableOutput(kROC), start, rocLength);
    CalcMomentumSeries(*GetOutput(kCloseTwo), *MutableOutput(kMOM), start, momentumLength);
    // Each step reads what the one before wrote, so the order is fixed: a rate of change of 3.0
    // less a momentum of 1.2 gives 1.8, and the average then runs over such differences.
    SubtractSeries(*GetOutput(kROC), *GetOutput(kMOM), *MutableOutput(kQBB), start);
    CalcSMASeries(*GetOutput(kQBB), *MutableOutput(kSignal), start, signalLength, 0);
    FinishCalculation(n, {{GetOutput(kQBB), &qbbStyle}, {GetOutput(kSignal), &signalStyle}});
}

// The marks belong to the old chart bars. Left in place, they would make the next Align skip the
// bars before them.
void CStudyQBB::ResetCalculation() {
    m_lastAligned = {};
    CStudy::ResetCalculation();
}

void CStudyQBB::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetLastComputedBar() == 0) return;
    if (showZeroLine) plot::DrawHorizontalLevel(*ctx, 0.0, zeroLineStyle);
    plot::DrawLine(*ctx, *GetOutput(kQBB), qbbStyle);
    plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
}

void CStudyQBB::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    if (GetLastComputedBar() == 0) {
        SetFixedRange(*this, 1.0, 0.0);
        return;
    }
    const RangedOutput outputs[] = {{GetOutput(kQBB), qbbStyle.m_penColor},
                                    {GetOutput(kSignal), signalStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyQBB::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& qbb = *GetOutput(kQBB);
    // The "QBB" output alone decides whether the bar is reported; "Sig" follows it.
    if (!ReportsBar(*this, qbb, bar)) return;
    SetReportRow(chart.reportTable, "QBB", GetValueFormat(), qbb, bar, secondBar,
                 qbbStyle.m_penColor);
    SetReportRow(chart.reportTable, "Sig", GetValueFormat(), *GetOutput(kSignal), bar, secondBar,
                 signalStyle.m_penColor);
}

int32_t CStudyQBB::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQBB;
    using V = QBBValues;
    // Built once and shared by all instances, which works because it holds member pointers and no
    // object. The three lengths are not bound, so these bindings do not change them; they are kept
    // through Record.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::showZeroLine, &V::showZeroLine),
        param::Style(&S::qbbStyle, &V::qbbLine),
        param::Style(&S::signalStyle, &V::signalLine),
        param::Style(&S::zeroLineStyle, &V::zeroLine),
    };
    CDlgPropQBB dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQBB::Record() {
    using S = CStudyQBB;
    // Ties each tag to its field for storing. The zero-line style stands last, after the drawing
    // tools, and not beside the other two styles.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagRocLength, &S::rocLength),
         record::Length(kTagMomentumLength, &S::momentumLength),
         record::Length(kTagSignalLength, &S::signalLength),
         record::Int(kTagShowZeroLine, &S::showZeroLine)},
        {record::Member(&S::qbbStyle), record::Member(&S::signalStyle), record::ValueScale(),
         record::Tools(), record::Member(&S::zeroLineStyle)}};
    return shape;
}
