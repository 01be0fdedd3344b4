/*
 * Keeps the chart's main series available as study outputs and adds a Heikin-Ashi version of its
 * prices. When the series loads or updates, outputs 0 to 4 first borrow its arrays, then Calculate
 * reads them and fills outputs 6 to 9 from the last computed bar. That order matters, because the
 * bar count is taken from the borrowed close. Drawing, value range and report rows then read those
 * outputs together with m_computed and m_singleValue. A load starts again from bar 0 and resets
 * the dependents, while an update continues from where the last calculation stopped.
 */
#include "plotmere/studies/price/study_bars.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "plotmere/charts/plot/chart_types.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/feed/feed_port.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/pairs/pair_series.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

// The outputs that borrow the series' arrays, by name, with their flags.
struct SeriesOutput {
    const char* name;
    int32_t flags;
};
// The row position is the output index: the constructor adds the outputs in this order and
// BorrowSeriesArrays replaces them by the same index, so the rows must stay in step with the
// Output enum.
constexpr SeriesOutput kSeriesOutputs[] = {
    {"Open", CStudy::kOpenField},    {"High", CStudy::kHighField},
    {"Low", CStudy::kLowField},      {"Close", CStudy::kCloseField | CStudy::kMainOutput},
    {"Volume", CStudy::kNotSnapped},
};
// Must equal the number of rows above. The borrowing loops stop here, just before "AvgHLC" at
// index 5.
constexpr int32_t kSeriesOutputCount = 5;

// A mutual fund counts only at interval -1: at a 5-minute interval it is treated like any other
// series with four prices. A pair counts at every interval.
bool HasSingleValue(const CDataSeries& series) {
    const int32_t kind = series.GetKind();
    return kind == kKindPair || (kind == kKindMutualFund && series.GetInterval() == -1);
}

}  // namespace

CStudyBars::CStudyBars(CStudy*, CChartData* chart, int32_t id) : RecordedStudy(nullptr, chart, id) {
    commandId = kCommand;
    overlay = 1;
    // No input is ever resolved for the price study.
    m_input.studyId = -1;
    // The order of these additions fixes the indexes that the Output enum names: 0 to 4 from the
    // table, then 5 for the average and 6 to 9 for Heikin-Ashi.
    for (const SeriesOutput& o : kSeriesOutputs) m_outputs.Add(o.name, o.flags);
    // The view behind this output has null sources until BorrowSeriesArrays points it at the high,
    // low and close.
    m_outputs.AddLinked("AvgHLC", 0, &m_typical);
    for (const char* name : {"HAOpen", "HAHigh", "HALow", "HAClose"}) m_outputs.Add(name, 0);
}

// The copies carry the arrays' own flags, so the field bits are put back in
// beside them (the borrowed bit must stay). An array the new series lacks
// empties its output: it must never keep borrowing the buffer of a series
// that may be gone.
void CStudyBars::BorrowSeriesArrays(CDataSeries& series) {
    const CSeriesArray& arrays = series.GetArrays();
    for (int32_t i = 0; i < kSeriesOutputCount; ++i) {
        const SeriesOutput& wanted = kSeriesOutputs[i];
        if (const CSeries* array = arrays.GetAt(arrays.Find(wanted.name))) {
            m_outputs.ReplaceAt(i, *array);
        } else {
            m_outputs.ReplaceAt(i, CSeries(wanted.name));
        }
        CSeries* output = m_outputs.GetAt(i);
        output->SetFlags(output->GetFlags() | wanted.flags);
    }
    // Done after the loop, when outputs 1 to 3 have been replaced, and repeated on each borrow so
    // that the average follows the present high, low and close.
    m_typical.SetSources(GetOutput(kHigh), GetOutput(kLow), GetOutput(kClose));
}

void CStudyBars::OnSeriesLoaded(int32_t subscriptionId) {
    CDataSeries* series = IsMainSeries(subscriptionId) ? m_chart->GetSeries() : nullptr;
    if (series) {
        // Must come before Calculate, which takes its bar count and prices from the borrowed
        // outputs.
        BorrowSeriesArrays(*series);
        m_seriesKind = series->GetKind();
        m_singleValue = HasSingleValue(*series);
        // With the last computed bar at 0, the Heikin-Ashi values are built afresh rather than
        // continued from bars of the previous series.
        m_lastComputedBar = 0;
        m_computed = false;
        m_countdown = 0;
        // The dependents drop their old state before Calculate tells them of new values. The
        // volume study, for one, lets go of its borrowed buffer here.
        ResetDependents();
        Calculate();
    }
    // Outside the condition on purpose: it runs for any subscription, and also when the chart has
    // no series.
    RebindLineTools();
}

