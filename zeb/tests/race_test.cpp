#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/wall_clock.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_reader.h"
#include "services/market/scripted_market.h"
#include "zeb/adapter/handle_table.h"
#include "zeb/adapter/object_list.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/in_process_service.h"
#include "zeb/tests/kqo_requests.h"
#include "zeb/tests/stand_in_service.h"
#include "zeb/tests/status_log.h"
#include "zeb/time/time_value.h"

// Run once more under ThreadSanitizer (tools/tsan-tests.sh): the program's threads against the
// receive thread, with KQOAPI's unguarded state behind the API lock.
namespace zeb {
namespace {

using testing::Eventually;
using testing::RequestHeader;
using testing::StatusLog;

class ZebRace : public ::testing::Test {
protected:
    // The test's own adapter on the stand-in program.
    void StartStandIn() {
        ASSERT_TRUE(service.Start());
        adapter.SetServicePort(service.Port());
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    }

    // Runs `body(thread index)` on `count` threads at once and waits for them.
    template <typename Body>
    static void OnThreads(int count, Body body) {
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) threads.emplace_back(body, i);
        for (std::thread& thread : threads) thread.join();
    }

    testing::StandInService service;
    StatusLog statuses;
    CZebAdapter adapter;
};

TEST_F(ZebRace, ConnectAndDisconnect) {
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    std::atomic<bool> done{false};
    std::thread requester([&] {
        while (!done.load()) RequestHeader(adapter, "ACME Stock");
    });
    OnThreads(3, [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index));
        for (int i = 0; i < 15; ++i) {
            if (random() % 2 == 0) {
                EXPECT_EQ(adapter.Connect(), 1);
            } else {
                adapter.Disconnect();
            }
        }
    });
    done = true;
    requester.join();
    adapter.Disconnect();
    EXPECT_EQ(adapter.State(), kClosed);
    for (int32_t status : statuses.Statuses()) EXPECT_EQ(status, ZEB_STATUS_CONNECTED);
}

TEST_F(ZebRace, Closure) {
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    // Not connected again within the test: only the closure is looked at.
    adapter.SetReconnectBackOff({std::chrono::hours(1), std::chrono::hours(1)});
    ASSERT_EQ(adapter.Connect(), 1);
    std::atomic<bool> done{false};
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        service.Kill();
    });
    // Requests until the closure is reported, for ten seconds at most: a closure never
    // reported fails below rather than holding the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    OnThreads(3, [&](int) {
        while (!done.load() && std::chrono::steady_clock::now() < giveUp) {
            RequestHeader(adapter, "BOLT Stock");
            if (statuses.Statuses().size() >= 2) done = true;
        }
    });
    killer.join();
    ASSERT_TRUE(statuses.WaitForCount(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{ZEB_STATUS_CONNECTED, ZEB_STATUS_CLOSED}));
    adapter.Disconnect();
}

// Objects released by the program's threads while their replies are being applied, and by
// their own callbacks: each is freed once, by whoever lets go of it last.
struct Tracked {
    static inline std::atomic<int> destroyed{0};

    explicit Tracked(bool releasesItself) : releasesItself(releasesItself) {}
    ~Tracked() { ++destroyed; }

    const bool releasesItself;
    std::atomic<int> requestId{-1};
    std::atomic<std::uint32_t> handle{0};
    std::atomic<int> replies{0};
};

