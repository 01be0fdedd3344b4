#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "zeb/bars/history_reply.h"
#include "zeb/tests/reply_records.h"
#include "zeb/tests/test_zone.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

using testing::FakeReply;
using testing::FullHistory;
using testing::Point;
using testing::SeriesItem;

constexpr double kHistoryReplyNo = ZEB_NO_VALUE;

// The record kqo_rcvdata would leave: the head, then the items.
std::vector<unsigned char> Record(const FakeReply& reply) {
    std::vector<unsigned char> record(static_cast<std::size_t>(reply.size), 0);
    const std::int32_t head[4] = {reply.requestId, reply.kind, reply.status, reply.count};
    std::memcpy(record.data(), head, sizeof head);
    std::copy_n(reply.items.begin(), std::min(reply.items.size(), record.size() - 16),
                record.begin() + 16);
    return record;
}

std::optional<std::vector<Bar>> Daily(const FullHistory& history) {
    const std::vector<unsigned char> record = Record(FullHistoryReply(7, history));
    return ReadDailyHistory(ReplyView(record.data(), static_cast<int>(record.size())));
}

void HistoryReplyExpectBar(const Bar& bar, std::int32_t date, std::vector<double> values) {
    EXPECT_EQ(bar.time, TimeValueOfDate(date)) << date;
    for (int column = 0; column < kBarColumns; ++column)
        EXPECT_EQ(bar.values[static_cast<std::size_t>(column)],
                  values[static_cast<std::size_t>(column)])
            << date << " column " << column;
}

FullHistory HistoryReplyThreeDays() {
    FullHistory history;
    history.runs = {
        {{20261207, 10}, {20261208, 11}, {20261209, 12}},
        {{20261207, 10.5}, {20261208, 11.5}, {20261209, 12.5}},
        // The low of the 8th is missing.
        {{20261207, 9.5}, {20261209, 11.5}},
        // The 8th's last price is the vendor's marker: no bar and no gap for it.
        {{20261207, 10.25}, {20261208, kVendorNoDouble}, {20261209, 12.25}},
        // Volumes in another order; the marker is no value.
        {{20261209, kVendorNoDouble}, {20261208, 800}, {20261207, 700}},
    };
    return history;
}

TEST(DailyHistoryReply, OneBarForEachLastPriceWithTheOtherFieldsOfItsDate) {
    const auto bars = Daily(HistoryReplyThreeDays());
    ASSERT_TRUE(bars.has_value());
    ASSERT_EQ(bars->size(), 2u);
    HistoryReplyExpectBar((*bars)[0], 20261207, {10, 10.5, 9.5, 10.25, 700});
    HistoryReplyExpectBar((*bars)[1], 20261209, {12, 12.5, 11.5, 12.25, kHistoryReplyNo});
}

TEST(DailyHistoryReply, RepliesWithoutAHistoryTable) {
    struct Case {
        const char* name;
        FullHistory history;
    };
    FullHistory twoSecurities = HistoryReplyThreeDays();
    twoSecurities.securities = 2;
    FullHistory fourFields = HistoryReplyThreeDays();
    fourFields.fields = 4;
    FullHistory refused = HistoryReplyThreeDays();
    refused.status = -1;
    FullHistory noLastPrices = HistoryReplyThreeDays();
    noLastPrices.runs[3].clear();
    const Case cases[] = {
        {"two securities", twoSecurities}, {"four fields", fourFields},
        {"a refused security", refused},   {"no points", FullHistory{}},
        {"no last prices", noLastPrices},
    };
    for (const Case& c : cases) EXPECT_FALSE(Daily(c.history).has_value()) << c.name;
    // The reply of no data: KQOAPI leaves no table at all.
    const std::vector<unsigned char> empty = Record({16, kFullHistoryReply, 7, 0, {}, -31});
    EXPECT_FALSE(ReadDailyHistory(ReplyView(empty.data(), 16)).has_value());
}

