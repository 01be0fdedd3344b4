/*
 * Copies a subscription's bars into fields that scripts and dependent sources can read without
 * touching the live series. A load or reload starts again from bar 0, and an update goes on from
 * the last computed bar. Both run TakeBars first and Recalculate second, since the Heikin-Ashi
 * fields are computed from the copied prices. SetCurrentBar then lines the fields up with a time
 * by searching the copied dates.
 */
#include "plotmere/studies/sources/script_price_source.h"

#include <algorithm>

#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/subscriptions/series_subscriber.h"

namespace {

struct PriceField {
    const char* name;
    int32_t flags;
};
constexpr PriceField kPriceFields[] = {
    {"Open", CScriptSource::kOpenField},
    {"High", CScriptSource::kHighField},
    {"Low", CScriptSource::kLowField},
    {"Close", CScriptSource::kCloseField | CScriptSource::kDefaultField},
    {"Volume", 0},
};
constexpr int32_t kPriceFieldCount = 5;

}  // namespace

CScriptPriceSource::CScriptPriceSource(CSeriesSubscriber& subscriber, int32_t subscriptionId,
                                       bool ownsSubscription)
    : m_subscriber(subscriber),
      m_subscriptionId(subscriptionId),
      m_ownsSubscription(ownsSubscription) {
    for (const PriceField& field : kPriceFields) AddField(field.name, field.flags);
    // The view is given the addresses of High, Low and Close, so those fields have to be added
    // before this.
    m_typical.SetSources(&Field(kHigh), &Field(kLow), &Field(kClose));
    AddComputedField("AvgHLC", 0, &m_typical);
    for (const char* name : {"HAOpen", "HAHigh", "HALow", "HAClose"}) AddField(name, 0);
    // Runs after the last field is added so that it reaches all ten. It stops SetValue only;
    // TakeBars and the Heikin-Ashi step write to the series directly.
    for (int32_t i = 0; i < GetFieldCount(); ++i) GetScriptField(i)->SetReadOnly(true);
}

CScriptPriceSource::~CScriptPriceSource() {
    if (m_ownsSubscription) m_subscriber.Unsubscribe(m_subscriptionId);
}

CDataSeries* CScriptPriceSource::GetSeries() const {
    return m_subscriber.GetSeries(m_subscriptionId);
}

CDataSeries* CScriptPriceSource::OwnSeries(int32_t subscriptionId) const {
    // Notices for other subscriptions yield null here, which makes the handlers return 0 and leave
    // the fields alone.
    return subscriptionId == m_subscriptionId ? GetSeries() : nullptr;
}

int32_t CScriptPriceSource::OnSeriesLoaded(int32_t subscriptionId) {
    return TakeSeries(subscriptionId);
}

int32_t CScriptPriceSource::OnSeriesReloaded(int32_t subscriptionId) {
    return TakeSeries(subscriptionId);
}

int32_t CScriptPriceSource::TakeSeries(int32_t subscriptionId) {
    CDataSeries* series = OwnSeries(subscriptionId);
    if (!series) return 0;
    // Without the reset, Heikin-Ashi values before the old last bar would remain from the earlier
    // prices.
    ResetCalculation();
    TakeBars(*series, 0);
    Recalculate();
    return 1;
}

int32_t CScriptPriceSource::OnSeriesUpdated(int32_t subscriptionId) {
    CDataSeries* series = OwnSeries(subscriptionId);
    if (!series) return 0;
    TakeBars(*series, m_lastComputedBar);
    Recalculate();
    return 1;
}

void CScriptPriceSource::TakeBars(CDataSeries& series, int32_t from) {
    series.Lock();
    const int32_t count = series.GetBarCount();
    // If the series is now shorter than the last computed bar, from becomes count: nothing is
    // copied, but the fields still shrink to the new count.
    from = std::clamp(from, 0, count);
    ReserveFields(count, kOpen);
    m_dates.resize(static_cast<size_t>(count));
    for (int32_t i = from; i < count; ++i) m_dates[static_cast<size_t>(i)] = series.GetDate(i);
    for (int32_t k = 0; k < kPriceFieldCount; ++k) {
        CSeries& field = Field(k);
        // A close-only series has its "Close" at index 0: arrays go by name.
        const CSeries* array = series.GetArray(series.FindArray(field.GetName()));
        double* values = field.GetBuffer();
        for (int32_t i = from; i < count; ++i) values[i] = array ? array->GetValue(i) : kNoValue;
        field.SetCount(count);
    }
    series.Unlock();
}

void CScriptPriceSource::Recalculate() {
    const int32_t count = Field(kClose).GetCount();
    ReserveFields(count, kHAOpen);
    CalcHeikinAshiSeries(Field(kOpen), Field(kHigh), Field(kLow), Field(kClose), Field(kHAOpen),
                         Field(kHAHigh), Field(kHALow), Field(kHAClose), m_lastComputedBar);
    // Stays at 0 when there are no bars, so the next start is never -1.
    m_lastComputedBar = std::max(count - 1, 0);
    RecalculateDependents();
}

// A run goes bar by bar: the bar it stands on or the next one is the usual answer, tried before a
// search of every date.
void CScriptPriceSource::SetCurrentBar(int32_t time) {
    if (time == -1) {
        PlaceOnBar(-1);
        return;
    }
    const auto count = static_cast<int32_t>(m_dates.size());
    // True for the last bar dated at or before time. With dates 10, 20, 30 and time 25, bar 1
    // holds, as 20 <= 25 and 30 > 25. Of bars with equal dates only the last can hold.
    const auto holds = [&](int32_t bar) {
        return bar >= 0 && bar < count && m_dates[static_cast<size_t>(bar)] <= time &&
               (bar + 1 == count || m_dates[static_cast<size_t>(bar) + 1] > time);
    };
    const int32_t current = GetCurrentBar();
    if (holds(current + 1)) {
        PlaceOnBar(current + 1);
    } else if (holds(current)) {
        PlaceOnBar(current);
    } else {
        // Needs the dates in ascending order. For dates 10, 20, 30, time 25 finds index 2 and
        // places on bar 1; time 5 finds index 0 and gives -1, before the first bar.
        const auto after = std::upper_bound(m_dates.begin(), m_dates.end(), time);
        PlaceOnBar(static_cast<int32_t>(after - m_dates.begin()) - 1);
    }
}

bool CScriptPriceSource::IsStillLoading() const {
    // With neither a series nor a pending request the answer is false, so a script does not wait
    // for data that is not coming.
    return !GetSeries() && m_subscriber.GetPendingSeries(m_subscriptionId);
}

bool CScriptPriceSource::Matches(std::string_view symbol, int32_t interval) const {
    const CDataSeries* series = GetSeries();
    return series && series->GetSymbol() == symbol && series->GetInterval() == interval;
}