// Unlike a load, this keeps m_lastComputedBar, m_seriesKind and m_singleValue, so Calculate only
// redoes the tail of the series.
void CStudyBars::OnSeriesUpdated(int32_t subscriptionId) {
    CDataSeries* series = IsMainSeries(subscriptionId) ? m_chart->GetSeries() : nullptr;
    if (!series) return;
    BorrowSeriesArrays(*series);
    for (int32_t i = 0; i < kSeriesOutputCount; ++i)
        m_outputs.GetAt(i)->SetCount(series->GetBarCount());
    TakeCountdown(*series);
    Calculate();
}

// The quote's trade time is unsigned; the arithmetic runs in 64 bits, and a
// trade past the bar's end (the next bar not yet made) counts as 0 rather
// than a negative time.
void CStudyBars::TakeCountdown(const CDataSeries& series) {
    const int32_t interval = series.GetInterval();
    const uint32_t quote = series.GetFeedQuote();
    // Leaving early keeps the countdown taken before. Only a load sets it back to 0 without a
    // quote.
    if (interval <= 0 || quote == 0) return;
    const int32_t barStart = series.GetDate(series.GetBarCount() - 1);
    uint32_t tradeTime = 0;
    // The start date is checked first, so the feed is not asked when it is negative. A failed read
    // also leaves the old countdown in place.
    if (barStart < 0 || !GetFeedPort().QuoteDword(quote, feed::kFieldTradeTime, tradeTime)) return;
    // The interval is in minutes and the dates in seconds. A bar starting at 36000 with interval 5
    // ends at 36300, so a trade at 36120 leaves 180, and one at 36310 gives -10, which the clamp
    // turns into 0.
    const int64_t left = int64_t{barStart} + int64_t{interval} * 60 - int64_t{tradeTime};
    // The upper bound keeps the narrowing to 32 bits from changing the value.
    m_countdown = static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT_MAX));
}

void CStudyBars::Calculate() {
    if (!m_chart || !m_chart->GetSeries()) return;
    const int32_t count = GetOutput(kClose)->GetCount();
    // Starts at kHAOpen so that only the computed outputs are given room. The ones before it
    // borrow the series' buffers or are a view over them.
    m_outputs.ReserveAll(count, kSpareSlots, true, kHAOpen);
    // Starts from the last computed bar rather than the one after it, since that bar's prices may
    // have changed with the latest update.
    CalcHeikinAshiSeries(*GetOutput(kOpen), *GetOutput(kHigh), *GetOutput(kLow), *GetOutput(kClose),
                         *MutableOutput(kHAOpen), *MutableOutput(kHAHigh), *MutableOutput(kHALow),
                         *MutableOutput(kHAClose), m_lastComputedBar);
    // Set before FinishCalculation tells the dependents. An empty series leaves it false, so there
    // is still no range and no report.
    m_computed = count > 0;
    FinishCalculation(count);
}

// Clearing the flag makes ComputeValueRange and AddReportRows act as if nothing were there until
// the next Calculate, even though the borrowed prices remain in the outputs.
void CStudyBars::ResetCalculation() {
    CStudy::ResetCalculation();
    m_computed = false;
}

void CStudyBars::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    // Both the plain and the Heikin-Ashi prices are handed over, and the chart type passed below
    // decides between them. Changing the chart type therefore needs no recalculation.
    const plot::PriceSeries prices{*GetOutput(kOpen),  *GetOutput(kHigh),   *GetOutput(kLow),
                                   *GetOutput(kClose), *GetOutput(kHAOpen), *GetOutput(kHAHigh),
                                   *GetOutput(kHALow), *GetOutput(kHAClose)};
    plot::DrawPrices(*ctx, prices,
                     {.chartType = m_chart->chartType,
                      .computed = m_computed,
                      .singleValue = m_singleValue,
                      .countdownSeconds = m_countdown});
}

