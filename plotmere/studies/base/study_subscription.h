#pragma once

#include <cstdint>
#include <string>

class CChartData;
class CDataSeries;

// A series a study loads for itself (a second symbol, a comparison index,
// other intervals of the chart's symbol) through the chart's subscriber, so
// the chart's series notifications reach the study with this id. Registered
// on first use and given up when the study goes: no study can leave a
// reference on a series behind. The chart data must outlive it.
class StudySubscription {
public:
    explicit StudySubscription(CChartData& chart) : m_chart(chart) {}
    ~StudySubscription() { Unsubscribe(); }
    StudySubscription(const StudySubscription&) = delete;
    StudySubscription& operator=(const StudySubscription&) = delete;

    // -1 until registered.
    int32_t GetId() const { return m_id; }
    bool Is(int32_t subscriptionId) const { return m_id >= 0 && subscriptionId == m_id; }
    // Registers with the chart's subscriber unless already done; returns the id.
    int32_t Register();
    // Asks for the symbol at the interval with the session window of the
    // chart's series (all hours while the chart has none) and the interval's
    // default bar count; registers first when needed. An empty symbol asks
    // for nothing.
    void Request(const std::string& symbol, int32_t interval);
    // The same with a bar count of its own (seasonal: a seasonality series).
    void Request(const std::string& symbol, int32_t interval, int32_t barCount,
                 bool seasonal = false);
    // The series once it has loaded, else null.
    CDataSeries* GetSeries() const;
    // The first of the chart's bars dated at or after the series' last bar:
    // the first chart bar a change of that bar can reach. -1 while either
    // series is missing or empty.
    int32_t FirstChartBarOfLastBar() const;
    // Lets go of the series now; the next Request registers anew.
    void Unsubscribe();

private:
    CChartData& m_chart;
    int32_t m_id = -1;
};
