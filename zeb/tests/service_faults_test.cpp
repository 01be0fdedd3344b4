#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/bars/bar_series.h"
#include "zeb/bars/bar_series_clients.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/tests/client_recorder.h"
#include "zeb/tests/in_process_service.h"
#include "zeb/tests/read_bars.h"
#include "zeb/tests/status_log.h"
#include "zeb/tests/test_zone.h"
#include "zeb/time/time_value.h"

// The adapter against the stand-in service failing on purpose: a connection dropped in the middle
// of a message or fed a frame no reader can take is replaced, and quotes and bar series carry on
// with nothing lost; a stall delays everything and mends itself; a request for the handshake
// again changes nothing.
namespace zeb {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;
using testing::ReadAll;
using testing::ReadBar;
using testing::StatusLog;
using Statuses = std::vector<int32_t>;

// Ticks a second and security: enough for every quote to tick within a test's patience.
constexpr double kTicksPerSecond = 20;
// The service's day: Thursday 2025-12-11, from 10:00:02 on, in UTC.
const std::int64_t kServiceStart = MakeTimeValue(2025, 12, 11, 10, 0, 2);

// What each series' client was told, by user value.
class SeriesLog {
public:
    static void Record(uint32_t, int32_t reason, uint32_t user) {
        std::lock_guard lock(Mutex());
        Log()[user].push_back(reason);
    }
    static void Clear() {
        std::lock_guard lock(Mutex());
        Log().clear();
    }
    static long Histories(uint32_t user) {
        std::lock_guard lock(Mutex());
        const auto& reasons = Log()[user];
        return static_cast<long>(std::count(reasons.begin(), reasons.end(), ZEB_REASON_HISTORY));
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::map<uint32_t, std::vector<int32_t>>& Log() {
        static std::map<uint32_t, std::vector<int32_t>> log;
        return log;
    }
};

class ServiceFaults : public ::testing::Test {
protected:
    void SetUp() override {
        SeriesLog::Clear();
        const auto started = std::chrono::steady_clock::now();
        kqocomm::ServiceClock clock = kqocomm::ServiceClock::System();
        clock.utcSeconds = [this, started] {
            const auto elapsed = std::chrono::steady_clock::now() - started;
            return kServiceStart + skipped.load() +
                   std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
        };
        ASSERT_TRUE(service.Start(testing::GeneratedMarket(kTicksPerSecond), kTicksPerSecond,
                                  std::move(clock)));
        adapter.SetServicePort(service.Port());
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
        adapter.SetReconnectBackOff({10ms, 10ms});
    }
    void TearDown() override {
        for (const std::uint32_t id : m_series) ReleaseBarSeries(adapter, id);
        for (const auto& handle : m_quotes)
            DetachQuoteClient(adapter, static_cast<CZebQuote&>(*handle->Owner()), *handle);
        EXPECT_EQ(adapter.Quotes().Size(), 0u);
        adapter.Disconnect();
        service.Stop();
    }

    // A quote handle on symbol whose callbacks the recorder keeps under tag.
    CZebQuote& FollowQuote(const char* symbol, std::uint32_t tag) {
        auto handle = AddQuoteClient(adapter, symbol, recorder.QuoteListener(tag), false);
        InitQuoteClient(adapter, static_cast<CZebQuote&>(*handle->Owner()), *handle);
        m_quotes.push_back(handle);
        return static_cast<CZebQuote&>(*handle->Owner());
    }
    // A bar series of ACME over the whole day, told to SeriesLog under user.
    CZebBarSeries& MakeSeries(const char* interval, std::int32_t bars, std::uint32_t user) {
        const std::uint32_t id =
            CreateBarSeries(adapter, "ACME", interval, 0, 0, bars, SeriesLog::Record, user);
        EXPECT_NE(id, 0u);
        m_series.push_back(id);
        return *adapter.BarSeriesHandles().Find(id);
    }
    // Ticks the recorder heard for tag.
    long Updates(std::uint32_t tag) const {
        const auto callbacks = recorder.Callbacks();
        return std::count_if(callbacks.begin(), callbacks.end(), [&](const auto& callback) {
            return callback.handle == tag && callback.reason == ZEB_REASON_UPDATED;
        });
    }
    // Waits until the quote of tag has ticked once more than now.
    bool TicksAgain(std::uint32_t tag) const {
        const long now = Updates(tag);
        return Eventually([&] { return Updates(tag) > now; });
    }