void CStudyBars::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    if (!m_computed) {
        // A range running from 1 to 0 is inverted and so contains no value.
        SetFixedRange(*this, 1.0, 0.0);
        return;
    }
    const bool heikinAshi = m_chart && m_chart->chartType == CChartData::kHeikinAshi;
    const CSeries& close = *GetOutput(kClose);
    // The label shows the real close even in the Heikin-Ashi chart type, where the high and low
    // come from the computed outputs.
    const RangedOutput label[] = {{&close, kLabelBackground}};
    RangeOfBands(*this, *GetOutput(heikinAshi ? kHAHigh : kHigh),
                 *GetOutput(heikinAshi ? kHALow : kLow), close, label, firstBar, lastBar);
    // A single-value series may have no high or low at all: its close line
    // must still fit.
    if (m_singleValue && lastBar >= 0 && m_lastComputedBar >= firstBar)
        WidenValueRange(*this, close, firstBar, std::min(lastBar, close.GetCount() - 1));
}

void CStudyBars::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CDataSeries* series = m_chart ? m_chart->GetSeries() : nullptr;
    if (!report || !m_computed || !series || bar < 0 || bar >= GetOutput(kClose)->GetCount())
        return;
    const bool anchored = chart.anchor != 0;
    // INT_MAX is an index beyond any bar, standing for no comparison bar while the anchor is off.
    const int32_t comparison = anchored ? secondBar : INT_MAX;
    chart.reportTable.date = series->GetDate(bar);
    const platform::ui::COLORREF color = chart.colors[kColorOhlcBars];
    const auto row = [&](int32_t i) {
        const CSeries& output = *GetOutput(i);
        SetReportRow(chart.reportTable, output.GetName(), kPriceFormat, output, bar, comparison,
                     color);
    };
    if (chart.chartType == CChartData::kCloseLine || m_singleValue) {
        row(kClose);
    } else {
        // Both sets lie in the order open, high, low, close, so one loop serves them: indexes 6 to
        // 9 for Heikin-Ashi, otherwise 0 to 3. Reordering the enum would break this.
        const int32_t first = chart.chartType == CChartData::kHeikinAshi ? kHAOpen : kOpen;
        for (int32_t i = first; i < first + 4; ++i) row(i);
    }
    // A pair is also a single-value series, so the close row has been added by now and the leg
    // rows follow it.
    if (m_seriesKind == kKindPair) AddPairRows(chart, *series, anchored);
}

// The pair's make-up from its definition: each long leg's weight, then each
// short leg's weight negated, the same at the anchor.
void CStudyBars::AddPairRows(CChartData& chart, const CDataSeries& series, bool anchored) const {
    const CPairSeries* pair = GetServerServices().FindPair(series.GetSymbol());
    // Without a definition for the symbol the report keeps just its close row.
    if (!pair) return;
    const auto rows = [&](const std::vector<CPairLeg>& legs, double sign,
                          platform::ui::COLORREF color) {
        for (const CPairLeg& leg : legs) {
            // A short leg of weight 2 is shown as -2, a long one as 2.
            const double weight = sign * leg.weight;
            chart.reportTable.SetRow(leg.symbol, kPriceFormat, weight, anchored ? weight : kNoValue,
                                     color, color);
        }
    };
    rows(pair->longLegs, 1.0, chart.colors[kColorDataWindowPositive]);
    rows(pair->shortLegs, -1.0, chart.colors[kColorDataWindowNegative]);
}

int32_t CStudyBars::GetValueFormat() const {
    return valueScale.formatCode;
}

int32_t CStudyBars::EditProperties(CStudyInputList&) {
    return kDialogOk;
}

void CStudyBars::GetTitle(std::string& title) const {
    // Cleared first so that a caller's old text does not survive when there is no series.
    title.clear();
    if (const CDataSeries* series = GetRootSeries()) series->GetTitle(title);
}

const StudyRecord& CStudyBars::Record() {
    static const StudyRecord shape{
        StudyRecord::CommonItems::kNoScaleFlags, {}, {record::ValueScale(), record::Tools()}};
    return shape;
}

void CStudyBars::RegisterOutputs(CStudyInputList& inputs, bool paneDialog) {
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        const CSeries* output = m_outputs.GetAt(i);
        // Skipping does not renumber: each entry is registered with its own output index, so
        // "AvgHLC" stays 5 in a pane's dialog although the volume at 4 is left out.
        if (paneDialog && (output->GetFlags() & kNotSnapped)) continue;
        inputs.Add("Price:" + output->GetName(), this, i);
    }
}

const CDataSeries* CStudyBars::GetRootSeries() const {
    return m_chart ? m_chart->GetSeries() : nullptr;
}