TEST_F(ZebRace, Releases) {
    ASSERT_NO_FATAL_FAILURE(StartStandIn());
    Tracked::destroyed = 0;
    HandleTable<Tracked> handles;
    ObjectList<Tracked> listed;
    const auto release = [&](std::uint32_t handle) {
        if (const auto object = handles.Remove(handle)) listed.Remove(object.get());
    };
    adapter.Dispatcher().SetRoute(kHeaderReply, [&](const ReplyView& reply) {
        const auto object =
            listed.Find([&](const Tracked& o) { return o.requestId.load() == reply.RequestId(); });
        if (!object) return;
        ++object->replies;
        if (object->releasesItself) release(object->handle.load());
        // Still ours to read, whoever released it meanwhile.
        EXPECT_GE(object->replies.load(), 1);
    });
    ASSERT_EQ(adapter.Connect(), 1);

    constexpr int kThreads = 3;
    constexpr int kObjects = 150;
    OnThreads(kThreads, [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index));
        for (int i = 0; i < kObjects; ++i) {
            // Every other object releases itself from its callback; half of those race
            // the program's release of the same handle.
            const bool releasesItself = i % 2 == 1;
            auto object = std::make_shared<Tracked>(releasesItself);
            const std::uint32_t handle = handles.Add(object);
            ASSERT_NE(handle, 0u);
            object->handle = handle;
            listed.Add(object);
            RequestHeader(adapter, "CRNX Stock", &object->requestId);
            object.reset();
            if (!releasesItself || i % 4 == 1) {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
                release(handle);
            }
        }
    });
    // The objects that release themselves go once their reply is in.
    EXPECT_TRUE(Eventually([&] { return handles.Size() == 0; })) << handles.Size();
    adapter.Disconnect();
    EXPECT_EQ(listed.Size(), 0u);
    EXPECT_EQ(Tracked::destroyed.load(), kThreads * kObjects);
}

// The program's threads create, init, read under the lock and release quotes and books through
// the exports while ticks stream at full rate; callbacks read the same way and some release
// their own handle. Every monitor the service gave is stopped, once.
namespace quote_race {

constexpr std::uint32_t kReleasesItself = 1;
std::atomic<int> g_updates{0};

void ReadQuote(uint32_t handle) {
    ZEBQLock(handle);
    double value = 0;
    for (int field = 2; field <= ZEB_QF_PREV_CLOSE; ++field)
        ZEBQGetFieldDouble(handle, field, &value);
    uint32_t count = 0;
    ZEBQGetFieldDWORD(handle, ZEB_QF_VOLUME, &count);
    char text[16];
    ZEBQGetFieldString(handle, ZEB_QF_TRADE_TIME, text, sizeof text);
    ZEBQFieldChanged(handle, ZEB_QF_LAST);
    ZEBQUnlock(handle);
}

void OnQuote(uint32_t handle, int32_t reason, uint32_t user) {
    if (reason == ZEB_REASON_UPDATED) ++g_updates;
    ReadQuote(handle);
    if (user == kReleasesItself) ZEBQRelease(handle);
}

void OnBook(uint32_t handle, int32_t, uint32_t) {
    ZEBL2Lock(handle);
    for (int i = 0; i < ZEBL2BidCount(handle); ++i) (void)ZEBL2Bid(handle, i)->price;
    for (int i = 0; i < ZEBL2AskCount(handle); ++i) (void)ZEBL2Ask(handle, i)->size;
    ZEBL2Unlock(handle);
}

}  // namespace quote_race

// Completes a new quote on symbol and keeps it: once it is complete, every request sent before
// it was read by the service, and every reply before its header was applied.
uint32_t Barrier(const char* symbol) {
    static std::atomic<int> completed{0};
    const int before = completed.load();
    const uint32_t handle = ZEBQCreate(
        symbol,
        [](uint32_t, int32_t reason, uint32_t) { completed += reason == ZEB_REASON_COMPLETE; }, 0);
    ZEBQInit(handle);
    EXPECT_TRUE(Eventually([&] { return completed.load() > before; }));
    return handle;
}

