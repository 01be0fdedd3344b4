/*
 * Holds one id with the chart's subscriber and uses it to request, look up and release a series.
 * Request registers on demand, and GetSeries returns null until there is an id.
 */
#include "plotmere/studies/base/study_subscription.h"

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

int32_t StudySubscription::Register() {
    if (m_id < 0) m_id = m_chart.subscriber.Register();
    return m_id;
}

void StudySubscription::Request(const std::string& symbol, int32_t interval) {
    Request(symbol, interval, GetDefaultBarCount(interval));
}

void StudySubscription::Request(const std::string& symbol, int32_t interval, int32_t barCount,
                                bool seasonal) {
    if (symbol.empty()) return;
    int32_t start = 0;
    int32_t end = 0;
    if (const CDataSeries* chartSeries = m_chart.GetSeries()) {
        start = chartSeries->GetSessionStart();
        end = chartSeries->GetSessionEnd();
    }
    m_chart.subscriber.Request(symbol, interval, start, end, barCount, Register(), seasonal);
}

CDataSeries* StudySubscription::GetSeries() const {
    return m_id < 0 ? nullptr : m_chart.subscriber.GetSeries(m_id);
}

int32_t StudySubscription::FirstChartBarOfLastBar() const {
    const CDataSeries* own = GetSeries();
    const CDataSeries* chartSeries = m_chart.GetSeries();
    if (!own || !chartSeries || own->GetBarCount() == 0) return -1;
    // Searching for the date less 1 and stepping on one bar finds the first bar at or after the
    // date: for 500 and chart bars dated 480, 490 and 500, the search for 499 gives bar 1 and the
    // result is 2.
    return chartSeries->FindBarAtOrBefore(own->GetDate(own->GetBarCount() - 1) - 1) + 1;
}

void StudySubscription::Unsubscribe() {
    if (m_id < 0) return;
    m_chart.subscriber.Unsubscribe(m_id);
    // Makes a second call, such as the destructor's, do nothing.
    m_id = -1;
}
