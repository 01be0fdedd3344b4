#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_reader.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/in_process_service.h"
#include "zeb/tests/status_log.h"
#include "zeb/time/time_value.h"
#include "zeb/zeb.h"

// The exported quote, level-2 and option-chain functions on the process's adapter, fed by the
// stand-in service replaying a fixed script: the values the program reads are those the script
// gives, through KQOAPI's reading of the service's messages.
namespace zeb {
namespace {

using testing::Eventually;
using testing::InProcessService;

constexpr char kScript[] = R"(
security|ACME Stock|ACME INDUSTRIES
quote|ACME Stock|10.5|12|10|11.5|11.25|11.75|11|300|400|100|5000|20251211|45296
# After the header: a new bid and ask, then a trade above the high with its volume.
tick|ACME Stock|200|bid|11.5|500|45300
tick|ACME Stock|200|ask|11.625|600|45300
tick|ACME Stock|300|trade|12.5|200|45310
tick|ACME Stock|300|volume|0|5200|45310
)";

constexpr std::uint32_t kBookUser = 100;

// What a callback saw, read the way the program reads: through the exports, under the lock.
struct LiveQuotesSeen {
    std::uint32_t handle;
    std::int32_t reason;
    std::uint32_t user;
    std::map<int, double> values;  // fields 2 to 21 that have a value
    std::vector<int> changed;
    std::string name;
    std::string time;
    std::vector<L2_DATA> bids;
    std::vector<L2_DATA> asks;
};

class Callbacks {
public:
    static void Record(uint32_t handle, int32_t reason, uint32_t user) {
        LiveQuotesSeen seen{handle, reason, user, {}, {}, {}, {}, {}, {}};
        if (user >= kBookUser) {
            ZEBL2Lock(handle);
            for (int i = 0; i < ZEBL2BidCount(handle); ++i)
                seen.bids.push_back(*ZEBL2Bid(handle, i));
            for (int i = 0; i < ZEBL2AskCount(handle); ++i)
                seen.asks.push_back(*ZEBL2Ask(handle, i));
            ZEBL2Unlock(handle);
        } else {
            ZEBQLock(handle);
            seen.values = Values(handle);
            for (int field = 0; field < ZEB_QF_COUNT; ++field)
                if (ZEBQFieldChanged(handle, field)) seen.changed.push_back(field);
            seen.name = Text(handle, ZEB_QF_NAME);
            seen.time = Text(handle, ZEB_QF_TRADE_TIME);
            ZEBQUnlock(handle);
        }
        std::lock_guard lock(Mutex());
        All().push_back(std::move(seen));
    }

    static std::map<int, double> Values(uint32_t handle) {
        std::map<int, double> values;
        for (int field = 2; field <= ZEB_QF_PREV_CLOSE; ++field) {
            double value = 0;
            if (ZEBQGetFieldDouble(handle, field, &value)) values[field] = value;
        }
        return values;
    }

    static std::string Text(uint32_t handle, int field) {
        char buffer[64] = {};
        ZEBQGetFieldString(handle, field, buffer, sizeof buffer - 1);
        return buffer;
    }

    static std::vector<LiveQuotesSeen> Of(std::uint32_t handle) {
        std::lock_guard lock(Mutex());
        std::vector<LiveQuotesSeen> of;
        for (const LiveQuotesSeen& seen : All())
            if (seen.handle == handle) of.push_back(seen);
        return of;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<LiveQuotesSeen>& All() {
        static std::vector<LiveQuotesSeen> all;
        return all;
    }
};

// The process's adapter on the in-process service; its port is restored afterwards.
class LiveQuotes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Start(testing::ReplayMarket(kScript)));
        TheAdapter().SetServicePort(service.Port());
        ASSERT_EQ(ZEBConnect(), 1);
    }
    void TearDown() override {
        ZEBDisconnect();
        TheAdapter().SetServicePort(CZebAdapter::kServicePort);
    }

    // The securities of every request with this service code, and the monitor ids of stops.
    std::vector<std::string> Securities(std::int32_t code) const {
        std::vector<std::string> securities;
        for (const auto& request : service.Requests(code)) {
            kqocomm::WireReader reader(request.body);
            if (code == kqocomm::kCodeHeaderX) reader.I32(), reader.I32();
            for (int i = reader.I32(); i > 0; --i) securities.push_back(reader.CText(31));
        }
        return securities;
    }
    std::vector<std::int32_t> StoppedMonitors() const {
        std::vector<std::int32_t> ids;
        for (const auto& request : service.Requests(kqocomm::kCodeStopMonitor)) {
            kqocomm::WireReader reader(request.body);
            for (int i = reader.I32(); i > 0; --i) ids.push_back(reader.I32());
        }
        return ids;
    }

    InProcessService service;
};

L2_DATA Quoted(std::int32_t flags, double price, std::int32_t size) {
    L2_DATA entry{0xFFFFFFFF, flags, "L1", price, size};
    return entry;
}

void ExpectEntries(const std::vector<L2_DATA>& entries, const std::vector<L2_DATA>& wanted) {
    ASSERT_EQ(entries.size(), wanted.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].id, wanted[i].id);
        EXPECT_EQ(entries[i].flags, wanted[i].flags);
        EXPECT_EQ(std::memcmp(entries[i].source, wanted[i].source, 8), 0);
        EXPECT_EQ(entries[i].price, wanted[i].price);
        EXPECT_EQ(entries[i].size, wanted[i].size);
    }
}