TEST_F(ZebRace, Quotes) {
    using namespace quote_race;
    testing::InProcessService service;
    ASSERT_TRUE(service.Start(testing::GeneratedMarket(0), 0));
    TheAdapter().SetServicePort(service.Port());
    ASSERT_EQ(ZEBConnect(), 1);
    const char* const symbols[] = {"ACME", "BOLT", "CRNX", "DLTA", "$PMX"};

    std::vector<std::thread> threads;
    for (int index = 0; index < 4; ++index) {
        threads.emplace_back([&, index] {
            std::mt19937 random(static_cast<unsigned>(index));
            // One quote held throughout, so ticks surely reach a quote the others share.
            const uint32_t held = ZEBQCreate(symbols[index], OnQuote, 0);
            ZEBQInit(held);
            for (int i = 0; i < 60; ++i) {
                const char* symbol = symbols[random() % std::size(symbols)];
                const uint32_t quote =
                    ZEBQCreate(symbol, OnQuote, random() % 4 == 0 ? kReleasesItself : 0);
                const uint32_t book = ZEBL2Create(symbol, OnBook, 0);
                ZEBQInit(quote);
                ZEBL2Init(book);
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
                ReadQuote(quote);
                OnBook(book, 0, 0);
                ZEBQRelease(quote);
                ZEBL2Release(book);
            }
            EXPECT_TRUE(Eventually([] { return g_updates.load() > 0; }));
            ReadQuote(held);
            ZEBQRelease(held);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
    EXPECT_EQ(TheAdapter().Level2Books().Size(), 0u);
    EXPECT_EQ(TheAdapter().ClientHandles().Size(), 0u);

    // Each monitor is stopped once: by its quote's last release, or on arrival when the quote
    // had gone before. Only the two barriers' own monitors still run. A stop sent on arrival
    // can reach the service after the barriers on a loaded machine, so wait for the count.
    // (Securities the service has priced already: the first quote of one costs it a while.)
    const uint32_t first = Barrier("ACME");
    const uint32_t second = Barrier("BOLT");
    const auto stoppedMonitors = [&service] {
        std::vector<std::int32_t> stopped;
        for (const auto& request : service.Requests(kqocomm::kCodeStopMonitor)) {
            kqocomm::WireReader reader(request.body);
            for (int n = reader.I32(); n > 0; --n) stopped.push_back(reader.I32());
        }
        std::sort(stopped.begin(), stopped.end());
        return stopped;
    };
    const auto started = [&service] { return service.Requests(kqocomm::kCodeTickMonitorX).size(); };
    Eventually([&] { return stoppedMonitors().size() + 2 >= started(); });
    const std::vector<std::int32_t> stopped = stoppedMonitors();
    EXPECT_EQ(std::adjacent_find(stopped.begin(), stopped.end()), stopped.end());
    EXPECT_EQ(stopped.size() + 2, started());
    ZEBQRelease(first);
    ZEBQRelease(second);
    ZEBDisconnect();
    TheAdapter().SetServicePort(CZebAdapter::kServicePort);
}

// The program's threads create, read and release bar series through the exports while trades
// stream in and append bars; a reader thread reads every live series' newest bars without the
// lock, as a chart's columns do; some callbacks release their own series. Every bar a reader
// finds counted is whole (its time was written before it was counted), and everything is freed.
namespace bar_race {

constexpr std::uint32_t kReleasesItself = 1;
std::atomic<int> g_appends{0};

void OnBars(uint32_t handle, int32_t reason, uint32_t user) {
    ZEBBSLock(handle);
    double close = 0;
    const std::int32_t count = ZEBBSGetBarCount(handle);
    ZEBBSGetRecord(handle, count - 1, ZEB_BS_CLOSE, &close);
    ZEBBSUnlock(handle);
    if (reason != ZEB_REASON_BARS_APPENDED) return;
    ++g_appends;
    if (user == kReleasesItself) ZEBBSRelease(handle);
}

// A morning of one-minute bars of 2025-12-11 up to 00:10, then trades every 20 seconds of the
// day, two a millisecond, from 0.2 s after the monitor starts.
market::MarketScript Script() {
    market::ScriptedSecurity acme;
    acme.quote = {true, "ACME INDUSTRIES", 10, 11, 9, 10, 10, 10, 10, 1, 1, 1, 1000, 20251211, 0};
    acme.quoteGiven = true;
    const std::int32_t midnight = MakeTimeValue(2025, 12, 11, 0, 0, 0);
    for (std::int32_t minute = 0; minute < 10; ++minute)
        acme.minutes.push_back({midnight + 60 * minute, 10, 10.5, 9.5, 10, 5});
    for (std::int32_t i = 0; i < 4000; ++i)
        acme.ticks.push_back({"ACME Stock", market::kTickTrade, 10 + (i % 16) * 0.125, 1,
                              600 + 20 * i, 200 + i / 2});
    market::MarketScript script;
    script["ACME Stock"] = acme;
    return script;
}

}  // namespace bar_race

TEST_F(ZebRace, Bars) {
    using namespace bar_race;
    // The history asked for is that of the script's day.
    platform::SetLocalNowForTesting(platform::SystemTime{2025, 12, 4, 11, 0, 10, 0, 0});
    testing::InProcessService service;
    ASSERT_TRUE(service.Start(std::make_unique<market::ScriptedMarket>(Script()), 0));
    TheAdapter().SetServicePort(service.Port());
    ASSERT_EQ(ZEBConnect(), 1);
    // Held throughout, so the quote and its monitor (and the trades) go on.
    const uint32_t held = ZEBBSCreate("ACME", "1", 0, 0, 100, OnBars, 0);
    ASSERT_NE(held, 0u);

    std::mutex liveMutex;
    std::vector<uint32_t> live{held};
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            std::vector<uint32_t> handles;
            {
                std::lock_guard lock(liveMutex);
                handles = live;
            }
            for (const uint32_t handle : handles) {
                const std::int32_t count = ZEBBSGetBarCount(handle);
                for (std::int32_t i = std::max(0, count - 40); i < count; ++i) {
                    std::int32_t time = 0;
                    double value = 0;
                    // A released series reads nothing; a live one its bars whole.
                    if (ZEBBSGetTime(handle, i, &time) && time == 0) ++torn;
                    ZEBBSGetRecord(handle, i, ZEB_BS_HIGH, &value);
                }
            }
        }
    });
    OnThreads(3, [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index));
        for (int i = 0; i < 40; ++i) {
            const std::string minutes = std::to_string(1 + random() % 3);
            const uint32_t handle = ZEBBSCreate("ACME", minutes.c_str(), 0, 0, 100, OnBars,
                                                random() % 2 == 0 ? kReleasesItself : 0);
            ASSERT_NE(handle, 0u);
            {
                std::lock_guard lock(liveMutex);
                live.push_back(handle);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 100000));
            ZEBBSLock(handle);
            double value = 0;
            for (std::int32_t bar = 0; bar < ZEBBSGetBarCount(handle); ++bar)
                ZEBBSGetRecord(handle, bar, ZEB_BS_CLOSE, &value);
            ZEBBSUnlock(handle);
            ZEBBSRelease(handle);
        }
    });
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(g_appends.load(), 0);
    EXPECT_GT(ZEBBSGetBarCount(held), 10);
    ZEBBSRelease(held);
    EXPECT_EQ(TheAdapter().BarSeries().Size(), 0u);
    EXPECT_EQ(TheAdapter().BarSeriesHandles().Size(), 0u);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
    ZEBDisconnect();
    TheAdapter().SetServicePort(CZebAdapter::kServicePort);
    platform::SetLocalNowForTesting(std::nullopt);
}

