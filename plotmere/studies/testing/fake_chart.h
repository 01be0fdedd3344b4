#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/testing/synthetic_bars.h"

class CDataSeries;
class TestSeriesRouter;

namespace study_kit {

// A chart for studies without its window: a real CChartData whose series
// comes through the core's test router (feed off: the kit fills the series as
// a server reply would), a window handle that receives the series cache's
// notifications and hands them to every study of every pane as the chart
// window does, and panes as lists of studies. Pane 0 is the bar pane with the
// chart's price study (id 0) first.
class FakeChart final : public platform::ui::MessageTarget {
public:
    // Turns the router's feed off and asks it for a symbol of its own at the
    // interval; the router must outlive the chart.
    explicit FakeChart(TestSeriesRouter& router, int32_t interval = -1);
    // The studies go first, then the chart's subscription.
    ~FakeChart() override;

    CChartData& Data() { return m_data; }
    const CChartData& Data() const { return m_data; }
    // The chart's series once loaded, else null.
    CDataSeries* Series() const { return m_data.GetSeries(); }
    CStudyBars& Root() const;

    // Panes and studies.
    int32_t AddPane();
    int32_t PaneCount() const { return static_cast<int32_t>(m_panes.size()); }
    const std::vector<std::unique_ptr<CStudy>>& Pane(int32_t pane) const;
    int32_t NextStudyId() { return m_data.nextStudyId++; }
    CStudy& Insert(int32_t pane, std::unique_ptr<CStudy> study);
    // A kit study made as T(input, chart data, next id, args...).
    template <class T, class... Args>
    T& Add(int32_t pane, CStudy* input, Args&&... args) {
        auto study =
            std::make_unique<T>(input, &m_data, NextStudyId(), std::forward<Args>(args)...);
        T& added = *study;
        Insert(pane, std::move(study));
        return added;
    }
    // Deletes the study; it unbinds itself from its input and dependents.
    void Remove(const CStudy* study);
    // Every study: panes in order, each pane's studies in display order.
    std::vector<CStudy*> Studies() const;

    // The inputs a pane's property dialog offers the edited study: an overlay
    // study sees its own pane's outputs, others every pane's.
    CStudyInputList InputsForDialog(const CStudy& edited) const;
    // The study's property dialog over those inputs, as its pane runs it;
    // the dialog's result.
    int32_t EditProperties(CStudy& study) const;
    // Every output of every study, as a loaded layout is resolved against.
    CStudyInputList InputsForLoading() const;
    // ResolveInput of every study, as after loading a layout.
    void ResolveInputs();

    // Data. Each change is announced as the cache does and delivered at once.
    // The first count bars as the chart's series.
    void Load(const SyntheticBars& bars, int32_t count);
    // Bar i of the bars after the last one.
    void AppendBar(const SyntheticBars& bars, int32_t i);
    // New values of the last bar.
    void SetLastBar(double open, double high, double low, double close, double volume);
    // Fills a series this chart's studies asked for (their own
    // subscriptions) and announces it loaded.
    void Deliver(CDataSeries& series, const SyntheticBars& bars, int32_t count);
    // Ticks on such a series, announced as the cache does: bar i of the bars
    // after its last one, and new values of its last bar.
    void AppendBar(CDataSeries& series, const SyntheticBars& bars, int32_t i);
    void SetLastBar(CDataSeries& series, double open, double high, double low, double close,
                    double volume);
    // Delivers the queued series notifications; returns how many.
    size_t Pump();
    // From now on fills every series the chart's studies ask for of the
    // chart's symbol at a coarser interval (interval studies' chains) with
    // the chart's bars folded into that interval (FoldToInterval), and its
    // seasonality series at the chart's interval with the bars as they are,
    // less its
    // first `skip` bars, and keeps it in step with the chart's bars as a
    // feed would: each change of the chart's bars reaches those series first
    // (a new folded bar or new values of the last one), then the chart. That
    // order never shows a chart bar one period's value and then another
    // period's missing one, which the series math would not clear in the
    // studies that read it.
    void ServeOtherIntervals(int32_t skip = 0);

    platform::ui::WindowHandle Handle() const { return m_registration.Get(); }
    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override;

private:
    void OnSeriesNotice(uint32_t notice, CDataSeries* series);
    void Announce(CDataSeries& series, uint32_t notice);
    void ServeOtherIntervalSeries();

    TestSeriesRouter& m_router;
    CChartData m_data;
    platform::ui::WindowRegistration m_registration;
    std::vector<std::vector<std::unique_ptr<CStudy>>> m_panes;
    bool m_serveOtherIntervals = false;
    int32_t m_otherIntervalSkip = 0;
};

// Writes bars first .. first + count - 1 after the series' last bar.
void AppendBars(CDataSeries& series, const SyntheticBars& bars, int32_t first, int32_t count);

}  // namespace study_kit
