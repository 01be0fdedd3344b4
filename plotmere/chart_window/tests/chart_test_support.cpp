/*
 * Builds a chart inside a frame window and lets tests feed it bars and listen in. Open() requests
 * a symbol, Load() and AppendBar() put bars into the series, and Announce() passes the notice
 * through the router's cache and pumps the queue so that the chart handles it before the call
 * returns. The spy studies write down what they are told and then hand the call to their base
 * class.
 */
#include "plotmere/chart_window/tests/chart_test_support.h"

#include <mutex>

#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace chart_test {

ScopedSpyReports::ScopedSpyReports() {
    SetReportWndMaker([](uint32_t id) { return std::make_unique<SpyReport>(id); });
}

ScopedSpyReports::~ScopedSpyReports() {
    // Clears the maker instead of restoring an earlier one, so these scopes must not be nested.
    SetReportWndMaker(nullptr);
}

SpyStudy::SpyStudy(CStudy* input, CChartData* chart, int32_t id) : KitStudy(input, chart, id) {
    m_outputs.Add("Spy", kMainOutput);
}

void SpyStudy::Calculate() {
    const CSeries* input = BeginCalculation(1);
    if (!input) return;
    const int32_t count = input->GetCount();
    // Continues from the last computed bar: with m_lastComputedBar at 199 and 201 input values,
    // indexes 199 and 200 are written. The count is set once the values are in the buffer.
    for (int32_t i = m_lastComputedBar; i < count; ++i)
        MutableOutput(0)->GetBuffer()[i] = input->GetValue(i);
    MutableOutput(0)->SetCount(count);
    FinishCalculation(count);
}

void SpyStudy::OnSeriesLoaded(int32_t subscriptionId) {
    heard.push_back("loaded " + std::to_string(subscriptionId));
    // Runs inside the chart's handling of the load, after the entry is noted and before the base
    // class acts on it.
    if (whileLoaded) whileLoaded();
    KitStudy::OnSeriesLoaded(subscriptionId);
}

void SpyStudy::OnSeriesUpdated(int32_t subscriptionId) {
    heard.push_back("updated " + std::to_string(subscriptionId));
    KitStudy::OnSeriesUpdated(subscriptionId);
}

void SpyStudy::OnSeriesReloaded(int32_t subscriptionId) {
    heard.push_back("reloaded " + std::to_string(subscriptionId));
    KitStudy::OnSeriesReloaded(subscriptionId);
}

void SpyStudy::ResetCalculation() {
    heard.push_back("reset");
    KitStudy::ResetCalculation();
}

ui::LRESULT SpyFrame::WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) {
    if (message == kWmFrameTitle && wParam == 1) ++titleNotices;
    return FrameWindow::WindowProc(message, wParam, lParam);
}

ChartTest::ChartTest() {
    CBufferedWnd::FreeSharedBuffer();
    // With the feed off, bars come from the helpers below, unless a derived fixture turns it on
    // again.
    router.useFeed = false;
    EXPECT_TRUE(frame.Create(nullptr, {0, 0, kWidth, kHeight}, ui::kWsVisible));
    EXPECT_TRUE(chart->Create(&frame, {0, 0, kWidth, kHeight},
                              ui::kWsChild | ui::kWsVisible | ui::kWsClipChildren, 0xE900));
}

ChartTest::~ChartTest() {
    // The chart goes before the frame that is its parent, and the saved services return after
    // both.
    chart.reset();
    frame.DestroyWindow();
    ui::PumpPostedMessages();
    GetViewServices() = savedServices;
    CBufferedWnd::FreeSharedBuffer();
}

void ChartTest::Open(const std::string& symbol, int32_t interval) {
    chart->SetSymbol(symbol, interval, 0, true);
}

CDataSeries* ChartTest::Awaited() const {
    const CChartData& data = chart->Data();
    // A pending series wins over the loaded one; the result is null when the slot has neither.
    CDataSeries* pending = data.subscriber.GetPendingSeries(data.subscriptionId);
    return pending ? pending : data.GetSeries();
}

void ChartTest::Load(int32_t count) {
    CDataSeries* series = Awaited();
    ASSERT_NE(series, nullptr);
    // Starts at the series' own bar count: an empty series takes bars 0 to count - 1, and a second
    // call carries on from there.
    study_kit::AppendBars(*series, bars, series->GetBarCount(), count);
    Announce(*series, kSeriesLoaded);
}

void ChartTest::AppendBar(int32_t i) {
    CDataSeries* series = chart->Data().GetSeries();
    ASSERT_NE(series, nullptr);
    study_kit::AppendBars(*series, bars, i, 1);
    Announce(*series, kSeriesNewBar);
}

void ChartTest::Announce(CDataSeries& series, uint32_t code) {
    {
        // Held for the lookup and the notice but released before the pump, since handling the
        // messages can add cache entries through new requests.
        std::lock_guard guard(router.cache.GetLock());
        CSeriesCacheEntry* entry = router.cache.FindBySeries(&series);
        ASSERT_NE(entry, nullptr);
        switch (code) {
            case kSeriesLoaded:
                entry->NotifyLoaded();
                break;
            case kSeriesNewBar:
                entry->NotifyNewBar();
                break;
            case kSeriesLastBarChanged:
                entry->NotifyLastBarChanged();
                break;
            case kSeriesReloaded:
                entry->NotifyReloaded();
                break;
            default:
                // Returns before the pump. Tests send the remaining codes to the window
                // themselves.
                FAIL() << "no such notice " << code;
        }
    }
    ui::PumpPostedMessages();
}

SpyStudy& ChartTest::AddOverlaySpy() {
    CBarPane& bar = *chart->GetBarPane();
    CChartData& data = chart->Data();
    auto study = std::make_unique<SpyStudy>(bar.FirstStudy(), &data, data.nextStudyId++);
    study->overlay = 1;
    return static_cast<SpyStudy&>(*bar.AddStudy(std::move(study)));
}

SpyStudy& ChartTest::AddPaneSpy() {
    CChartData& data = chart->Data();
    auto study =
        std::make_unique<SpyStudy>(chart->GetBarPane()->FirstStudy(), &data, data.nextStudyId++);
    SpyStudy& spy = *study;
    chart->InsertStudyPane(std::move(study));
    return spy;
}

void ChartTest::Resize(int32_t width, int32_t height) {
    frame.MoveWindow({0, 0, width, height});
    chart->MoveWindow({0, 0, width, height});
}

}  // namespace chart_test