// The service is killed, and later told to exit, while the program's threads create, read under
// the locks and release quotes and series through the exports; the callbacks take the program's
// own lock as its series cache does (the bar series' lock first). The library starts the service
// again each time, the adapter connects again, and everything made is freed.
//
// The threads do a fixed amount of work, and the kill and the exit come when they have done a
// third and two thirds of it: nothing waits for the service to keep up with them. (Under
// ThreadSanitizer the single-threaded service spends long on the histories they ask for, and
// its ticks come late while they ask.) That the feed flows again is seen once they are done.
namespace reconnect_race {

// The program's cache lock: recursive, as its critical section is.
std::recursive_mutex g_cache;
// Histories of the series held throughout: one on each connection that lasts long enough to
// answer it.
std::atomic<uint32_t> g_held{0};
std::atomic<int> g_histories{0};
std::atomic<int> g_updates{0};

void OnBars(uint32_t handle, int32_t reason, uint32_t) {
    ZEBBSLock(handle);
    {
        std::lock_guard cache(g_cache);
        double close = 0;
        ZEBBSGetRecord(handle, ZEBBSGetBarCount(handle) - 1, ZEB_BS_CLOSE, &close);
    }
    ZEBBSUnlock(handle);
    if (reason == ZEB_REASON_HISTORY && handle == g_held.load()) ++g_histories;
}

void OnQuote(uint32_t handle, int32_t reason, uint32_t) {
    std::lock_guard cache(g_cache);
    ZEBQFieldChanged(handle, ZEB_QF_LAST_TRADE);
    if (reason == ZEB_REASON_UPDATED) ++g_updates;
}

// Waits until the feed is connected, then until it ticks: one bounded wait after the other.
bool Flowing() {
    if (!Eventually([] { return TheAdapter().State() == kConnected; })) return false;
    const int updates = g_updates.load();
    return Eventually([&] { return g_updates.load() > updates; });
}

}  // namespace reconnect_race

