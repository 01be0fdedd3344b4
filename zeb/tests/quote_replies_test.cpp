#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/tests/client_recorder.h"
#include "zeb/tests/reply_records.h"
#include "zeb/tests/scripted_replies.h"
#include "zeb/time/time_value.h"

// Quotes fed by scripted reply records: exact header and tick items, vendor markers, runs of
// ticks, and the requests and stops the quotes send.
namespace zeb {
namespace {

using testing::Callback;
using testing::HeaderItem;
using testing::HeaderReply;
using testing::MonitorReply;
using testing::Tick;
using testing::TickReply;
using testing::VolumeTick;
using Fields = std::vector<int>;

const Fields kHeaderFields = {7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21};

class QuoteReplies : public testing::ScriptedReplies {
protected:
    struct Client {
        std::shared_ptr<CZebClientHandle> handle;
        CZebQuote* quote;
    };

    // A handle whose callbacks go to the recorder under `tag`.
    Client Create(const char* symbol, std::uint32_t tag) {
        auto handle = AddQuoteClient(adapter, symbol, recorder.QuoteListener(tag), true);
        return {handle, static_cast<CZebQuote*>(handle->Owner().get())};
    }
    int Init(const Client& client) {
        return InitQuoteClient(adapter, *client.quote, *client.handle);
    }
    void Release(const Client& client) {
        DetachQuoteClient(adapter, *client.quote, *client.handle);
    }

    // A complete quote on symbol whose monitor is `monitor`; its callbacks so far are cleared.
    Client Complete(const char* symbol, std::uint32_t tag, std::int32_t monitor,
                    const HeaderItem& header = {}) {
        const Client client = Create(symbol, tag);
        const std::size_t sent = Requests().size();
        Init(client);
        EXPECT_EQ(Requests().size(), sent + 2);
        Deliver({HeaderReply(client.quote->HeaderRequestId(), header),
                 MonitorReply(client.quote->TickRequestId(), monitor)});
        EXPECT_TRUE(client.quote->IsComplete());
        recorder.Clear();
        return client;
    }