    // Moves the service's clock on.
    void SkipSeconds(std::int64_t seconds) { skipped += seconds; }

    testing::TestZone zone{"UTC", platform::SystemTime{2025, 12, 4, 11, 10, 0, 2, 0}};
    // Read by the service's clock: made before the service, gone after it.
    std::atomic<std::int64_t> skipped{0};
    testing::InProcessService service;
    StatusLog statuses;
    testing::ClientRecorder recorder;
    CZebAdapter adapter;

private:
    std::vector<std::shared_ptr<CZebClientHandle>> m_quotes;
    std::vector<std::uint32_t> m_series;
};

// Each fault ends the connection: status 2, then 1 for the next; the quote ticks again and
// each series, its history asked for again, is loaded once more. Round after round.
TEST_F(ServiceFaults, ALostConnectionIsReplacedAndEverythingFlowsAgain) {
    struct Case {
        const char* name;
        kqocomm::FaultKind fault;
    };
    const Case cases[] = {{"dropped in the middle of a message", kqocomm::FaultKind::Drop},
                          {"a frame no reader can take", kqocomm::FaultKind::Malformed}};
    ASSERT_EQ(adapter.Connect(), 1);
    const CZebQuote& quote = FollowQuote("ACME", 1);
    const CZebBarSeries& daily = MakeSeries("D", 300, 1);
    const CZebBarSeries& minutes = MakeSeries("1", 100, 2);
    ASSERT_TRUE(
        Eventually([] { return SeriesLog::Histories(1) == 1 && SeriesLog::Histories(2) == 1; }));
    ASSERT_TRUE(TicksAgain(1));

    long round = 1;
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            service.InjectFault(c.fault);
            ASSERT_TRUE(statuses.WaitForCount(static_cast<std::size_t>(2 * round + 1)));
            ++round;
            ASSERT_TRUE(Eventually([&] {
                return SeriesLog::Histories(1) == round && SeriesLog::Histories(2) == round;
            }));
            EXPECT_TRUE(TicksAgain(1));
            EXPECT_TRUE(quote.IsComplete());
            EXPECT_EQ(daily.GetState(), CZebBarSeries::kLoaded);
            EXPECT_EQ(minutes.GetState(), CZebBarSeries::kLoaded);
        }
    }
    Statuses expected{ZEB_STATUS_CONNECTED};
    for (int i = 0; i < 6; ++i)
        expected.insert(expected.end(), {ZEB_STATUS_CLOSED, ZEB_STATUS_CONNECTED});
    EXPECT_EQ(statuses.Statuses(), expected);
    EXPECT_EQ(adapter.Quotes().Size(), 1u);
}

// The service neither reads nor writes for a while, the connection kept: the program's calls
// return meanwhile (the requests wait in the library), the connection is not given up, and when
// data resumes everything goes on with nothing to mend.
TEST_F(ServiceFaults, AStalledServiceBlocksNobodyAndNeedsNoMending) {
    ASSERT_EQ(adapter.Connect(), 1);
    FollowQuote("ACME", 1);
    ASSERT_TRUE(TicksAgain(1));
    service.InjectFault(kqocomm::FaultKind::Stall, 3000);
    const CZebQuote& bolt = FollowQuote("BOLT", 2);
    const CZebBarSeries& daily = MakeSeries("D", 300, 1);
    EXPECT_FALSE(bolt.IsComplete());
    EXPECT_EQ(daily.GetState(), CZebBarSeries::kRequested);

    EXPECT_TRUE(Eventually([&] { return bolt.IsComplete(); }));
    EXPECT_TRUE(Eventually([] { return SeriesLog::Histories(1) == 1; }));
    EXPECT_TRUE(TicksAgain(1));
    EXPECT_TRUE(TicksAgain(2));
    EXPECT_EQ(statuses.Statuses(), (Statuses{ZEB_STATUS_CONNECTED}));
}