TEST_F(ZebRace, Reconnect) {
    using namespace reconnect_race;
    ASSERT_TRUE(service.Start());
    ZEBSetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    TheAdapter().SetServicePort(service.Port());
    TheAdapter().SetReconnectBackOff(
        {std::chrono::milliseconds(20), std::chrono::milliseconds(200)});
    ASSERT_EQ(ZEBConnect(), 1);
    const uint32_t quote = ZEBQCreate("ACME", OnQuote, 0);
    ZEBQInit(quote);
    const uint32_t series = ZEBBSCreate("ACME", "1", 0, 0, 200, OnBars, 0);
    ASSERT_NE(series, 0u);
    g_held = series;
    ASSERT_TRUE(Flowing());
    ASSERT_TRUE(Eventually([] { return g_histories.load() == 1; }));

    constexpr int kThreads = 3;
    constexpr int kRounds = 30;
    std::atomic<int> rounds{0};
    std::thread killer([&] {
        EXPECT_TRUE(Eventually([&] { return rounds.load() >= kThreads * kRounds / 3; }));
        service.Kill();
        EXPECT_TRUE(statuses.WaitForCount(3));
        EXPECT_TRUE(Eventually([&] { return rounds.load() >= 2 * kThreads * kRounds / 3; }));
        service.AskToExit();
        EXPECT_TRUE(statuses.WaitForCount(5));
    });
    OnThreads(kThreads, [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index));
        const char* const symbols[] = {"ACME", "BOLT", "CRNX"};
        for (int round = 0; round < kRounds; ++round, ++rounds) {
            const char* symbol = symbols[random() % std::size(symbols)];
            const uint32_t handle = ZEBQCreate(symbol, OnQuote, 0);
            ZEBQInit(handle);
            uint32_t bars;
            {
                // The program's router makes a series under the cache lock.
                std::lock_guard cache(g_cache);
                bars = ZEBBSCreate(symbol, random() % 2 == 0 ? "D" : "1", 0, 0, 100, OnBars, 0);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 50000));
            ZEBQLock(handle);
            double last = 0;
            ZEBQGetFieldDouble(handle, ZEB_QF_LAST, &last);
            ZEBQUnlock(handle);
            if (bars != 0) {
                ZEBBSLock(bars);
                std::lock_guard cache(g_cache);
                double value = 0;
                for (std::int32_t bar = 0; bar < ZEBBSGetBarCount(bars); ++bar)
                    ZEBBSGetRecord(bars, bar, ZEB_BS_HIGH, &value);
                ZEBBSUnlock(bars);
            }
            ZEBBSRelease(bars);
            ZEBQRelease(handle);
        }
    });
    killer.join();
    EXPECT_EQ(statuses.Statuses(),
              (std::vector<int32_t>{ZEB_STATUS_CONNECTED, ZEB_STATUS_CLOSED, ZEB_STATUS_CONNECTED,
                                    ZEB_STATUS_CLOSED, ZEB_STATUS_CONNECTED}));
    EXPECT_TRUE(Flowing());
    // The service killed first may go before it answers the series asked for again; the last
    // one, with nothing else to do, answers.
    EXPECT_TRUE(Eventually([] { return g_histories.load() >= 2; })) << g_histories.load();
    ZEBBSRelease(series);
    ZEBQRelease(quote);
    EXPECT_EQ(TheAdapter().BarSeries().Size(), 0u);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
    EXPECT_EQ(TheAdapter().ClientHandles().Size(), 0u);
    ZEBDisconnect();
    service.Shutdown();
    ZEBSetStatusCallback(nullptr, 0);
    TheAdapter().SetServicePort(CZebAdapter::kServicePort);
    TheAdapter().SetReconnectBackOff({});
}

}  // namespace
}  // namespace zeb
