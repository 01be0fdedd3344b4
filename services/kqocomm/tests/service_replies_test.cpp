/*
 * Runs the service for real, asks it questions over a raw connection and compares the replies byte
 * for byte with messages written out in hex. ServiceReplies starts the service in SetUp with
 * whatever the virtual Config returns, and Ask sends one request and hands back the next message
 * to arrive, so a message the service pushes unasked must be read before the next question. Both
 * sides of a comparison go through ToHex, which makes a mismatch readable. The derived fixtures
 * change only the surroundings: the time zone, or the way history points are packed.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/base/process/current_process.h"
#include "platform/base/tests/scoped_env.h"
#include "services/kqocomm/codec/lzw_compressor.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/tests/lzw_test_reader.h"
#include "services/kqocomm/tests/service_fixture.h"

// A raw client's golden bytes for the replies of every request family, against the replay of
// service_fixture.h at its pinned moment. Every expected message was worked out by hand (and
// checked with a small script of the layouts, apart from the service's code).

namespace kqocomm {
namespace {

using test::AppendDateSlots;
using test::AppendText;
using test::AppendWord;
using test::Hex;
using test::RawClient;
using test::ToHex;

// The replay's ACME record: what every header reply and series reply carries for it.
constexpr const char* kAcmeRecord = R"(
    00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
    00 00 00 00 3f 80 00 00 00 00 00 00 41 43 4d 45
    20 49 4e 44 55 53 54 52 49 45 53 00 00 00 00 00
    00 00 00 00 00 00 00 00 00 00 00 00 41 20 00 00
    41 40 00 00 41 18 00 00 41 34 00 00 40 00 00 00
    41 30 00 00 41 38 00 00 00 00 00 00 00 00 00 00
    00 00 00 00 00 00 00 00 00 00 a8 c0 00 00 a8 c0
    00 01 e2 40 00 00 a8 c0 00 00 00 00 41 28 00 00
    40 00 00 00 00 00 00 00 40 00 00 00 00 00 00 00
    40 00 00 00 00 00 00 00 00 00 01 2c 00 00 01 90
    41 20 00 00 41 40 00 00 41 18 00 00 41 34 00 00
    41 30 00 00 41 38 00 00 00 00 00 00 00 00 00 00
    00 01 e2 40 00 00 00 64 00 00 01 2c 00 00 01 90
    01 35 02 4c 00 00 00 00 00 00 00 00 00 00 00 00
    00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
    00 00 00 00 00 00 00 00 00 00 00 00 01 35 02 4c)";

// Parts are copied in the order given, so an expected message can be put together from a literal
// header and the shared ACME record.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The start is cut down to the message's size, so a reply shorter than expected gives an empty
// vector and a failed comparison instead of an iterator past the end.
std::vector<uint8_t> Tail(const std::vector<uint8_t>& message, size_t from) {
    return std::vector<uint8_t>(
        message.begin() + static_cast<std::ptrdiff_t>(std::min(from, message.size())),
        message.end());
}

// Each word takes four octets, high octet first, as in the headers: 36 gives 00 00 00 24.
std::vector<uint8_t> ServiceRepliesWords(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t word : words) AppendWord(out, word);
    return out;
}

// Times of day in intraday records are local: the zone is pinned to UTC for them.
class UtcZone {
public:
    // Conversions such as localtime_r need not look at TZ again by themselves, so tzset() loads
    // the new zone once the variable is set.
    UtcZone() : m_zone("TZ", "UTC") { tzset(); }

private:
    // Exists for its destructor alone. Members are destroyed in reverse order of declaration, so
    // this one, declared before m_zone, goes last and tzset() reads TZ after the ScopedEnv is
    // gone.
    struct ResetAfter {
        ~ResetAfter() { tzset(); }
    } m_reset;
    // Must stay below m_reset: the other way round, the last tzset() would run while TZ is still
    // UTC.
    ScopedEnv m_zone;
};

// A new fixture object is made for each test, so no connection or greeting is carried from one
// test to another.
class ServiceReplies : public test::ServiceTest {
protected:
    // Starting here rather than in a constructor lets the virtual call reach a derived fixture's
    // Config. A fatal failure in SetUp makes the framework skip the test body, so no test talks to
    // a service that did not start.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartService(Config())); }
    virtual ServiceConfig Config() { return {}; }

    // Returns the next message on the connection without matching its request id. The ids are
    // checked by the comparisons, as the third word of each reply.
    std::vector<uint8_t> Ask(int32_t code, int32_t requestId, const std::vector<uint8_t>& body,
                             const std::string& description = "") {
        // The greeting comes before the first request and once per connection; its answer is read
        // there, so Receive below does not return it.
        if (!m_greeted) {
            Greet(m_client);
            m_greeted = true;
        }
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns a vector.
        EXPECT_TRUE(m_client.Send(RawClient::Request(code, requestId, body, description)));
        return m_client.Receive();
    }

    RawClient m_client;
    bool m_greeted = false;
};

TEST_F(ServiceReplies, HeadersPlainTypedAndExtended) {
    std::vector<uint8_t> plain = Hex("00 00 00 01");
    AppendText(plain, "ACME Stock");
    // The header is six words: 0x3c2, the total length, the request id, 0x100, a status and the
    // request code. Here the length is 0x11c = 284, which is 24 octets of header, 4 for the record
    // count and 256 for the record.
    EXPECT_EQ(ToHex(Ask(1, 11, plain)), ToHex(Concat({Hex(R"(
        00 00 03 c2 00 00 01 1c 00 00 00 0b 00 00 01 00
        00 00 00 00 00 00 00 01 00 00 00 01)"),
                                                      Hex(kAcmeRecord)})));

    // The typed form has one more word per security, here 0x2da = 730, between the count and the
    // name. The record that comes back is the same as for the plain form.
    std::vector<uint8_t> typed = Hex("00 00 00 01 00 00 02 da");
    AppendText(typed, "ACME Stock");
    EXPECT_EQ(ToHex(Ask(15, 12, typed)), ToHex(Concat({Hex(R"(
        00 00 03 c2 00 00 01 1c 00 00 00 0c 00 00 01 00
        00 00 00 00 00 00 00 0f 00 00 00 01)"),
                                                       Hex(kAcmeRecord)})));

    // Kind 87: records of version 2, 304 bytes, their length at 256.
    std::vector<uint8_t> record = Hex(kAcmeRecord);
    // The word at offset 4 is the one difference within the first 256 octets. Another 48 follow
    // them, so the record takes 256 + 48 = 304 = 0x130 and the message 28 + 304 = 332 = 0x14c.
    PutU32At(record, 4, 2);
    EXPECT_EQ(ToHex(Ask(87, 13, typed)), ToHex(Concat({Hex(R"(
        00 00 03 c2 00 00 01 4c 00 00 00 0d 00 00 01 00
        00 00 00 00 00 00 00 57 00 00 00 01)"),
                                                       record, Hex(R"(
        00 00 01 30 00 00 00 07 01 35 02 4c 00 01 e2 40
        00 00 00 64 41 20 00 00 41 40 00 00 41 18 00 00
        41 34 00 00 00 00 00 00 00 00 00 00 00 00 00 00)")})));
}

// The steps share one connection and their order matters: the first two monitors get ids 1 and 2,
// and the last step stops the two ids that the resume request brought along.
TEST_F(ServiceReplies, TypedEnhancedResumedAndStoppedMonitors) {
    std::vector<uint8_t> typed = Hex("00 00 00 01 00 00 02 da");
    AppendText(typed, "NOPE Stock");
    // A security the replay doesn't have is still accepted with status 0 and an id, although a
    // reference data request for it fails with -32. No ticks follow, so the next message is
    // already the next reply.
    EXPECT_EQ(ToHex(Ask(16, 21, typed)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 30 00 00 00 15 00 00 01 00
        00 00 00 00 00 00 00 10 00 00 00 01 00 00 00 01
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00)")));
    // The enhanced monitor's last word: the number of fields it took.
    std::vector<uint8_t> enhanced = typed;
    for (uint32_t word : {1u, 2u, 1u, 9u}) AppendWord(enhanced, word);
    EXPECT_EQ(ToHex(Ask(68, 22, enhanced)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 30 00 00 00 16 00 00 01 00
        00 00 00 00 00 00 00 44 00 00 00 01 00 00 00 02
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02)")));

    // Id 5 takes up ACME again (and gets its replayed ticks); id 6 has no text to go by.
    std::vector<uint8_t> resume = Hex("00 00 00 02 00 00 00 05");
    // Names in a resume request are fixed fields of 12 octets without a length. "ACME Stock" has
    // 10 characters and leaves two zeros, while "Unknown sec." fills all 12 and has no zero at its
    // end.
    resume.resize(resume.size() + 12, 0);
    std::copy_n("ACME Stock", 10, resume.end() - 12);
    AppendWord(resume, 6);
    for (char c : std::string("Unknown sec.")) resume.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(ToHex(Ask(14, 23, resume)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 3c 00 00 00 17 00 00 01 00
        00 00 00 00 00 00 00 0e 00 00 00 02 00 00 00 05
        41 43 4d 45 20 53 74 6f 63 6b 00 00 00 00 00 06
        55 6e 6b 6e 6f 77 6e 20 73 65 63 2e)")));
    // The ticks arrive as a message of their own after the reply. They have to be read here, or
    // the next Ask would return them in place of its answer.
    const std::vector<uint8_t> ticks = m_client.Receive();
    ASSERT_EQ(ticks.size(), 24u + 3 * 20);
    EXPECT_EQ(GetI32(ticks.data() + 24), 5);

    EXPECT_EQ(ToHex(Ask(69, 24, ServiceRepliesWords({2, 5, 6, 1, 1}))), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 24 00 00 00 18 00 00 01 00
        00 00 00 00 00 00 00 45 00 00 00 02 00 00 00 05
        00 00 00 06)")));
}

// The five values of histories 8 and 28: field, first date, last date, periodicity, points.
TEST_F(ServiceReplies, OneFieldHistories) {
    // The dates span 1 to 12 December, but the replay has two points in them: 0x0135024a =
    // 20251210 with 10.5 and 0x0135024b = 20251211 with 11.5.
    const std::vector<uint8_t> values = ServiceRepliesWords({1, 20251201, 20251212, 1, 0});
    // Dates come first, all together, then the values as 8-octet doubles: 28 + 2 * 4 + 2 * 8 = 52
    // = 0x34.
    EXPECT_EQ(ToHex(Ask(8, 31, values, "ACME Stock")), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 34 00 00 00 1f 00 00 01 00
        00 00 00 00 00 00 00 08 00 00 00 02 01 35 02 4a
        01 35 02 4b 40 25 00 00 00 00 00 00 40 27 00 00
        00 00 00 00)")));
    // Same points as history 8, with one word more after the count that tells how the points are
    // packed. It is 0 here for plain columns, 1 for LZW and 2 for interleaved records, as the
    // compression tests below show.
    EXPECT_EQ(ToHex(Ask(28, 32, values, "ACME Stock")), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 38 00 00 00 20 00 00 01 00
        00 00 00 00 00 00 00 1c 00 00 00 02 00 00 00 00
        01 35 02 4a 01 35 02 4b 40 25 00 00 00 00 00 00
        40 27 00 00 00 00 00 00)")));
    // Without a security (the library names none for 28): unknown.
    EXPECT_EQ(
        ToHex(Ask(28, 33, values)),
        ToHex(Hex("00 00 03 c2 00 00 00 18 00 00 00 21 00 00 01 00 ff ff ff e0 00 00 00 1c")));
}

TEST_F(ServiceReplies, SeveralSecuritiesHistoriesWithAndWithoutTheMask) {
    std::vector<uint8_t> body = Hex("00 00 00 02 00 00 00 00 00 00 00 03 00 00 00 01");
    AppendDateSlots(body, "20251201", "20251212");
    AppendText(body, "ACME Stock");
    AppendText(body, "NOPE Stock");
    const std::vector<uint8_t> keys = ServiceRepliesWords({730, 730});
    const std::vector<uint8_t> fields = ServiceRepliesWords({1, 1});
    // One security that fails does not fail the request. ACME has 0 and its 2 points, NOPE has
    // ffffffff = -1 and 0 points, and the dates and values that follow are ACME's alone.
    EXPECT_EQ(ToHex(Ask(46, 34, Concat({body, keys, fields}))), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 50 00 00 00 22 00 00 01 00
        00 00 00 00 00 00 00 2e 00 00 00 02 00 00 00 00
        00 00 00 02 00 00 00 01 00 00 00 00 ff ff ff ff
        00 00 00 02 00 00 00 00 01 35 02 4a 01 35 02 4b
        40 25 00 00 00 00 00 00 40 27 00 00 00 00 00 00)")));
    // The request has a further pair of words between keys and fields, and the reply has one word
    // more before the securities' results, so the length grows from 80 to 84 = 0x54.
    EXPECT_EQ(ToHex(Ask(95, 35, Concat({body, keys, ServiceRepliesWords({1, 1}), fields}))),
              ToHex(Hex(R"(
        00 00 03 c2 00 00 00 54 00 00 00 23 00 00 01 00
        00 00 00 00 00 00 00 5f 00 00 00 02 00 00 00 00
        00 00 00 02 00 00 00 01 00 00 00 00 00 00 00 00
        ff ff ff ff 00 00 00 02 00 00 00 00 01 35 02 4a
        01 35 02 4b 40 25 00 00 00 00 00 00 40 27 00 00
        00 00 00 00)")));
}

TEST_F(ServiceReplies, ReferenceDataAndLookUps) {
    // Five fields are asked for, and the answers are zero-terminated strings in the order of the
    // fields, without padding: 28 + 16 + 6 + 2 + 6 + 1 = 59 = 0x3b. Field 42 has no value and
    // still takes its place as an empty string, or later answers would shift.
    EXPECT_EQ(
        ToHex(Ask(3, 51, ServiceRepliesWords({730, 5, 2000, 2002, 6996, 1, 42, 0}), "ACME Stock")),
        ToHex(Hex(R"(
        00 00 03 c2 00 00 00 3b 00 00 00 33 00 00 01 00
        00 00 00 00 00 00 00 03 00 00 00 05 41 43 4d 45
        20 49 4e 44 55 53 54 52 49 45 53 00 53 74 6f 63
        6b 00 30 00 31 31 2e 32 35 00 00)")));
    // The time-zone question: "0", times are local already.
    EXPECT_EQ(ToHex(Ask(3, 52, ServiceRepliesWords({0, 1, 6996, 0}), "USD Currency")), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 1e 00 00 00 34 00 00 01 00
        00 00 00 00 00 00 00 03 00 00 00 01 30 00)")));
    // For a single security, not knowing it fails the whole request: status ffffffe0 = -32 and
    // nothing after the 24-octet header.
    EXPECT_EQ(
        ToHex(Ask(3, 55, ServiceRepliesWords({0, 1, 2000, 0}), "NOPE Stock")),
        ToHex(Hex("00 00 03 c2 00 00 00 18 00 00 00 37 00 00 01 00 ff ff ff e0 00 00 00 03")));

    std::vector<uint8_t> several = Hex("00 00 00 02");
    AppendText(several, "ACME Stock");
    AppendText(several, "NOPE Stock");
    // With several securities the unknown one gets an empty string for each field and the status
    // stays 0. The strings run security by security, so the last two zeros are NOPE's two fields.
    EXPECT_EQ(ToHex(Ask(37, 53, Concat({several, ServiceRepliesWords({730, 730, 2, 2000, 1, 0})}))),
              ToHex(Hex(R"(
        00 00 03 c2 00 00 00 38 00 00 00 35 00 00 01 00
        00 00 00 00 00 00 00 25 00 00 00 02 00 00 00 02
        41 43 4d 45 20 49 4e 44 55 53 54 52 49 45 53 00
        31 31 2e 32 35 00 00 00)")));

    std::vector<uint8_t> lookup;
    AppendText(lookup, "ac");
    AppendText(lookup, "");
    AppendText(lookup, "stock");
    // Lower-case "ac" and "stock" find "ACME Stock", so neither the beginning of the name nor the
    // kind depends on case.
    EXPECT_EQ(ToHex(Ask(13, 54, lookup)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 44 00 00 00 36 00 00 01 00
        00 00 00 00 00 00 00 0d 00 00 00 01 00 00 00 00
        00 00 00 01 00 00 00 00 41 43 4d 45 20 53 74 6f
        63 6b 00 41 43 4d 45 20 49 4e 44 55 53 54 52 49
        45 53 00 00)")));
    lookup.back() = 'x';  // kind "stocx": nothing
    lookup.push_back(0);
    // Finding nothing is a failure with its own status, ffffffe1 = -31, and not a list with a
    // count of zero.
    EXPECT_EQ(
        ToHex(Ask(13, 56, lookup)),
        ToHex(Hex("00 00 03 c2 00 00 00 18 00 00 00 38 00 00 01 00 ff ff ff e1 00 00 00 0d")));
}

TEST_F(ServiceReplies, EntitlementsPermitEverythingAndNoFeatureIsOffered) {
    // Requests 67, 70, 71 and 74 begin with the same five words, so they share this prefix.
    const std::vector<uint8_t> five = ServiceRepliesWords({1, 2, 3, 4, 5});
    EXPECT_EQ(ToHex(Ask(67, 61, Concat({five, ServiceRepliesWords({0})}))), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 30 00 00 00 3d 00 00 01 00
        00 00 00 00 00 00 00 43 00 00 00 00 00 00 00 01
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00)")));
    EXPECT_EQ(ToHex(Ask(70, 62, five)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 2c 00 00 00 3e 00 00 01 00
        00 00 00 00 00 00 00 46 00 00 00 00 00 00 00 01
        00 00 00 08 00 00 00 00 00 00 00 01)")));
    EXPECT_EQ(ToHex(Ask(71, 63, five)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 20 00 00 00 3f 00 00 01 00
        00 00 00 00 00 00 00 47 00 00 00 01 00 00 00 00)")));
    std::vector<uint8_t> securities = ServiceRepliesWords({2, 9, 9});
    AppendText(securities, "ACME Stock");
    AppendText(securities, "NOPE Stock");
    // NOPE Stock does not make this request fail: the status is 0 and the count covers both
    // securities.
    EXPECT_EQ(ToHex(Ask(72, 64, securities)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 34 00 00 00 40 00 00 01 00
        00 00 00 00 00 00 00 48 00 00 00 02 00 00 00 00
        00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 01
        00 00 00 00)")));
    EXPECT_EQ(ToHex(Ask(74, 65, Concat({five, ServiceRepliesWords({4242})}))), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 1c 00 00 00 41 00 00 01 00
        00 00 00 00 00 00 00 4a 00 00 00 00)")));
    EXPECT_EQ(ToHex(Ask(22, 66, ServiceRepliesWords({2, 1, 0, 2, 0}))), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 1c 00 00 00 42 00 00 01 00
        00 00 00 00 00 00 00 16 00 00 00 00)")));
    std::vector<uint8_t> forUser = ServiceRepliesWords({7, 8, 1, 9});
    AppendText(forUser, "ACME Stock");
    EXPECT_EQ(ToHex(Ask(80, 67, forUser)), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 28 00 00 00 43 00 00 01 00
        00 00 00 00 00 00 00 50 00 00 00 01 00 00 00 00
        00 00 00 01 00 00 00 00)")));
}

// Intraday trades (7) and raw ticks (75), in local times of day: here UTC.
class IntradayReplies : public ServiceReplies {
protected:
    // Built together with the fixture object, so the zone is in place before SetUp starts the
    // service.
    UtcZone m_zone;
};

TEST_F(IntradayReplies, TodaysTradesAndRawTicks) {
    // Today so far: the replay's three minutes, one trade record each (event 4).
    const std::vector<uint8_t> trades = Ask(7, 41, ServiceRepliesWords({0, 0}), "ACME Stock");
    // Header, the count of trades, the 256-octet record with 16 zero octets after it (272
    // together), then 16 octets per trade.
    ASSERT_EQ(trades.size(), 24u + 4 + 272 + 3 * 16);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(trades.begin(), trades.begin() + 28)), ToHex(Hex(R"(
        00 00 03 c2 00 00 01 5c 00 00 00 29 00 00 01 00
        00 00 00 00 00 00 00 07 00 00 00 03)")));
    EXPECT_EQ(ToHex(std::vector<uint8_t>(trades.begin() + 28, trades.begin() + 28 + 256)),
              ToHex(Hex(kAcmeRecord)));
    // A trade is its second of the day, a float price, the event in the top four bits of a word,
    // and the size. The first is 0xa8c0 = 43200, which is 12:00:00, at 10.25 for 100; the others
    // come at 12:01:00 and 12:05:00.
    EXPECT_EQ(ToHex(Tail(trades, 28 + 256)), ToHex(Hex(R"(
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 a8 c0 41 24 00 00 40 00 00 00 00 00 00 64
        00 00 a8 fc 41 2c 00 00 40 00 00 00 00 00 00 c8
        00 00 a9 ec 41 28 00 00 40 00 00 00 00 00 00 32)")));

    // From 12:00:00 to 12:01:40: bids (event 2) and asks (1) a cent off the close, trades (4).
    std::vector<uint8_t> raw(36, 0);
    // The name sits in a fixed field of 36 octets filled up with zeros, and the words start right
    // behind it.
    std::copy_n("ACME Stock", 10, raw.begin());
    for (uint32_t word : {0u, 1765540800u, 1765540900u, 0u, 0u}) AppendWord(raw, word);
    const std::vector<uint8_t> ticks = Ask(75, 42, raw);
    // Five ticks and not six: a minute's bid, ask and trade come 15, 30 and 45 seconds into it, so
    // the second minute's trade would fall at 12:01:45, past the end of the range.
    ASSERT_EQ(ticks.size(), 24u + 8 + 256 + 8 + 5 * 16);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(ticks.begin(), ticks.begin() + 32)), ToHex(Hex(R"(
        00 00 03 c2 00 00 01 78 00 00 00 2a 00 00 01 00
        00 00 00 00 00 00 00 4b 01 10 00 00 00 00 00 00)")));
    // The second word is the number of ticks. The first three are the bid 10.24 at 12:00:15, the
    // ask 10.26 at 12:00:30 and the trade 10.25 at 12:00:45.
    EXPECT_EQ(ToHex(Tail(ticks, 32 + 256)), ToHex(Hex(R"(
        00 00 00 00 00 00 00 05 00 00 a8 cf 41 23 d7 0a
        20 00 00 00 00 00 00 64 00 00 a8 de 41 24 28 f6
        10 00 00 00 00 00 00 64 00 00 a8 ed 41 24 00 00
        40 00 00 00 00 00 00 64 00 00 a9 0b 41 2b d7 0a
        20 00 00 00 00 00 00 64 00 00 a9 1a 41 2c 28 f6
        10 00 00 00 00 00 00 64)")));
    // Only the trades.
    PutU32At(raw, 36 + 16, 1);
    // The fifth word, set to 1 above, counts the events asked for, and event 4 follows it. The
    // tick count, 268 octets into the body, drops from 5 to 1.
    AppendWord(raw, 4);
    EXPECT_EQ(GetI32(Ask(75, 43, raw).data() + 24 + 268), 1);
}

class CompressedReplies : public ServiceReplies {
protected:
    // Called from SetUp when the object is complete, so the member initializer below has already
    // run.
    ServiceConfig Config() override {
        ServiceConfig config;
        config.compression = compression;
        return config;
    }
    Compression compression = Compression::Lzw;
};

// Compressed points are the interleaved 16-byte records {date, 0, value}, as such or LZW'd.
TEST_F(CompressedReplies, HistoryPointsInLzw) {
    const std::vector<uint8_t> records = Hex(R"(
        01 35 02 4a 00 00 00 00 40 25 00 00 00 00 00 00
        01 35 02 4b 00 00 00 00 40 27 00 00 00 00 00 00)");
    const std::vector<uint8_t> reply =
        Ask(28, 36, ServiceRepliesWords({1, 20251201, 20251212, 1, 0}), "ACME Stock");
    // The slices below read 32 octets, so a shorter reply has to end the test here.
    ASSERT_GT(reply.size(), 32u);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(reply.begin(), reply.begin() + 32)),
              ToHex(Concat({Hex("00 00 03 c2"),
                            ServiceRepliesWords({static_cast<uint32_t>(reply.size()), 36}),
                            Hex("00 00 01 00 00 00 00 00 00 00 00 1c 00 00 00 02 00 00 00 01")})));
    // Unpacking with the test's own reader checks the points without relying on the service's
    // compressor. Comparing with LzwCompress alone would let an error in it pass on both sides.
    const auto points = test::LzwTestReader().Read(Tail(reply, 32));
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(ToHex(*points), ToHex(records));
    EXPECT_EQ(ToHex(Tail(reply, 32)), ToHex(LzwCompress(records)));
}

class InterleavedReplies : public CompressedReplies {
protected:
    // Changes the inherited member first, because the base class's Config copies it into the
    // settings it returns.
    ServiceConfig Config() override {
        compression = Compression::Interleaved;
        return CompressedReplies::Config();
    }
};

TEST_F(InterleavedReplies, HistoryPointsAsRecords) {
    // Each date is followed by a zero word, so a point takes 16 octets where the plain columns
    // need 12: 32 + 2 * 16 = 64 = 0x40.
    EXPECT_EQ(ToHex(Ask(28, 33, ServiceRepliesWords({1, 20251201, 20251212, 1, 0}), "ACME Stock")),
              ToHex(Hex(R"(
        00 00 03 c2 00 00 00 40 00 00 00 21 00 00 01 00
        00 00 00 00 00 00 00 1c 00 00 00 02 00 00 00 02
        01 35 02 4a 00 00 00 00 40 25 00 00 00 00 00 00
        01 35 02 4b 00 00 00 00 40 27 00 00 00 00 00 00)")));
}

}  // namespace
}  // namespace kqocomm