// A service asking for the handshake again once it is done (type 984) sends a message like any
// other: no loss of the connection.
TEST_F(ServiceFaults, AServiceAskingForTheHandshakeAgainLosesNothing) {
    ASSERT_EQ(adapter.Connect(), 1);
    FollowQuote("ACME", 1);
    ASSERT_TRUE(TicksAgain(1));
    kqocomm::Notice again;
    again.type = kqocomm::kTypeHandshakeAgain;
    service.SendNotice(again);
    MakeSeries("D", 300, 1);
    EXPECT_TRUE(Eventually([] { return SeriesLog::Histories(1) == 1; }));
    EXPECT_TRUE(TicksAgain(1));
    EXPECT_EQ(statuses.Statuses(), (Statuses{ZEB_STATUS_CONNECTED}));
}

// Five minutes pass, then the connection is lost. Afterwards the series hold, for every minute
// completed before they were asked again, the bar the service has (as series made afresh show),
// with no gap: the bars the live trades had formed, and the empty ones they had left behind, are
// the service's again.
TEST_F(ServiceFaults, NoBarIsLostWhileTheConnectionIsDown) {
    ASSERT_EQ(adapter.Connect(), 1);
    const CZebBarSeries& daily = MakeSeries("D", 300, 1);
    const CZebBarSeries& minutes = MakeSeries("1", 200, 2);
    ASSERT_TRUE(
        Eventually([] { return SeriesLog::Histories(1) == 1 && SeriesLog::Histories(2) == 1; }));
    const CZebQuote& quote = FollowQuote("ACME", 1);
    ASSERT_TRUE(TicksAgain(1));
    ASSERT_TRUE(quote.IsComplete());

    SkipSeconds(300);
    service.InjectFault(kqocomm::FaultKind::Drop);
    ASSERT_TRUE(statuses.WaitForCount(3));
    ASSERT_TRUE(
        Eventually([] { return SeriesLog::Histories(1) == 2 && SeriesLog::Histories(2) == 2; }));
    ASSERT_TRUE(TicksAgain(1));
    const CZebBarSeries& freshDaily = MakeSeries("D", 300, 3);
    const CZebBarSeries& freshMinutes = MakeSeries("1", 200, 4);
    ASSERT_TRUE(
        Eventually([] { return SeriesLog::Histories(3) == 1 && SeriesLog::Histories(4) == 1; }));

    const std::int32_t lost = MakeTimeValue(2025, 12, 11, 10, 0, 0);
    const std::int32_t back = MakeTimeValue(2025, 12, 11, 10, 5, 0);
    const std::vector<ReadBar> kept = ReadAll(minutes);
    ASSERT_GE(kept.size(), 7u);
    // 10:00, when trades formed the bar, and 10:01 to 10:04, which the live trades skipped.
    EXPECT_EQ(testing::ExpectServicesBars(kept, ReadAll(freshMinutes), 60, lost, back), 5);

    const std::int32_t today = MakeTimeValue(2025, 12, 11, 0, 0, 0);
    const std::vector<ReadBar> days = ReadAll(daily);
    const std::vector<ReadBar> freshDays = ReadAll(freshDaily);
    ASSERT_EQ(days.size(), freshDays.size());
    ASSERT_EQ(days.back().time, today);
    for (std::size_t i = 0; i + 1 < days.size(); ++i) EXPECT_EQ(days[i], freshDays[i]) << i;
}

}  // namespace
}  // namespace zeb
