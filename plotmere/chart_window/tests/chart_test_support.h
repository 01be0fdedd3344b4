#pragma once

// What the chart window tests share: a chart window filling a top-level
// window over the core's test router, its series filled by the test as a
// server reply would fill it, the view services put back after each test,
// a report window that notes what the chart tells it, and a study that
// notes the series notices it hears.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/studies/testing/test_studies.h"

namespace platform::ui {
// Rectangles in failure messages.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace platform::ui

namespace chart_test {

namespace ui = platform::ui;

// A report window that keeps what the chart hands it.
class SpyReport final : public CReportWnd {
public:
    using CReportWnd::CReportWnd;
    void SetSeries(CDataSeries* series) override { this->series = series; }
    void TakeBroadcastValue(ui::LPARAM value) override { values.push_back(value); }

    CDataSeries* series = nullptr;
    std::vector<ui::LPARAM> values;
};

// Installs a maker of spy reports for every report command, for the test's
// life.
class ScopedSpyReports {
public:
    ScopedSpyReports();
    ~ScopedSpyReports();
    ScopedSpyReports(const ScopedSpyReports&) = delete;
    ScopedSpyReports& operator=(const ScopedSpyReports&) = delete;
};

// A study that notes every series notice and reset it hears, as
// "loaded 0", "updated 0", "reloaded 2", "reset"; whileLoaded runs inside
// OnSeriesLoaded.
class SpyStudy final : public study_kit::KitStudy<CStudy> {
public:
    SpyStudy(CStudy* input, CChartData* chart, int32_t id);
    void Calculate() override;
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesUpdated(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    void ResetCalculation() override;

    std::vector<std::string> heard;
    std::function<void()> whileLoaded;

private:
    const char* Name() const override { return "Spy"; }
};

// A top-level window that notes the kWmFrameTitle notices of its view.
class SpyFrame final : public ui::FrameWindow {
public:
    int32_t titleNotices = 0;

protected:
    ui::LRESULT WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
};

class ChartTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    ChartTest();
    ~ChartTest() override;

    // The chart asks for the symbol at the interval (forced).
    void Open(const std::string& symbol, int32_t interval = -1);
    // The series the chart waits for, else the one it shows.
    CDataSeries* Awaited() const;
    // The first count bars into the awaited series, announced loaded.
    void Load(int32_t count);
    // Bar i of the bars after the last one, announced as a new bar.
    void AppendBar(int32_t i);
    // The cache's notice about the series, delivered.
    void Announce(CDataSeries& series, uint32_t code);
    // A study appended to the bar pane, or in a new study pane of its own.
    SpyStudy& AddOverlaySpy();
    SpyStudy& AddPaneSpy();
    // Tells the chart its client size changed.
    void Resize(int32_t width, int32_t height);

    TestSeriesRouter router;
    ViewServices savedServices = GetViewServices();
    study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(300, 11);
    SpyFrame frame;
    std::unique_ptr<CChartWnd> chart = std::make_unique<CChartWnd>();
};

}  // namespace chart_test
