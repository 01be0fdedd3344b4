// A script study's error message on a real chart window: never shown inside
// the chart's series notice (where the chart holds its series' lock and the
// feed's thread waits for it), told once per error, and harmless when the
// chart goes before it shows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/scripting/tests/script_study_support.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/studies/testing/test_studies.h"

namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// Fails on its first bar, whatever the symbol.
constexpr const char* kFailingScript =
    "Sub Calculate()\n"
    "    x = 1 / 0\n"
    "End Sub\n";

// Each box is recorded; `whileUp` runs inside it, as the box's loop would
// deliver a feed's quote, a paint or the chart's end.
class SeamDialogs final : public ui::DialogService {
public:
    std::vector<std::string> messages;
    std::function<void()> whileUp;
    int32_t answer = ui::kIdOk;

    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        if (whileUp) std::exchange(whileUp, nullptr)();
        return answer;
    }
};

// A chart window filling a frame, over the test router, its series filled as
// a server's reply fills it.
class ScriptChartTest : public ::testing::Test {
protected:
    ScriptChartTest() {
        CBufferedWnd::FreeSharedBuffer();
        router.useFeed = false;
        ui::SetDialogService(&dialogs);
        EXPECT_TRUE(frame.Create(nullptr, {0, 0, 800, 600}, ui::kWsVisible));
        EXPECT_TRUE(chart->Create(&frame, {0, 0, 800, 600},
                                  ui::kWsChild | ui::kWsVisible | ui::kWsClipChildren, 0xE900));
        chart->SetSymbol("ACME", -1, 0, true);
    }
    ~ScriptChartTest() override {
        chart.reset();
        frame.DestroyWindow();
        ui::PumpPostedMessages();
        ui::SetDialogService(nullptr);
        GetViewServices() = savedServices;
        CBufferedWnd::FreeSharedBuffer();
    }

    CScriptStudy& AddScriptPane(const std::string& text) {
        CChartData& data = chart->Data();
        auto study = std::make_unique<CScriptStudy>(chart->GetBarPane()->FirstStudy(), &data,
                                                    data.nextStudyId++);
        CScriptStudy& script = *study;
        script.SetText(text);
        chart->InsertStudyPane(std::move(study));
        return script;
    }
    CDataSeries& Awaited() {
        const CChartData& data = chart->Data();
        CDataSeries* pending = data.subscriber.GetPendingSeries(data.subscriptionId);
        return pending ? *pending : *data.GetSeries();
    }
    // The bars arrive and the cache tells the chart: the notice is posted,
    // and the pump delivers it as the event loop would.
    void Load(int32_t count) {
        CDataSeries& series = Awaited();
        study_kit::AppendBars(series, bars, series.GetBarCount(), count);
        {
            std::lock_guard guard(router.cache.GetLock());
            router.cache.FindBySeries(&series)->NotifyLoaded();
        }
        ui::PumpPostedMessages();
    }

    TestSeriesRouter router;
    ViewServices savedServices = GetViewServices();
    study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(120, 7);
    SeamDialogs dialogs;
    ui::FrameWindow frame;
    std::unique_ptr<CChartWnd> chart = std::make_unique<CChartWnd>();
};

// The feed's thread delivers the chart's symbol as it does to a quote sheet
// showing it: under the cache's lock, then the series'. While the script's
// message is up it must get through: with the box inside the chart's notice
// the interface thread holds the series' lock, the feed waits for it, and
// (with a sheet painting from the box's loop) the program freezes for good.
TEST_F(ScriptChartTest, TheFeedGoesOnWhileAScriptErrorIsUp) {
    AddScriptPane(kFailingScript);
    CDataSeries* series = &Awaited();
    std::atomic<bool> quoteDelivered{false};
    bool feedWentOn = false;
    std::thread feed;
    dialogs.whileUp = [&] {
        feed = std::thread([&] {
            std::lock_guard cacheGuard(router.cache.GetLock());
            series->Lock();
            series->Unlock();
            quoteDelivered = true;
        });
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!quoteDelivered && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        feedWentOn = quoteDelivered;
    };
    Load(40);
    if (feed.joinable()) feed.join();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(feedWentOn) << "the feed's quote waited for the series' lock while the box was up";
}

// A chart closed while its study's message waits: the message still shows,
// and nothing returns into the chart's freed panes or studies.
TEST_F(ScriptChartTest, AChartClosedWhileItsStudysMessageIsPendingLeavesNothingBehind) {
    AddScriptPane(kFailingScript);
    dialogs.whileUp = [this] { chart.reset(); };
    Load(40);
    EXPECT_EQ(chart, nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
}

// The pane's question (a study others read) is a loop the user asked for:
// a chart that ends inside it keeps its panes until its window object goes,
// and the pane, finding its window gone, removes nothing.
TEST_F(ScriptChartTest, AChartDestroyedInsideItsPanesQuestionKeepsThePaneAlive) {
    CScriptStudy& read = AddScriptPane("Sub Calculate()\nEnd Sub\n");
    CStudyPane* pane = chart->GetPane(1);
    ASSERT_NE(pane, nullptr);
    CChartData& data = chart->Data();
    pane->AddStudy(std::make_unique<study_kit::PassThroughStudy>(&read, &data, data.nextStudyId++));
    ASSERT_FALSE(read.GetDependents().empty());
    Load(20);
    dialogs.answer = ui::kIdYes;
    dialogs.whileUp = [this] { chart->DestroyWindow(); };
    pane->SendMessage(ui::kWmCommand, CStudyPane::kCmdRemoveStudy, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStudyPane::kRemoveDependedOnQuestion);
    EXPECT_EQ(pane->GetStudyCount(), 2);
}

// The same text failing the same way on every symbol and tick is told once;
// another text's error is told again.
class ScriptErrorTold : public script_kit::ScriptStudyTest {
protected:
    void ExpectToldOnce(const std::string& text) {
        CScriptStudy& study = AddScript(text);
        Load(20);
        EXPECT_EQ(dialogs.messages.size(), 1u);
        for (int32_t i = 20; i < 25; ++i) chart.AppendBar(bars, i);
        chart.SetLastBar(100, 101, 99, 100.5, 1000);
        for (int round = 0; round < 3; ++round) {
            chart.Data().RequestSeries();
            chart.Load(bars, 30);
            chart.SetLastBar(100, 101, 99, 100.5, 1000);
        }
        ui::ShowDeferredMessages();
        EXPECT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(study.HasError());

        study.SetText(text + "' changed\n");
        study.Calculate();
        ui::ShowDeferredMessages();
        EXPECT_EQ(dialogs.messages.size(), 2u);
    }
};

TEST_F(ScriptErrorTold, ARunTimeErrorOncePerTextNotOnEveryTickOrSymbolChange) {
    ExpectToldOnce(kFailingScript);
}

TEST_F(ScriptErrorTold, ACompileErrorOncePerTextNotOnEveryTickOrSymbolChange) {
    ExpectToldOnce("Sub Calculate(\n    x = \nEnd Sub\n");
}

}  // namespace
