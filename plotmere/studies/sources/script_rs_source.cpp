/*
 * Divides the input's close by that of a comparison series matched by date. The first Compute that
 * finds the price series requests the comparison, and until it arrives Compute leaves the field
 * alone. The notices for m_comparisonId then drive the calculation: a load or reload starts from
 * bar 0, an update goes on from the last computed bar.
 */
#include "plotmere/studies/sources/script_rs_source.h"

#include <algorithm>
#include <vector>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/studies/sources/script_price_source.h"

namespace {

// The last of the series' bars dated at or before the time; -1 none.
int32_t BarAtOrBefore(const CDataSeries& series, int32_t time) {
    // Bars below `low` are dated at or before the time, bars from `high` on after it. With dates
    // 10, 20, 30 and time 25, low goes to 2, then high to 2, and the result is bar 1; with time 5
    // low stays 0 and the result is -1.
    int32_t low = 0, high = series.GetBarCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (series.GetDate(middle) <= time) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low - 1;
}

}  // namespace

CScriptRSSource::CScriptRSSource(CSeriesSubscriber& subscriber, const CScriptSource& prices,
                                 std::string symbol)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_subscriber(subscriber),
      m_symbol(std::move(symbol)) {
    AddField("RS", kDefaultField);
}

CScriptRSSource::~CScriptRSSource() {
    if (m_comparisonId >= 0) m_subscriber.Unsubscribe(m_comparisonId);
}

bool CScriptRSSource::HasComparison(int32_t subscriptionId) const {
    return m_comparisonId >= 0 && subscriptionId == m_comparisonId &&
           m_subscriber.GetSeries(m_comparisonId);
}

int32_t CScriptRSSource::OnSeriesLoaded(int32_t subscriptionId) {
    if (!HasComparison(subscriptionId)) return 0;
    // Without the reset, bars passed over before the comparison came would keep what they had.
    ResetCalculation();
    Recalculate();
    return 1;
}

int32_t CScriptRSSource::OnSeriesReloaded(int32_t subscriptionId) {
    return OnSeriesLoaded(subscriptionId);
}

int32_t CScriptRSSource::OnSeriesUpdated(int32_t subscriptionId) {
    if (!HasComparison(subscriptionId)) return 0;
    Recalculate();
    return 1;
}

// An id with neither a series nor a pending one does not count as loading, so it holds nothing
// back.
bool CScriptRSSource::IsStillLoading() const {
    return m_comparisonId >= 0 && !m_subscriber.GetSeries(m_comparisonId) &&
           m_subscriber.GetPendingSeries(m_comparisonId);
}

void CScriptRSSource::RequestComparison() {
    const CScriptPriceSource* root = GetPriceSource();
    const CDataSeries* series = root ? root->GetSeries() : nullptr;
    if (!series) return;
    // Set only once the price series is found, so a missing one is tried again, but before the
    // symbol is checked, so an empty code is not looked up at each Compute.
    m_resolved = true;
    std::string symbol = m_symbol;
    if (m_symbol == "SECTOR") {
        symbol = GetServerServices().GetSectorCode(series->GetSectorNumber());
    } else if (m_symbol == "GROUP") {
        symbol = GetServerServices().GetGroupCode(series->GetGroupNumber());
    }
    if (symbol.empty()) return;
    m_comparisonId = m_subscriber.Register();
    m_subscriber.Request(symbol, series->GetInterval(), series->GetSessionStart(),
                         series->GetSessionEnd(), GetDefaultBarCount(series->GetInterval()),
                         m_comparisonId, false);
}

void CScriptRSSource::Compute(const CSeriesView& close, int32_t start) {
    if (!m_resolved) RequestComparison();
    CDataSeries* comparison =
        m_comparisonId >= 0 ? m_subscriber.GetSeries(m_comparisonId) : nullptr;
    if (!comparison) return;
    const std::vector<int32_t>& dates = GetPriceSource()->GetDates();
    // The shorter length bounds the loop, which indexes both the closes and the dates.
    const int32_t count = std::min(close.GetCount(), static_cast<int32_t>(dates.size()));
    CSeries& out = Field(0);
    double* values = out.GetBuffer();
    comparison->Lock();
    const CSeries* closes = comparison->GetArray(comparison->FindArray("Close"));
    for (int32_t i = start; i < count; ++i) {
        const double own = close.GetValue(i);
        const int32_t bar = BarAtOrBefore(*comparison, dates[static_cast<size_t>(i)]);
        const double other = closes ? closes->GetValue(bar) : kNoValue;
        // A close of 50 against 200 gives 25; a zero comparison close gives no value instead of a
        // division by zero.
        const bool valid = !IsNoValue(own) && !IsNoValue(other) && other != 0;
        values[i] = valid ? own / other * 100 : kNoValue;
    }
    comparison->Unlock();
    out.SetCount(count);
}