TEST(DailyHistoryReply, CountsAreCheckedAgainstTheRecord) {
    FakeReply reply = FullHistoryReply(7, HistoryReplyThreeDays());
    std::vector<unsigned char> record = Record(reply);
    const ReplyView view(record.data(), static_cast<int>(record.size()));
    const auto put = [&](int offset, std::int32_t value) {
        std::memcpy(record.data() + offset, &value, sizeof value);
    };
    // A negative count.
    put(36, -1);
    EXPECT_FALSE(ReadDailyHistory(view).has_value());
    put(36, 2);
    // A first point inside the table, or outside the record.
    put(48, 40);
    EXPECT_FALSE(ReadDailyHistory(view).has_value());
    put(48, static_cast<std::int32_t>(record.size()) + 16);
    EXPECT_FALSE(ReadDailyHistory(view).has_value());
    put(48, 52);
    ASSERT_EQ(ReadDailyHistory(view)->size(), 2u);
    // A record that ends after the first last price: the runs are cut where it ends.
    const ReplyView cut(record.data(), 52 + 16 * 9);
    auto bars = ReadDailyHistory(cut);
    ASSERT_TRUE(bars.has_value());
    ASSERT_EQ(bars->size(), 1u);
    HistoryReplyExpectBar((*bars)[0], 20261207, {10, 10.5, 9.5, 10.25, kHistoryReplyNo});
    // A record whose count holds no last prices at all.
    put(12, 7 + 2 + 8);
    EXPECT_FALSE(ReadDailyHistory(view).has_value());
}

// Time-series items are read in the zone the test pins.
class IntradayHistoryReply : public ::testing::Test {
protected:
    static std::optional<std::vector<Bar>> Read(const FakeReply& reply) {
        const std::vector<unsigned char> record = Record(reply);
        return ReadIntradayHistory(ReplyView(record.data(), static_cast<int>(record.size())));
    }

private:
    testing::TestZone m_zone{"America/New_York"};
};

TEST_F(IntradayHistoryReply, ItemsOfOneTimeMakeABarAtItsLocalTime) {
    // 2026-12-11 14:30 and 14:35 UTC are 09:30 and 09:35 EST.
    const std::int32_t first = 1796999400;
    const std::int32_t second = first + 300;
    const auto bars = Read(testing::TimeSeriesReply(
        7, {{45, first, 10},
            {9, first, 11},
            {10, first, 9.5},
            {14, first, 10.5},
            {7, first, 300},
            // Missing high, low and volume; an item of another field passed over.
            {45, second, 10.5},
            {66, second, 1},
            {14, second, 10.75},
            // A field the series doesn't take makes no bar of its own.
            {49, second + 300, 10.5}}));
    ASSERT_TRUE(bars.has_value());
    ASSERT_EQ(bars->size(), 2u);
    EXPECT_EQ((*bars)[0].time, MakeTimeValue(2026, 12, 11, 9, 30, 0));
    EXPECT_EQ((*bars)[0].values, (std::array<double, 5>{10, 11, 9.5, 10.5, 300}));
    EXPECT_EQ((*bars)[1].time, MakeTimeValue(2026, 12, 11, 9, 35, 0));
    EXPECT_EQ((*bars)[1].values, (std::array<double, 5>{10.5, kHistoryReplyNo, kHistoryReplyNo,
                                                        10.75, kHistoryReplyNo}));
}

TEST_F(IntradayHistoryReply, ACountPastTheRecordStopsAtItsEndAndNoItemsIsNoHistory) {
    FakeReply reply = testing::TimeSeriesReply(7, {{14, 1796999400, 10}, {14, 1797003300, 11}});
    reply.count = 5000;
    const auto bars = Read(reply);
    ASSERT_TRUE(bars.has_value());
    EXPECT_EQ(bars->size(), 2u);
    EXPECT_FALSE(Read(testing::TimeSeriesReply(7, {})).has_value());
    FakeReply noData = testing::TimeSeriesReply(7, {});
    noData.status = -31;
    EXPECT_FALSE(Read(noData).has_value());
}

// Records of random bytes, with the words that steer the reading mostly plausible: nothing is
// read outside the record (the sanitizers watch) and nothing crashes.
TEST(HistoryReplyFuzz, RandomRecords) {
    std::mt19937 random(28);
    for (int round = 0; round < 20000; ++round) {
        std::vector<unsigned char> record(16 + random() % 600);
        for (unsigned char& byte : record) byte = static_cast<unsigned char>(random());
        const auto put = [&](std::size_t offset, std::int32_t value) {
            if (offset + 4 <= record.size()) std::memcpy(record.data() + offset, &value, 4);
        };
        if (random() % 4 != 0) {
            put(16, 1);
            put(20, 5);
            put(24, 0);
            for (int i = 0; i < 5; ++i)
                put(28 + 4 * i, static_cast<std::int32_t>(random() % 12) - 1);
            put(48, static_cast<std::int32_t>(random() % 80));
            put(12, static_cast<std::int32_t>(random() % 60));
        }
        const ReplyView view(record.data(), static_cast<int>(record.size()));
        (void)ReadDailyHistory(view);
        (void)ReadIntradayHistory(view);
    }
}

}  // namespace
}  // namespace zeb