    static double Field(const Client& client, int field) {
        double value = -1;
        client.quote->GetFieldDouble(field, value);
        return value;
    }
};

TEST_F(QuoteReplies, TheHeaderReplyFillsTheQuoteAndCallsEveryHandleWithReasonTwo) {
    const Client first = Create("ACME", 1);
    const Client second = Create("ACME", 2);
    ASSERT_EQ(first.quote, second.quote);
    EXPECT_EQ(Init(first), 0);
    EXPECT_EQ(Requests(), (Calls{"getheaderx c1", "tickmntrx c1"}));
    // Pending: a second init asks for nothing more.
    EXPECT_EQ(Init(second), 0);
    EXPECT_EQ(Requests().size(), 2u);

    // Before the header only the symbol reads.
    char text[40];
    EXPECT_EQ(first.quote->GetFieldString(ZEB_QF_SYMBOL, text, sizeof text), 1);
    EXPECT_STREQ(text, "ACME");
    EXPECT_EQ(first.quote->GetFieldString(ZEB_QF_NAME, text, sizeof text), 0);
    double value = -1;
    EXPECT_EQ(first.quote->GetFieldDouble(ZEB_QF_BID, value), 0);
    EXPECT_EQ(value, -1);

    HeaderItem header;
    header.name = std::string(32, 'N');  // fills its slot: no terminator in the record
    Deliver({HeaderReply(first.quote->HeaderRequestId(), header)});
    ASSERT_EQ(recorder.Size(), 2u);
    for (const Callback& callback : recorder.Callbacks()) {
        EXPECT_EQ(callback.reason, ZEB_REASON_COMPLETE);
        EXPECT_EQ(callback.changed, kHeaderFields);
    }
    EXPECT_TRUE(first.quote->IsComplete());

    const std::vector<std::pair<int, double>> expected = {
        {ZEB_QF_OPEN, 10.5},
        {ZEB_QF_HIGH, 12},
        {ZEB_QF_LOW, 10},
        {ZEB_QF_LAST, 11.5},
        {ZEB_QF_LAST_TRADE, 11.5},
        {ZEB_QF_TRADE_SIZE, 100},
        {ZEB_QF_VOLUME, 5000},
        {ZEB_QF_NET_CHANGE, 0.5},
        {ZEB_QF_BID, 11.25},
        {ZEB_QF_BID_SIZE, 300},
        {ZEB_QF_ASK, 11.75},
        {ZEB_QF_ASK_SIZE, 400},
        {ZEB_QF_PREV_CLOSE, 11},
        {ZEB_QF_PERCENT_CHANGE, 0.5 / 11 * 100},
        {ZEB_QF_TRADE_TIME, MakeTimeValue(2025, 12, 11, 12, 34, 56)},
    };
    for (const auto& [field, wanted] : expected) {
        SCOPED_TRACE(field);
        EXPECT_DOUBLE_EQ(Field(first, field), wanted);
    }
    // Fields no reply fills.
    for (int field : {2, 3, 4, 5, 6}) EXPECT_EQ(first.quote->GetFieldDouble(field, value), 0);
    EXPECT_EQ(first.quote->GetFieldDouble(22, value), 0);

    std::uint32_t count = 0;
    EXPECT_EQ(first.quote->GetFieldDword(ZEB_QF_VOLUME, count), 1);
    EXPECT_EQ(count, 5000u);
    EXPECT_EQ(first.quote->GetFieldDword(ZEB_QF_TRADE_TIME, count), 1);
    EXPECT_EQ(count, static_cast<std::uint32_t>(MakeTimeValue(2025, 12, 11, 12, 34, 56)));
    EXPECT_EQ(first.quote->GetFieldDword(ZEB_QF_BID, count), 0);

    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(first.quote->GetFieldString(ZEB_QF_NAME, text, sizeof text), 1);
    EXPECT_EQ(std::string(text), std::string(32, 'N'));
    EXPECT_EQ(first.quote->GetFieldString(ZEB_QF_TEXT1, text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(first.quote->GetFieldString(26, text, sizeof text), 0);

    // Init on a complete quote: reason 2 at once, to that handle alone, every field changed.
    recorder.Clear();
    EXPECT_EQ(Init(second), 1);
    ASSERT_EQ(recorder.Size(), 1u);
    EXPECT_EQ(recorder.Callbacks()[0].handle, 2u);
    EXPECT_EQ(recorder.Callbacks()[0].changed.size(), static_cast<std::size_t>(ZEB_QF_COUNT));
    EXPECT_EQ(Requests().size(), 2u);
    Release(first);
    Release(second);
}

// The trade time is written whole only as far as the buffer reaches.
TEST_F(QuoteReplies, TheTradeTimeTextIsCopiedAtMostLengthBytes) {
    const Client client = Complete("ACME", 1, 7);
    for (int length : {0, 4, 8, 9, 12}) {
        SCOPED_TRACE(length);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(client.quote->GetFieldString(ZEB_QF_TRADE_TIME, buffer, length), 1);
        const std::string written(buffer, static_cast<std::size_t>(length));
        EXPECT_EQ(written, std::string("12:34:56\0\0\0\0", 12).substr(0, length));
        EXPECT_EQ(std::string(buffer + length, sizeof buffer - length),
                  std::string(sizeof buffer - length, '#'));
    }
    Release(client);
}

TEST_F(QuoteReplies, VendorMarkersBecomeNoValue) {
    HeaderItem header;
    header.bid = kVendorNoDouble;
    header.bidSize = kVendorNoInt;
    header.previousClose = kVendorNoDouble;
    header.volume = kVendorNoInt;
    header.high = kVendorNoDouble;
    header.low = kVendorNoDouble;
    const Client client = Complete("ACME", 1, 7, header);
    for (int field : {ZEB_QF_BID, ZEB_QF_BID_SIZE, ZEB_QF_PREV_CLOSE, ZEB_QF_VOLUME,
                      ZEB_QF_NET_CHANGE, ZEB_QF_PERCENT_CHANGE, ZEB_QF_HIGH, ZEB_QF_LOW}) {
        SCOPED_TRACE(field);
        double value = -1;
        EXPECT_EQ(client.quote->GetFieldDouble(field, value), 0);
        EXPECT_EQ(value, ZEB_NO_VALUE);
    }
    std::uint32_t count = 7;
    EXPECT_EQ(client.quote->GetFieldDword(ZEB_QF_BID_SIZE, count), 1);
    EXPECT_EQ(count, 0u);

    // A missing high or low takes the first trade, whatever its price.
    Deliver({TickReply({{7, 1, 0.5, 10, 36000}})});
    EXPECT_EQ(Field(client, ZEB_QF_HIGH), 0.5);
    EXPECT_EQ(Field(client, ZEB_QF_LOW), 0.5);
    Deliver({TickReply({{7, 1, 0.75, 10, 36001}, {7, 1, 0.25, 10, 36002}})});
    EXPECT_EQ(Field(client, ZEB_QF_HIGH), 0.75);
    EXPECT_EQ(Field(client, ZEB_QF_LOW), 0.25);
    // A trade whose price is missing clears the last, touches neither high nor low.
    Deliver({TickReply({{7, 1, kVendorNoDouble, 10, 36003}})});
    EXPECT_EQ(Field(client, ZEB_QF_LAST), ZEB_NO_VALUE);
    EXPECT_EQ(Field(client, ZEB_QF_HIGH), 0.75);
    Release(client);
}

TEST_F(QuoteReplies, PercentChangeIsNetChangeOverPreviousClose) {
    HeaderItem header;
    header.previousClose = 50;
    header.last = 51;
    const Client client = Complete("ACME", 1, 7, header);
    EXPECT_EQ(Field(client, ZEB_QF_NET_CHANGE), 1);
    EXPECT_EQ(Field(client, ZEB_QF_PERCENT_CHANGE), 2);
    Release(client);
}

// A header with a non-zero status says the service doesn't know the security: the quote stays
// incomplete, the program's handles hear nothing (only the adapter's own followers are told), and
// a later init asks again. Headers of requests nobody made are passed over.
TEST_F(QuoteReplies, AnUnknownSecurityTellsOnlyTheAdaptersFollowers) {
    const Client client = Create("NOPE", 1);
    int programCalls = 0;
    static int* counted = nullptr;
    counted = &programCalls;
    const auto program = AddQuoteClient(
        adapter, "NOPE",
        CZebClientHandle::ProgramCallback([](uint32_t, int32_t, uint32_t) { ++*counted; }, 0),
        false);
    Init(client);
    HeaderItem unknown;
    unknown.status = -1;
    Deliver({HeaderReply(client.quote->HeaderRequestId(), unknown), HeaderReply(999, {}),
             HeaderReply(-1, {})});
    EXPECT_FALSE(client.quote->IsComplete());
    ASSERT_EQ(recorder.Size(), 1u);
    EXPECT_EQ(recorder.Callbacks()[0].reason, kReasonUnknownSecurity);
    EXPECT_EQ(programCalls, 0);
    EXPECT_FALSE(client.quote->HeaderPending());
    Init(client);
    EXPECT_EQ(Requests(), (Calls{"getheaderx c1", "tickmntrx c1", "getheaderx c1"}));
    DetachQuoteClient(adapter, *client.quote, *program);
    Release(client);
}

TEST_F(QuoteReplies, EachTickTypeSetsItsFields) {
    const Client client = Complete("ACME", 1, 7);
    struct Case {
        Tick tick;
        Fields changed;
        std::vector<std::pair<int, double>> values;
    };
    const Case cases[] = {
        {{7, 1, 12.5, 200, 50000},
         {8, 10, 11, 12, 15, 16},
         {{10, 12.5},
          {11, 12.5},
          {8, 12.5},
          {12, 200},
          {15, 1.5},
          {14, MakeTimeValue(2025, 12, 11, 13, 53, 20)}}},
        // Without time or size: the trade time and size stay, the rest is marked all the same.
        {{7, 1, 9.5},
         {9, 10, 11, 15, 16},
         {{10, 9.5}, {9, 9.5}, {12, 200}, {14, MakeTimeValue(2025, 12, 11, 13, 53, 20)}}},
        {{7, 2, 9.25, 500}, {17, 18}, {{17, 9.25}, {18, 500}}},
        {{7, 2, 9.3}, {17}, {{17, 9.3}, {18, 500}}},
        {{7, 3, 9.75, 600}, {19, 20}, {{19, 9.75}, {20, 600}}},
        {VolumeTick(7, 123456), {13}, {{13, 123456}}},
        {{7, 9, 20}, {8}, {{8, 20}}},
        {{7, 10, 5}, {9}, {{9, 5}}},
        {{7, 45, 9}, {7}, {{7, 9}}},
        {{7, 99, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick.type);
        recorder.Clear();
        Deliver({TickReply({c.tick})});
        ASSERT_EQ(recorder.Size(), 1u);
        EXPECT_EQ(recorder.Callbacks()[0].reason, ZEB_REASON_UPDATED);
        EXPECT_EQ(recorder.Callbacks()[0].changed, c.changed);
        for (const auto& [field, wanted] : c.values)
            EXPECT_EQ(Field(client, field), wanted) << field;
    }
    Release(client);
}

// Runs A, B, A call A, B and A back; A's changed set then holds only its last run's fields.
// Items for monitors nobody holds are passed over without breaking a run.
TEST_F(QuoteReplies, TicksAreAppliedInRunsOfOneQuote) {
    const Client a = Complete("ACME", 1, 7);
    const Client b = Complete("BOLT", 2, 8);
    Deliver({TickReply(
        {{7, 2, 11, 10}, {99, 2, 1, 1}, {7, 3, 12, 10}, {8, 1, 20, 5, 36000}, VolumeTick(7, 5)})});
    const std::vector<Callback> callbacks = recorder.Callbacks();
    ASSERT_EQ(callbacks.size(), 3u);
    EXPECT_EQ(callbacks[0].handle, 1u);
    EXPECT_EQ(callbacks[0].changed, (Fields{17, 18, 19, 20}));
    EXPECT_EQ(callbacks[1].handle, 2u);
    EXPECT_EQ(callbacks[2].handle, 1u);
    EXPECT_EQ(callbacks[2].changed, Fields{13});
    std::lock_guard lock(a.quote->Mutex());
    EXPECT_FALSE(a.quote->FieldChanged(17));
    EXPECT_TRUE(a.quote->FieldChanged(13));
    Release(a);
    Release(b);
}

TEST_F(QuoteReplies, TheLastReleaseStopsTheMonitorOnce) {
    const Client first = Complete("ACME", 1, 7);
    const Client second = Create("ACME", 2);
    Release(first);
    EXPECT_EQ(adapter.Quotes().Size(), 1u);
    Release(second);
    EXPECT_EQ(adapter.Quotes().Size(), 0u);
    const Calls requests = Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "stopmntr c1 7"), 1);
    EXPECT_EQ(requests.back(), "stopmntr c1 7");
    // Its ticks find nobody now.
    Deliver({TickReply({{7, 1, 5}})});
    EXPECT_EQ(recorder.Size(), 0u);
}

// Released before its monitor id came: nothing with id -1 is stopped, and the monitor is
// stopped when its reply arrives.
TEST_F(QuoteReplies, AMonitorWhoseQuoteWentBeforeItsIdCameIsStoppedOnArrival) {
    const Client client = Create("ACME", 1);
    Init(client);
    const int monitorRequest = client.quote->TickRequestId();
    Release(client);
    EXPECT_EQ(Requests(), (Calls{"getheaderx c1", "tickmntrx c1"}));
    Deliver({MonitorReply(monitorRequest, 9)});
    EXPECT_EQ(Requests().back(), "stopmntr c1 9");
}

TEST_F(QuoteReplies, ARefusedRequestIsSentAgainByTheNextInit) {
    const Client client = Create("ACME", 1);
    kqo.refuseRequests = -1908;
    Init(client);
    EXPECT_EQ(client.quote->HeaderRequestId(), -1908);
    EXPECT_EQ(client.quote->TickRequestId(), -1908);
    kqo.refuseRequests = 0;
    Init(client);
    EXPECT_EQ(Requests().size(), 4u);
    EXPECT_GE(client.quote->HeaderRequestId(), 0);
    Release(client);
}

TEST_F(QuoteReplies, SymbolsDifferingInCaseAreTwoQuotes) {
    const Client upper = Create("ACME", 1);
    const Client lower = Create("acme", 2);
    EXPECT_NE(upper.quote, lower.quote);
    EXPECT_EQ(adapter.Quotes().Size(), 2u);
    Release(upper);
    Release(lower);
}

// A callback may create, init and release any handle, its own too.
TEST_F(QuoteReplies, CallbacksMayCreateInitAndReleaseHandles) {
    const Client a = Complete("ACME", 1, 7);
    const Client b = Complete("BOLT", 2, 8);
    std::shared_ptr<CZebClientHandle> made;
    const auto self = AddQuoteClient(
        adapter, "ACME",
        [&](const CZebClientHandle& handle, std::int32_t) {
            auto& quote = static_cast<CZebQuote&>(*handle.Owner());
            DetachQuoteClient(adapter, quote, const_cast<CZebClientHandle&>(handle));
            Release(b);
            made = AddQuoteClient(adapter, "CRNX", recorder.Listener(3), true);
            InitQuoteClient(adapter, static_cast<CZebQuote&>(*made->Owner()), *made);
        },
        true);
    Deliver({TickReply({{7, 1, 5}, {8, 1, 6}, {7, 1, 7}})});
    ASSERT_NE(made, nullptr);
    // The second run of ACME no longer calls the released handle; BOLT's run calls nobody.
    const std::vector<Callback> callbacks = recorder.Callbacks();
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[0].handle, 1u);
    EXPECT_EQ(callbacks[1].handle, 1u);
    EXPECT_EQ(a.quote->ClientCount(), 1u);
    EXPECT_EQ(Requests().back(), "tickmntrx c1");
    Release(a);
    DetachQuoteClient(adapter, static_cast<CZebQuote&>(*made->Owner()), *made);
}

}  // namespace
}  // namespace zeb
