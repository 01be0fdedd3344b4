/*
 * Sends a chart series notices and checks what reaches its studies, scales, title and report. The
 * fixture hangs three spies on the chart, one laid over the bars, one in a pane and one set as the
 * pending study, and then requests IBM. A test loads bars into the awaited series, announces a
 * notice and compares the texts the spies wrote down, a word such as "loaded" followed by the
 * subscription id. Clear() belongs between the load and the step under test, because the lists
 * otherwise keep growing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace chart_test {
namespace {

using Heard = std::vector<std::string>;

class ChartSeriesTest : public ChartTest {
protected:
    // The spies are added by member initialisers, so they sit in the chart before this body
    // requests IBM. No bars arrive yet; a test calls Load() for that.
    ChartSeriesTest() {
        chart->SetPendingStudy(&pending);
        Open("IBM");
    }
    // The pending spy belongs to this fixture and dies before the base destructor deletes the
    // chart, so the chart has to let go of it first.
    ~ChartSeriesTest() override { chart->SetPendingStudy(nullptr); }

    // A series of the chart's subscriber in a slot of its own, as a study
    // with a second symbol holds it.
    int32_t OpenOther(const std::string& symbol) {
        CChartData& data = chart->Data();
        const int32_t id = data.subscriber.Register();
        data.subscriber.Request(symbol, -1, 0, 0, 100, id, false);
        return id;
    }
    // Looks among the pending series, so it must follow OpenOther() and come before the slot's
    // load is announced. A failed assertion leaves this helper, not the test.
    void LoadOther(int32_t id, int32_t count) {
        CDataSeries* series = chart->Data().subscriber.GetPendingSeries(id);
        ASSERT_NE(series, nullptr);
        study_kit::AppendBars(*series, bars, 0, count);
        Announce(*series, kSeriesLoaded);
    }
    void Clear() {
        overlay.heard.clear();
        paneSpy.heard.clear();
        pending.heard.clear();
    }
    // The expected list for one notice of the main series. The id is read at the call, so it
    // follows the subscription the chart holds at that moment.
    Heard Main(const char* what) const {
        return {std::string(what) + " " + std::to_string(chart->Data().subscriptionId)};
    }

    ScopedSpyReports reports;
    SpyStudy& overlay = AddOverlaySpy();
    SpyStudy& paneSpy = AddPaneSpy();
    SpyStudy pending{nullptr, &chart->Data(), 99};
};

TEST_F(ChartSeriesTest, MainLoadedShowsTheSeriesInEveryPartOfTheChart) {
    // The cast holds because the reports member has installed a maker that builds SpyReport
    // windows.
    SpyReport& report = static_cast<SpyReport&>(*chart->AddReport(34828));
    CStudyBars& price = *chart->GetBarPane()->GetBarsStudy();
    price.valueScale.autoScale = 0;  // refitted all the same
    chart->GetTimeScale()->anchorBar = 3;
    Awaited()->AddPriceArrays();
    // Added before the load. The price arrays lead to no field request; just this extra name turns
    // up in fieldRequests below.
    chart->Data().subscriber.AddSeriesArray(Awaited(), "QROC");
    Load(200);

    CDataSeries* series = chart->Data().GetSeries();
    ASSERT_NE(series, nullptr);
    // Those reading the price study start again as it takes the series.
    const Heard restarted{"reset", Main("loaded")[0]};
    EXPECT_EQ(overlay.heard, restarted);
    EXPECT_EQ(paneSpy.heard, restarted);
    // Built with a null input, this spy reads no price study and so gets no reset ahead of the
    // notice.
    EXPECT_EQ(pending.heard, Main("loaded"));
    EXPECT_EQ(chart->GetTimeScale()->anchorBar, CTimeScale::kNoBar);
    // Bars 0 to 199 are loaded and the view ends chartOffset bars past the last one: an offset of
    // 5 gives 200 + 5 - 1 = 204.
    EXPECT_EQ(chart->GetTimeScale()->lastVisibleBar, 200 + chart->Data().chartOffset - 1);
    std::string title;
    series->GetTitle(title);
    EXPECT_EQ(chart->GetWindowText(), title);
    EXPECT_EQ(frame.titleNotices, 1);
    EXPECT_EQ(report.series, series);
    EXPECT_EQ(static_cast<CSnapshotStandIn&>(chart->GetSnapshot()).GetSymbol(), "IBM");
    ASSERT_EQ(router.fieldRequests.size(), 1u);
    EXPECT_EQ(router.fieldRequests[0].names, std::vector<std::string>{"QROC"});
    // The price axis spans the visible bars.
    double high = -1e300, low = 1e300;
    for (int32_t i = chart->GetTimeScale()->firstVisibleBar; i < 200; ++i) {
        if (!IsNoValue(bars.high[i])) high = std::max(high, bars.high[i]);
        if (!IsNoValue(bars.low[i])) low = std::min(low, bars.low[i]);
    }
    EXPECT_GE(price.valueScale.high, high);
    EXPECT_LE(price.valueScale.low, low);
    // A margin below the lowest low is allowed, but it must be smaller than the visible range:
    // with bars between 90 and 110 the axis low has to lie above 70 and no higher than 90.
    EXPECT_GT(price.valueScale.low, low - (high - low));
}

TEST_F(ChartSeriesTest, StudiesHearTheMainSeriesUnderItsLockAndAskForTheirsAfterwards) {
    std::atomic<bool> feedGotIn{false};
    std::thread feed;
    bool routedMeanwhile = true;
    // Counted with IBM already requested, so the one extra entry at the end is the study's MSFT.
    const size_t entries = router.cache.GetCount();
    overlay.whileLoaded = [&] {
        // A feed thread wanting the series waits until the chart is done.
        feed = std::thread([&, series = Awaited()] {
            series->Lock();
            feedGotIn = true;
            series->Unlock();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(feedGotIn);
        // A study asking for a series of its own is heard by the router
        // once the chart lets go of the series: meanwhile its slot waits for
        // nothing (the cache itself can't be looked at under the series'
        // lock).
        CChartData& data = chart->Data();
        const int32_t id = data.subscriber.Register();
        data.subscriber.Request("MSFT", -1, 0, 0, 100, id, false);
        routedMeanwhile = data.subscriber.GetPendingSeries(id) != nullptr;
    };
    Load(120);
    // Shows that the hook ran; joining a thread that was never started would throw. The hook may
    // run just once, since assigning over a joinable thread terminates the program.
    ASSERT_TRUE(feed.joinable());
    feed.join();
    EXPECT_TRUE(feedGotIn);
    EXPECT_FALSE(routedMeanwhile);
    EXPECT_EQ(router.cache.GetCount(), entries + 1);
}

TEST_F(ChartSeriesTest, UpdatesOfTheMainSeries) {
    Load(200);
    Clear();
    const int32_t last = chart->GetTimeScale()->lastVisibleBar;
    Announce(*chart->Data().GetSeries(), kSeriesLastBarChanged);
    EXPECT_EQ(overlay.heard, Main("updated"));
    EXPECT_EQ(paneSpy.heard, Main("updated"));
    EXPECT_EQ(pending.heard, Main("updated"));
    EXPECT_EQ(chart->GetTimeScale()->lastVisibleBar, last);

    // A view at the end follows the new bar.
    AppendBar(200);
    EXPECT_EQ(chart->GetTimeScale()->lastVisibleBar, last + 1);
    // Two entries, as the list wasn't cleared in between: one for the changed last bar, one for
    // the new bar.
    EXPECT_EQ(paneSpy.heard, (Heard{Main("updated")[0], Main("updated")[0]}));
    EXPECT_EQ(paneSpy.GetOutput(0)->GetCount(), 201);
}

TEST_F(ChartSeriesTest, ASecondSeriesReachesTheStudiesByItsOwnId) {
    Load(100);
    const int32_t other = OpenOther("MSFT");
    Clear();
    LoadOther(other, 50);
    // No reset comes first, unlike with the main load, because the price study keeps its series.
    const Heard loaded{"loaded " + std::to_string(other)};
    EXPECT_EQ(overlay.heard, loaded);
    EXPECT_EQ(paneSpy.heard, loaded);
    EXPECT_EQ(pending.heard, loaded);
    EXPECT_EQ(frame.titleNotices, 1);  // the main load's only

    Clear();
    CDataSeries& msft = *chart->Data().subscriber.GetSeries(other);
    Announce(msft, kSeriesNewBar);
    EXPECT_EQ(paneSpy.heard, Heard{"updated " + std::to_string(other)});

    // Its title never names the chart.
    const std::string before = chart->GetWindowText();
    // Sent straight to the window, because Announce() has no case for a title change.
    chart->SendMessage(kWmSeriesUpdate, kSeriesTitleChanged,
                       reinterpret_cast<ui::LPARAM>(&msft));
    EXPECT_EQ(chart->GetWindowText(), before);
    EXPECT_EQ(frame.titleNotices, 1);
    msft.SetName("Microsoft");
    // The main series' name, arriving after its load, retitles the chart.
    chart->Data().GetSeries()->SetName("INTL BUSINESS MACHINES");
    chart->SendMessage(kWmSeriesUpdate, kSeriesTitleChanged,
                       reinterpret_cast<ui::LPARAM>(chart->Data().GetSeries()));
    EXPECT_EQ(frame.titleNotices, 2);
    EXPECT_EQ(chart->GetWindowText(), "IBM-INTL BUSINESS MACHINES-Daily");
}

TEST_F(ChartSeriesTest, ReloadFailureRerequestAndRelease) {
    Load(100);
    CDataSeries* series = chart->Data().GetSeries();
    Clear();
    EXPECT_EQ(chart->SendMessage(kWmSeriesUpdate, kSeriesReloaded,
                                 reinterpret_cast<ui::LPARAM>(series)),
              1);
    EXPECT_EQ(paneSpy.heard, Main("reloaded"));
    EXPECT_EQ(pending.heard, Main("reloaded"));

    Clear();
    chart->SendMessage(kWmSeriesUpdate, kSeriesRerequest,
                       reinterpret_cast<ui::LPARAM>(series));
    EXPECT_EQ(overlay.heard, Heard{"reset"});
    EXPECT_EQ(pending.heard, Heard{"reset"});
    CChartData& data = chart->Data();
    // The slot goes back to waiting: the same series moves from loaded to pending.
    EXPECT_EQ(data.GetSeries(), nullptr);
    EXPECT_EQ(data.subscriber.GetPendingSeries(data.subscriptionId), series);

    // The answer fails: the chart stops waiting, and tells nobody.
    int32_t messages = 0;
    struct CountingDialogs : ui::DialogService {
        int32_t* count;
        explicit CountingDialogs(int32_t* c) : count(c) {}
        int32_t MessageBox(QWidget*, const std::string&, const std::string&, uint32_t) override {
            return ++*count, ui::kIdOk;
        }
    } dialogs(&messages);
    // Installed just around the failure notice and taken out before the local object goes out of
    // scope, so no later message box can reach a dead service.
    ui::SetDialogService(&dialogs);
    chart->SendMessage(kWmSeriesUpdate, kSeriesFailed,
                       reinterpret_cast<ui::LPARAM>(series));
    ui::SetDialogService(nullptr);
    EXPECT_EQ(data.subscriber.GetPendingSeries(data.subscriptionId), nullptr);
    EXPECT_EQ(messages, 0);
    EXPECT_FALSE(chart->HasPendingRequests());

    Open("MSFT");
    Load(80);
    Clear();
    CDataSeries* msft = data.GetSeries();
    chart->SendMessage(kWmSeriesUpdate, kSeriesRelease, reinterpret_cast<ui::LPARAM>(msft));
    EXPECT_EQ(paneSpy.heard, Heard{"reset"});
    EXPECT_EQ(data.GetSeries(), nullptr);
    // The cache still has the entry after the chart lets go, with no clients left. The old pointer
    // serves merely as the key of the lookup.
    EXPECT_EQ(router.cache.FindBySeries(msft)->GetClientCount(), 0);
}

TEST_F(ChartSeriesTest, ASeriesNoSlotHoldsChangesNothing) {
    Load(100);
    Clear();
    // Built on the spot and not requested through the subscriber, so no slot holds it.
    CDataSeries stranger("XYZ", -1, 0, 0);
    for (const uint32_t code : {kSeriesLoaded, kSeriesReloaded, kSeriesFailed,
                                kSeriesRerequest, kSeriesRelease, kSeriesLastBarChanged,
                                kSeriesNewBar, kSeriesTitleChanged, 99u}) {
        EXPECT_EQ(
            chart->SendMessage(kWmSeriesUpdate, code, reinterpret_cast<ui::LPARAM>(&stranger)),
            1);
    }
    // Resets are the only thing every study hears, whichever series goes.
    EXPECT_EQ(paneSpy.heard, (Heard{"reset", "reset"}));
    EXPECT_NE(chart->Data().GetSeries(), nullptr);
}

}  // namespace
}  // namespace chart_test