TEST_F(LiveQuotes, ReplayedQuotesCompleteTickAndFeedTheirBooks) {
    const uint32_t first = ZEBQCreate("ACME", Callbacks::Record, 1);
    const uint32_t second = ZEBQCreate("ACME", Callbacks::Record, 2);
    // Another text, another quote: "acme Stock" is no security of the script.
    const uint32_t lower = ZEBQCreate("acme", Callbacks::Record, 3);
    const uint32_t book = ZEBL2Create("ACME", Callbacks::Record, kBookUser);
    ASSERT_TRUE(first && second && lower && book);
    EXPECT_NE(first, second);
    // The second handle needs no init of its own to be called back.
    for (uint32_t handle : {first, lower}) EXPECT_EQ(ZEBQInit(handle), 0);
    EXPECT_EQ(ZEBL2Init(book), 0);

    // Until a callback saw the last tick: the values are there a moment before the callback.
    ASSERT_TRUE(Eventually([&] {
        const auto seen = Callbacks::Of(first);
        if (seen.empty()) return false;
        const auto& values = seen.back().values;
        return values.count(ZEB_QF_LAST) && values.at(ZEB_QF_LAST) == 12.5 &&
               values.at(ZEB_QF_VOLUME) == 5200;
    }));
    ASSERT_TRUE(Eventually([&] {
        ZEBL2Lock(book);
        const bool followed = ZEBL2BidCount(book) == 1 && ZEBL2Bid(book, 0)->price == 11.5 &&
                              ZEBL2AskCount(book) == 1 && ZEBL2Ask(book, 0)->size == 600;
        ZEBL2Unlock(book);
        return followed;
    }));

    // Complete: both handles were called with reason 2 and read the script's header.
    const std::map<int, double> header = {
        {7, 10.5},   {8, 12},
        {9, 10},     {10, 11.5},
        {11, 11.5},  {12, 100},
        {13, 5000},  {14, MakeTimeValue(2025, 12, 11, 12, 34, 56)},
        {15, 0.5},   {16, 0.5 / 11 * 100},
        {17, 11.25}, {18, 300},
        {19, 11.75}, {20, 400},
        {21, 11}};
    for (uint32_t handle : {first, second}) {
        const std::vector<LiveQuotesSeen> seen = Callbacks::Of(handle);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].reason, ZEB_REASON_COMPLETE);
        EXPECT_EQ(seen[0].values, header);
        EXPECT_EQ(seen[0].changed,
                  (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21}));
        EXPECT_EQ(seen[0].name, "ACME INDUSTRIES");
        EXPECT_EQ(seen[0].time, "12:34:56");
        for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].reason, ZEB_REASON_UPDATED);
    }
    EXPECT_EQ(ZEBQIsComplete(first), 1);
    EXPECT_EQ(ZEBQIsComplete(lower), 0);
    EXPECT_TRUE(Callbacks::Of(lower).empty());

    // The ticks: what each run changed, and the quote after them.
    std::vector<int> updated;
    for (const LiveQuotesSeen& seen : Callbacks::Of(first))
        if (seen.reason == ZEB_REASON_UPDATED)
            updated.insert(updated.end(), seen.changed.begin(), seen.changed.end());
    std::sort(updated.begin(), updated.end());
    EXPECT_EQ(updated, (std::vector<int>{8, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20}));
    std::map<int, double> ticked = header;
    ticked[8] = ticked[10] = ticked[11] = 12.5;
    ticked[12] = 200;
    ticked[13] = 5200;
    ticked[14] = MakeTimeValue(2025, 12, 11, 12, 35, 10);
    ticked[15] = 1.5;
    ticked[16] = 1.5 / 11 * 100;
    ticked[17] = 11.5;
    ticked[18] = 500;
    ticked[19] = 11.625;
    ticked[20] = 600;
    EXPECT_EQ(Callbacks::Values(first), ticked);

    // The book: reason 3 only, its entries from the quote, with the round's flags.
    const std::vector<LiveQuotesSeen> rounds = Callbacks::Of(book);
    ASSERT_FALSE(rounds.empty());
    for (const LiveQuotesSeen& seen : rounds) EXPECT_EQ(seen.reason, ZEB_REASON_UPDATED);
    const int both = ZEB_L2_PRICE_CHANGED | ZEB_L2_SIZE_CHANGED;
    ExpectEntries(rounds[0].bids, {Quoted(both, 11.25, 300)});
    ExpectEntries(rounds[0].asks, {Quoted(both, 11.75, 400)});

    // Init on the complete quote: reason 2 at once, every field changed, nothing requested.
    const std::size_t before = Callbacks::Of(second).size();
    EXPECT_EQ(ZEBQInit(second), 1);
    const std::vector<LiveQuotesSeen> again = Callbacks::Of(second);
    ASSERT_EQ(again.size(), before + 1);
    EXPECT_EQ(again.back().reason, ZEB_REASON_COMPLETE);
    EXPECT_EQ(again.back().changed.size(), static_cast<std::size_t>(ZEB_QF_COUNT));
    EXPECT_EQ(again.back().values, ticked);

    // One header and one monitor request a quote: the book rode on the quote's.
    EXPECT_EQ(Securities(kqocomm::kCodeHeaderX),
              (std::vector<std::string>{"ACME Stock", "acme Stock"}));
    EXPECT_EQ(Securities(kqocomm::kCodeTickMonitorX),
              (std::vector<std::string>{"ACME Stock", "acme Stock"}));

    // Monitors 1 (ACME) and 2 (acme): each stopped once, by its quote's last release.
    ZEBL2Release(book);
    ZEBQRelease(first);
    ZEBQRelease(lower);
    ZEBQRelease(second);
    ZEBQRelease(second);
    ASSERT_TRUE(Eventually([&] { return StoppedMonitors().size() >= 2; }));
    EXPECT_EQ(StoppedMonitors(), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(ZEBQIsComplete(first), 0);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
    EXPECT_EQ(TheAdapter().Level2Books().Size(), 0u);
}

}  // namespace
}  // namespace zeb
