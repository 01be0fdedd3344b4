/*
 * Drives VWAP monitors through the client library's exported start and stop calls, against a
 * service that replays a scripted market. A test calls StartReplay first, since it brings up the
 * service and connects the client. Start then returns a request id, Answer takes that id to get
 * the matching reply, and Next takes the records that follow. ItemOf turns the raw bytes of a data
 * record into maps the checks can query. Market time moves when a test advances m_steadyMs, so the
 * tests decide which ticks have been played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "kqoapi/api/request_exports.h"
#include "services/kqocomm/codec/subscription_data.h"
#include "services/kqocomm/codec/vwap_messages.h"
#include "services/kqocomm/tests/library_client.h"
#include "services/market/scripted_market.h"

namespace kqocomm {
namespace {

using test::LibraryClientTest;
using test::ReplyRecord;

// Trades of a replay: inside the window 09:30 to 16:00 and at most 5000 shares, two count.
constexpr const char* kTrades = R"(
security|ACME Stock|ACME INDUSTRIES
daily|ACME Stock|20251211|10.5|12|10|11.5|2000
tick|ACME Stock|100|trade|11.00|100|34200
tick|ACME Stock|200|trade|12.00|300|36000
tick|ACME Stock|300|trade|50.00|10|30000
tick|ACME Stock|400|bid|11.50|500|36100
tick|ACME Stock|500|trade|13.00|9000|36200
tick|ACME Stock|5000|trade|14.00|100|37000
)";
// Integer fields carry this marker when they have no value, whereas a double without a value is
// left out of the record.
constexpr int32_t kMissing = static_cast<int32_t>(0xC0000000u);

// Pads with NULs to exactly 32 bytes and cuts longer text, so in a joined string value i starts at
// byte 32 * i.
std::string Field(const std::string& text) {
    std::string field = text;
    field.resize(32, '\0');
    return field;
}

// One record item of a kind-78 record: its head and its field items by field id.
struct DataItem {
    int64_t key = 0;
    int32_t word = 0;
    int32_t code = 0;
    std::map<int32_t, int32_t> integers;
    std::map<int32_t, double> doubles;
};

// Item offsets start at byte 16 of the record, four bytes each, so index 1 is read from byte 20.
// Item and field offsets both count from the start of the record. The index is not checked here;
// callers assert Count() first.
DataItem ItemOf(const ReplyRecord& record, int index) {
    const size_t at = static_cast<size_t>(record.Word(16 + 4 * static_cast<size_t>(index)));
    DataItem item;
    std::memcpy(&item.key, record.bytes.data() + at, 8);
    item.word = record.Word(at + 8);
    item.code = record.Word(at + 12);
    for (int i = 0; i < record.Word(at + 16); ++i) {
        const auto field = static_cast<size_t>(record.Word(at + 20 + 4 * static_cast<size_t>(i)));
        // The word at +4 gives the value's type: 2 for an integer, 3 for a double, with the value
        // at +16. Fields of other types are left out of both maps.
        if (record.Word(field + 4) == 2)
            item.integers[record.Word(field)] = record.Word(field + 16);
        if (record.Word(field + 4) == 3)
            item.doubles[record.Word(field)] = record.Double(field + 16);
    }
    return item;
}

class LibraryVwapTest : public LibraryClientTest {
protected:
    // A failed ASSERT leaves only this helper, so tests wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void StartReplay() {
        market::MarketScript script;
        std::string error;
        ASSERT_TRUE(market::ParseMarketScript(kTrades, &script, &error)) << error;
        ASSERT_NO_FATAL_FAILURE(
            StartService({}, std::make_unique<market::ScriptedMarket>(std::move(script))));
        ASSERT_NO_FATAL_FAILURE(Connect());
    }

    // Sends ids and values as parallel lists in the order given; the id returned is what Answer
    // needs.
    int Start(const std::string& security,
              std::initializer_list<std::pair<int, std::string>> overrides) {
        std::vector<int> ids;
        std::string values;
        for (const auto& [id, value] : overrides) {
            ids.push_back(id);
            values += Field(value);
        }
        return kqo_tickmntr_custom_vwap(m_context, 108, 733, Field(security).c_str(),
                                        static_cast<int>(ids.size()), ids.data(), values.data(), 0);
    }
};

// A monitor starts (kind 76 with its handle), its first record says no trade yet, the replay's
// trades inside the window and the size limit make the next record's VWAP, the stop is
// confirmed (kind 77) and no record follows it.
TEST_F(LibraryVwapTest, AMonitorStartsFollowsItsTradesAndStops) {
    ASSERT_NO_FATAL_FAILURE(StartReplay());
    // The 50.00 trade at 30000 seconds (08:20) falls before the window and the 9000-share trade
    // exceeds the limit. The trade at 34200 is exactly 09:30 and still counts.
    const int asked = Start("ACME Stock", {{5821, "09:30"}, {5822, "16:00"}, {22361, "5000"}});
    ReplyRecord started = Answer(asked);
    ASSERT_EQ(started.kind, 76);
    EXPECT_EQ(started.Status(), 0);
    EXPECT_EQ(started.Count(), 1);
    int64_t handle = 0;
    std::memcpy(&handle, started.bytes.data() + 24, 8);
    EXPECT_GT(handle >> 32, 0);  // the client's id in the high word
    EXPECT_EQ(started.Word(32), 0);
    const auto log = m_service->Log().Entries();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const LoggedRequest& entry) {
        return entry.type == 1208 && entry.requestId == asked;
    }));

    const ReplyRecord first = Next();
    ASSERT_EQ(first.kind, 78);
    ASSERT_EQ(first.Count(), 1);
    const DataItem before = ItemOf(first, 0);
    EXPECT_EQ(before.key, handle);
    EXPECT_EQ(before.code, 1);
    EXPECT_TRUE(before.doubles.empty());  // no VWAP before a trade
    EXPECT_EQ(before.integers.at(kFieldVwapVolume), kMissing);
    EXPECT_EQ(before.integers.at(kFieldVwapTrades), kMissing);

    // Plays the ticks at offsets 100 to 500 but not the one at 5000.
    m_steadyMs += 1000;
    const ReplyRecord traded = Next();
    ASSERT_EQ(traded.kind, 78);
    ASSERT_EQ(traded.Count(), 1);
    const DataItem after = ItemOf(traded, 0);
    EXPECT_EQ(after.key, handle);
    EXPECT_EQ(after.code, 2);
    EXPECT_EQ(after.word, 36000);  // the last trade counted
    // (1100 + 3600) / 400 = 11.75, under the same id 108 that Start asked for.
    EXPECT_DOUBLE_EQ(after.doubles.at(108), (11.0 * 100 + 12.0 * 300) / 400);
    EXPECT_EQ(after.integers.at(kFieldVwapVolume), 400);
    EXPECT_EQ(after.integers.at(kFieldVwapTrades), 2);

    // The stop call takes the handle as two halves, low word first.
    const int stop = kqo_stopmntr_custom_vwap(m_context, static_cast<unsigned>(handle),
                                              static_cast<unsigned>(handle >> 32));
    ASSERT_GT(stop, asked);
    const ReplyRecord stopped = Answer(stop);
    ASSERT_EQ(stopped.kind, 77);
    EXPECT_EQ(stopped.Status(), 0);
    // Passes the 14.00 trade at offset 5000, which meets the window and size limit, so a monitor
    // still running would have something to report.
    m_steadyMs += 10000;
    EXPECT_EQ(Next(300).kind, 0);

    // A second stop of the same handle is still answered with kind 77, but its status says the
    // subscription is unknown.
    const ReplyRecord again = Answer(kqo_stopmntr_custom_vwap(
        m_context, static_cast<unsigned>(handle), static_cast<unsigned>(handle >> 32)));
    ASSERT_EQ(again.kind, 77);
    EXPECT_EQ(again.Status(), kVwapUnknownSubscription);
}

TEST_F(LibraryVwapTest, RefusedSubscriptions) {
    ASSERT_NO_FATAL_FAILURE(StartReplay());
    struct Case {
        const char* what;
        int asked;
        int32_t result;
    };
    // All three requests go out while this array is built, before any reply is read; each reply is
    // then matched by its id.
    const Case cases[] = {
        {"unknown security", Start("ZZZZ Stock", {}), kVwapUnknownSecurity},
        {"unknown override", Start("ACME Stock", {{1234, "x"}}), kVwapTopicNotUnderstood},
        {"bad time", Start("ACME Stock", {{5821, "9.30"}}), kVwapTopicNotUnderstood}};
    for (const Case& c : cases) {
        const ReplyRecord refused = Answer(c.asked);
        ASSERT_EQ(refused.kind, 76) << c.what;
        EXPECT_EQ(refused.Status(), c.result) << c.what;
        EXPECT_EQ(refused.Word(32), c.result) << c.what;
        EXPECT_EQ(refused.Word(16), -1) << c.what;  // no stream id
        EXPECT_EQ(refused.Word(24), -1) << c.what;  // no handle
    }
    EXPECT_EQ(Next(300).kind, 0);  // nothing subscribed, no data
}

}  // namespace
}  // namespace kqocomm
