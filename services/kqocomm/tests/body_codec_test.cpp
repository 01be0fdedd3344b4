/*
 * Checks the codec without a socket: encoders against exact bytes or words at fixed offsets, and
 * request parsers against bodies built by hand. Golden bytes are compared as hex text, so a
 * mismatch prints both sides readably. Numbers on the wire are big-endian; tick prices use IBM
 * hexadecimal floats, while header records, bars and histories use IEEE ones. RequestMessage wraps
 * a body in a decoded message for the parser tests, with or without a trailer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/history_replies.h"
#include "services/kqocomm/codec/number_encoding.h"
#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/tick_series_replies.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/tests/hex_bytes.h"

namespace kqocomm {
namespace {

using test::AppendText;
using test::AppendWord;
using test::Hex;
using test::ToHex;

// An IBM float is a sign bit, a 7-bit power of 16 biased by 64, and a 24-bit fraction. For
// -118.625 the bits 0xC276A000 give sign 1, exponent 0x42 - 0x40 = 2 and fraction 0x76A000, so the
// value is 0x76.A = 118.625, negated.
TEST(NumberEncoding, IbmHexadecimalFloats) {
    struct Case {
        float value;
        uint32_t bits;
    };
    const Case cases[] = {
        {0.0f, 0},          {1.0f, 0x41100000},    {-118.625f, 0xC276A000},
        {0.5f, 0x40800000}, {100.25f, 0x42644000}, {1.0f / 64, 0x3F400000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IbmFromFloat(c.value), c.bits) << c.value;
        EXPECT_EQ(FloatFromIbm(c.bits), c.value);
    }
    // Base-16 normalising can leave three leading zero bits in the fraction, so a float may lose
    // its last bits. The worst relative error is about 2^-20, or 9.5e-7, just inside the tolerance
    // of 1e-6.
    for (float price : {0.01f, 12.34f, 101.37f, 4321.5f, 87654.3f})
        EXPECT_NEAR(FloatFromIbm(IbmFromFloat(price)), price, price * 1e-6) << price;
    // The IBM format has no NaN, so it is written as zero.
    EXPECT_EQ(IbmFromFloat(std::nanf("")), 0u);
}

TEST(NumberEncoding, IeeeWordsInNetworkOrder) {
    std::vector<uint8_t> out;
    WireWriter w(out);
    w.IeeeFloat(12.5f);
    w.IeeeDouble(-1073741824.0);
    EXPECT_EQ(ToHex(out), ToHex(Hex("41 48 00 00 c1 d0 00 00 00 00 00 00")));
}

TEST(Grant, PlainGrantGoldenBytes) {
    GrantOptions options;
    options.processId = 0x1234;
    options.clientPort = 40000;
    // The client port is at 20 (40000 = 0x9c40), 0x2002 = 8194 at 32, the version text from 56 and
    // the process id at 92.
    EXPECT_EQ(ToHex(EncodeGrant(options)), ToHex(Hex(R"(
        00 00 03 b8 00 00 00 64 00 00 00 00 00 00 00 00
        7f 00 00 01 00 00 9c 40 00 00 00 00 7f 00 00 01
        00 00 20 02 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 ff ff ff ff 56 65 72 73 69 6f 6e 20
        31 2e 31 37 2e 30 2e 30 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 12 34
        00 00 00 00)")));
}

TEST(Grant, IdentityGrantCarriesTwoMoreWords) {
    GrantOptions options;
    options.identity = true;
    options.userNumber = 77;
    const std::vector<uint8_t> grant = EncodeGrant(options);
    ASSERT_EQ(grant.size(), 108u);
    // Plain grants hold -1 at 52; the identity form puts 17 there and grows from 100 to 108 bytes.
    EXPECT_EQ(GetI32(grant.data() + 52), 17);
    EXPECT_EQ(GetI32(grant.data() + 40), 77);
    EXPECT_EQ(GetI32(grant.data() + 88), 1);
}

TEST(Replies, MonitorAndTickGoldenBytes) {
    const int32_t ids[] = {3};
    EXPECT_EQ(ToHex(MonitorReplyBody(ids)), ToHex(Hex(R"(
        00 00 00 01 00 00 00 03 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00)")));
    std::vector<uint8_t> body;
    // A record is 20 bytes: monitor id, IBM price, size, a word with the tick type in its third
    // byte, and seconds of the day (34200 = 0x8598).
    AppendTickRecord(body, {3, kTickTrade, 100.25f, 200, 34200});
    AppendTickRecord(body, {3, kTickVolume, 0, 1500, 34200});
    EXPECT_EQ(ToHex(body), ToHex(Hex(R"(
        00 00 00 03 42 64 40 00 00 00 00 c8 00 00 01 00
        00 00 85 98 00 00 00 03 00 00 00 00 00 00 05 dc
        00 00 07 00 00 00 85 98)")));
}

TEST(Replies, HeaderRecordPlacesEveryValue) {
    QuoteSnapshot q;
    q.known = true;
    q.name = "ACME CORP";
    q.open = 10;
    q.high = 12;
    q.low = 9.5;
    q.last = 11.25;
    q.bid = 11.0;
    q.ask = 11.5;
    q.previousClose = 10.5;
    q.bidSize = 300;
    q.askSize = 400;
    q.tradeSize = 100;
    q.volume = 123456;
    q.tradeDate = 20261211;
    q.tradeTime = 57600;
    const std::vector<uint8_t> r = HeaderRecord(q);
    ASSERT_EQ(r.size(), 256u);
    const auto f = [&](size_t at) { return std::bit_cast<float>(GetU32(r.data() + at)); };
    EXPECT_EQ(GetI32(r.data()), 0);
    EXPECT_EQ(f(20), 1.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 28)), "ACME CORP");
    // Open, high, low and last appear twice, from 60 and from 160, and both copies must agree.
    for (size_t base : {60u, 160u}) {
        EXPECT_EQ(f(base), 10.0f);
        EXPECT_EQ(f(base + 4), 12.0f);
        EXPECT_EQ(f(base + 8), 9.5f);
        EXPECT_EQ(f(base + 12), 11.25f);
    }
    EXPECT_EQ(f(80), 11.0f);
    EXPECT_EQ(f(176), 11.0f);
    EXPECT_EQ(f(84), 11.5f);
    EXPECT_EQ(f(180), 11.5f);
    EXPECT_EQ(f(124), 10.5f);
    for (size_t at : {76u, 128u, 136u, 144u}) EXPECT_EQ(r[at], 0x40);
    EXPECT_EQ(GetI32(r.data() + 116), 57600);
    EXPECT_EQ(GetI32(r.data() + 112), 123456);
    EXPECT_EQ(GetI32(r.data() + 192), 123456);
    EXPECT_EQ(GetI32(r.data() + 196), 100);
    EXPECT_EQ(GetI32(r.data() + 200), 300);
    EXPECT_EQ(GetI32(r.data() + 204), 400);
    EXPECT_EQ(GetI32(r.data() + 208), 20261211);
    EXPECT_EQ(GetI32(r.data() + 252), 20261211);

    // A default snapshot is not known, so the first word carries the result code and the open
    // price stays zero.
    const std::vector<uint8_t> unknown = HeaderRecord(QuoteSnapshot{});
    EXPECT_EQ(GetI32(unknown.data()), kResultUnknownSecurity);
    EXPECT_EQ(GetI32(unknown.data() + 60), 0);
}

TEST(Replies, HistoryBodyIsSecurityMajor) {
    HistorySecurity a;
    a.fields = {{{20261210, 1.5}}, {{20261210, 2.0}, {20261211, 3.0}}};
    HistorySecurity b;
    b.status = kResultUnknownSecurity;
    b.fields = {{}, {}};
    const HistorySecurity both[] = {a, b};
    // Five words lead (the first is the total of 3 points), then one status per security, then the
    // point counts 1, 2, 0, 0, with both fields of a before those of b. Dates follow as one block,
    // then the values as doubles in the same order.
    EXPECT_EQ(ToHex(HistoryReplyBody(both, 2, Compression::Plain)), ToHex(Hex(R"(
        00 00 00 03 00 00 00 00 00 00 00 02 00 00 00 02
        00 00 00 00 00 00 00 00 ff ff ff ff 00 00 00 01
        00 00 00 02 00 00 00 00 00 00 00 00 01 35 29 5a
        01 35 29 5a 01 35 29 5b 3f f8 00 00 00 00 00 00
        40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00)")));
}

TEST(Replies, TimeSeriesBarsAsCompactRecords) {
    QuoteSnapshot q;
    const IntradayBar bars[] = {{1765540800, 10, 11, 9, 10.5, 700}};
    const std::vector<uint8_t> body =
        TimeSeriesReplyBody(q, BarRecords(bars, true, 0), 18, Compression::Plain);
    // The last 48 bytes are six records of 8, a field id and a value each, hence the 6 in the
    // first word.
    ASSERT_EQ(body.size(), 12u + 272u + 48u);
    EXPECT_EQ(GetI32(body.data()), 6);
    EXPECT_EQ(GetI32(body.data() + 12 + 264), 0);
    EXPECT_EQ(GetI32(body.data() + 12 + 268), 18);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(body.begin() + 284, body.end())), ToHex(Hex(R"(
        00 00 00 43 69 3c 03 c0 00 00 00 2d 41 20 00 00
        00 00 00 09 41 30 00 00 00 00 00 0a 41 10 00 00
        00 00 00 0e 41 28 00 00 00 00 00 07 00 00 02 bc)")));

    // Plain records are 16 bytes: seconds of the day, close, a further word and volume. The bar
    // starts at noon UTC, 43200, and the shift of 3600 gives 46800 = 0xb6d0.
    const std::vector<uint8_t> plain =
        TimeSeriesReplyBody(q, BarRecords(bars, false, 3600), 0, Compression::Plain);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(plain.begin() + 284, plain.end())),
              ToHex(Hex("00 00 b6 d0 41 28 00 00 40 00 00 00 00 00 02 bc")));
}

Message RequestMessage(int32_t code, const std::vector<uint8_t>& body, bool withTrailer) {
    Message message;
    message.header.type = kTypeRequest;
    message.header.serviceCode = code;
    message.body = body;
    if (withTrailer) {
        // The trailer's place is counted from the start of a message with a full 88-byte header,
        // so it comes from the body size without the trailer.
        message.header.identity[0] = static_cast<int32_t>(88 + body.size());
        for (uint8_t b : Hex("00 00 00 04 00 00 00 00")) message.body.push_back(b);
    }
    return message;
}

TEST(Requests, HeaderAndMonitorBodies) {
    std::vector<uint8_t> body = Hex("00 00 00 01 00 00 00 00 00 00 00 02");
    AppendText(body, "IBM Stock");
    AppendText(body, "SPX Index");
    const auto header = ParseHeaderRequest(RequestMessage(kCodeHeaderX, body, true));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->valueA, 1);
    EXPECT_EQ(header->securities, (std::vector<std::string>{"IBM Stock", "SPX Index"}));

    std::vector<uint8_t> monitor = Hex("00 00 00 01");
    AppendText(monitor, "IBM Stock");
    AppendWord(monitor, 1);
    const auto parsed = ParseMonitorRequest(RequestMessage(kCodeTickMonitorX, monitor, true));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value, 1);

    // Counts outside 1..10, and texts running into the trailer, are refused.
    EXPECT_FALSE(
        ParseHeaderRequest(RequestMessage(kCodeHeaderX, Hex("0 0 0 0 0 0 0 0 0 0 0 b"), true)));
    // With no zero byte of its own, the text could only end inside the trailer.
    std::vector<uint8_t> unterminated = Hex("00 00 00 01");
    unterminated.push_back('I');
    EXPECT_FALSE(ParseMonitorRequest(RequestMessage(kCodeTickMonitor, unterminated, true)));
    // The count announces two ids and the body brings one.
    EXPECT_FALSE(
        ParseStopRequest(RequestMessage(kCodeStopMonitor, Hex("00 00 00 02 00 00 00 01"), false)));
}

TEST(Requests, FullHistoryBody) {
    std::vector<uint8_t> body = Hex("00 00 00 01 00 00 01 2c 00 00 00 03 00 00 00 01");
    std::vector<uint8_t> slot(32, 0);
    // Dates fill 32-byte slots padded with zeros; the second copy overwrites all 8 digits of the
    // first.
    std::copy_n("20250101", 8, slot.begin());
    body.insert(body.end(), slot.begin(), slot.end());
    std::copy_n("20261211", 8, slot.begin());
    body.insert(body.end(), slot.begin(), slot.end());
    AppendText(body, "IBM Stock");
    for (uint32_t word : {730u, 1u, 5u, 1366u, 1367u, 1368u, 1u, 1369u}) AppendWord(body, word);
    const auto request = ParseHistoryRequest(RequestMessage(kCodeFullHistory, body, true));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->maxPoints, 300);
    EXPECT_EQ(request->startDate, 20250101);
    EXPECT_EQ(request->endDate, 20261211);
    EXPECT_EQ(request->keyTypes, std::vector<int32_t>{730});
    EXPECT_EQ(request->fieldIds, (std::vector<int32_t>{1366, 1367, 1368, 1, 1369}));
    // Drops the last field id, so the count of 5 promises more than the body holds.
    body.resize(body.size() - 4);
    EXPECT_FALSE(ParseHistoryRequest(RequestMessage(kCodeFullHistory, body, false)));
}

TEST(Requests, TimeSeriesParametersFollowTheFlags) {
    Message message = RequestMessage(kCodeTimeSeries, Hex(R"(
        00 00 00 00 00 00 00 12 00 00 00 01 00 00 02 da
        69 3c 4e c0 69 3c 9a 00 00 00 00 05 00 00 00 01)"),
                                     true);
    message.header.SetDescription("IBM Stock");
    const auto request = ParseTimeSeriesRequest(message);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->flags, 18u);
    EXPECT_EQ(request->keyType, 730);
    ASSERT_TRUE(request->parameters);
    // Parameters start after the key type: two times, then 5 and 1, so index 2 is the 5.
    EXPECT_EQ((*request->parameters)[2], 5);
}

}  // namespace
}  // namespace kqocomm
