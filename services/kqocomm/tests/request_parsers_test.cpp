/*
 * Feeds hand-built request bodies straight to the parsers, with no service or socket in between,
 * and checks both the fields they return and the bodies they turn down with an empty result. Words
 * and AppendText lay out a body, Request wraps it in a message with its service code and trailer,
 * and the parser under test reads that message. Several refusals reuse a body that has just parsed
 * and overwrite one count in place, so the byte offsets given to PutU32At must follow any change
 * to the layout.
 */
#include <gtest/gtest.h>

#include "services/kqocomm/codec/entitlement_requests.h"
#include "services/kqocomm/codec/reference_requests.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/tests/hex_bytes.h"

// Request bodies as the library builds them (network order, texts with their NULs, a trailer
// behind), and what makes each parser refuse one.

namespace kqocomm {
namespace {

using test::AppendText;
using test::AppendWord;
using test::Hex;

// The size is taken before the trailer is appended, so identity[0] is 88 plus the body without its
// trailer. For Words({730, 0, 0}), 12 bytes, it is 100 while message.body ends up 20 bytes long;
// setting it below the loop would count the trailer in.
Message Request(int32_t code, std::vector<uint8_t> body, const std::string& description = "") {
    Message message;
    message.header.type = kTypeRequest;
    message.header.serviceCode = code;
    message.header.SetDescription(description);
    message.compact = true;
    message.header.identity[0] = static_cast<int32_t>(88 + body.size());
    for (uint8_t b : Hex("00 00 00 04 00 00 00 00")) body.push_back(b);
    message.body = std::move(body);
    return message;
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t word : words) AppendWord(out, word);
    return out;
}

TEST(RequestParsers, TypedHeadersAndMonitors) {
    std::vector<uint8_t> typed = Words({2, 730, 731});
    AppendText(typed, "IBM Stock");
    AppendText(typed, "SPX Index");
    for (int32_t code : {15, 87, 16, 49}) {
        const Message message = Request(code, typed);
        const auto header = ParseHeaderRequest(message);
        const auto monitor = ParseMonitorRequest(message);
        // Both parsers see all four codes, and the code decides which must accept: 15 and 87 are
        // header requests, 16 and 49 monitor requests.
        ASSERT_TRUE(code <= 15 || code == 87 ? header.has_value() : monitor.has_value()) << code;
        const auto& keys = header ? header->keyTypes : monitor->keyTypes;
        EXPECT_EQ(keys, (std::vector<int32_t>{730, 731})) << code;
    }
    std::vector<uint8_t> enhanced = typed;
    // Code 68 adds a field list to the typed body: after a leading word come the count 3 and the
    // ids 1, 9 and 10.
    for (uint32_t word : {1u, 3u, 1u, 9u, 10u}) AppendWord(enhanced, word);
    const auto monitor = ParseMonitorRequest(Request(68, enhanced));
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->fieldIds, (std::vector<int32_t>{1, 9, 10}));
    // A field count past the body, or none at all, is refused.
    PutU32At(enhanced, enhanced.size() - 16, 4);
    // Five words were appended, so 16 bytes before the end is the count. Raised from 3 to 4, it
    // reaches past the last id into the trailer, which must not be taken for a field.
    EXPECT_FALSE(ParseMonitorRequest(Request(68, enhanced)));
    EXPECT_FALSE(ParseMonitorRequest(Request(68, typed)));
    EXPECT_FALSE(ParseHeaderRequest(Request(2, typed)));  // another code's body

    std::vector<uint8_t> resume = Words({1, 77});
    // The explicit length 12 keeps both NULs, where a plain literal would stop at the first. The
    // second must not show up as an empty text in the result.
    for (char c : std::string("ACME Stock\0\0", 12)) resume.push_back(static_cast<uint8_t>(c));
    const auto resumed = ParseResumeRequest(Request(14, resume));
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->monitorIds, std::vector<int32_t>{77});
    EXPECT_EQ(resumed->texts, std::vector<std::string>{"ACME Stock"});
    PutU32At(resume, 0, 1001);
    // 1001 monitor ids are announced but one follows.
    EXPECT_FALSE(ParseResumeRequest(Request(14, resume)));

    // Two counted lists in a row: monitors 5 and 6, then field 9. With a field count of 0 the
    // request is refused.
    const auto stop = ParseStopRequest(Request(69, Words({2, 5, 6, 1, 9})));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->fieldIds, std::vector<int32_t>{9});
    EXPECT_FALSE(ParseStopRequest(Request(69, Words({2, 5, 6, 0}))));
}

TEST(RequestParsers, HistoriesAndTicks) {
    const auto points =
        ParsePointsRequest(Request(8, Words({1, 20250101, 20251212, 6, 50}), "IBM Stock"));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->security, "IBM Stock");
    EXPECT_EQ(points->endDate, 20251212);
    EXPECT_EQ(points->periodicity, 6);
    EXPECT_EQ(points->maxPoints, 50);
    EXPECT_FALSE(ParsePointsRequest(Request(8, Words({1, 20250101}), "IBM Stock")));

    std::vector<uint8_t> multiple = Words({1, 300, 3, 1});
    for (const char* date : {"20250101", "20251212"}) {
        std::string slot = date;
        // The date takes 8 characters of its fixed slot and NULs fill the other 24.
        slot.resize(32, '\0');
        multiple.insert(multiple.end(), slot.begin(), slot.end());
    }
    AppendText(multiple, "IBM Stock");
    // Behind the text come the key type 730, a count of 2 and the ids 1 and 1366.
    for (uint32_t word : {730u, 2u, 1u, 1366u}) AppendWord(multiple, word);
    const auto history = ParseHistoryRequest(Request(46, multiple));
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->currencyTypes.empty());
    EXPECT_EQ(history->fieldIds, (std::vector<int32_t>{1, 1366}));
    PutU32At(multiple, 0, 9);  // at most eight securities
    EXPECT_FALSE(ParseHistoryRequest(Request(46, multiple)));

    // The start of intraday ticks is read from compact headers only.
    Message ticks = Request(7, Words({1765540800, 1765544400}), "IBM Stock");
    EXPECT_EQ(ParseTicksRequest(ticks)->start, 1765540800);
    ticks.compact = false;
    EXPECT_EQ(ParseTicksRequest(ticks)->start, 0);
    EXPECT_EQ(ParseTicksRequest(ticks)->end, 1765544400);
    EXPECT_FALSE(ParseTicksRequest(Request(7, Words({0, 0}))));  // no security

    std::vector<uint8_t> raw(36, 0);
    std::copy_n("IBM Stock", 9, raw.begin());
    // The name has a fixed 36-byte field rather than a terminated text. The fifth word behind it
    // is the event count, 2, followed by events 4 and 1.
    for (uint32_t word : {0u, 100u, 200u, 0u, 2u, 4u, 1u}) AppendWord(raw, word);
    const auto rawTicks = ParseRawTickRequest(Request(75, raw));
    ASSERT_TRUE(rawTicks);
    EXPECT_EQ(rawTicks->security, "IBM Stock");
    EXPECT_EQ(rawTicks->events, (std::vector<int32_t>{4, 1}));
    // Offset 36 + 16 is that fifth word; 17 events are now claimed where two follow.
    PutU32At(raw, 36 + 16, 17);
    EXPECT_FALSE(ParseRawTickRequest(Request(75, raw)));
}

TEST(RequestParsers, ReferenceDataLookUpsAndEntitlements) {
    // Key type, two counted fields, then one override: id 42, with its text appended last.
    std::vector<uint8_t> data = Words({730, 2, 2000, 6996, 1, 42});
    AppendText(data, "PX_OVERRIDE");
    const auto parsed = ParseDataRequest(Request(3, data, "USD Currency"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->fieldIds, (std::vector<int32_t>{2000, 6996}));
    EXPECT_EQ(parsed->overrideTexts, std::vector<std::string>{"PX_OVERRIDE"});
    EXPECT_FALSE(ParseDataRequest(Request(3, data)));  // no security
    // A security alone is not enough: a field count of 0 is refused too.
    EXPECT_FALSE(ParseDataRequest(Request(3, Words({730, 0, 0}), "IBM Stock")));

    std::vector<uint8_t> several = Words({2});
    AppendText(several, "IBM Stock");
    AppendText(several, "SPX Index");
    for (uint32_t word : {730u, 730u, 1u, 2000u, 0u}) AppendWord(several, word);
    const auto both = ParseSeveralDataRequest(Request(37, several));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->securities.size(), 2u);
    // Eleven securities are announced, two texts are present.
    PutU32At(several, 0, 11);
    EXPECT_FALSE(ParseSeveralDataRequest(Request(37, several)));

    std::vector<uint8_t> lookup;
    AppendText(lookup, "IBM");
    AppendText(lookup, "machines");
    AppendText(lookup, "Stock");
    const auto found = ParseLookupRequest(Request(13, lookup));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "machines");
    std::vector<uint8_t> tooLong(12, 'A');
    tooLong.push_back(0);
    EXPECT_FALSE(ParseLookupRequest(Request(13, tooLong)));  // a ticker of 12 characters

    // Six words in, six values out: the trailer's two words are not counted as values.
    EXPECT_EQ(ParseValuesRequest(Request(67, Words({1, 2, 3, 4, 5, 0})))->size(), 6u);
    EXPECT_FALSE(ParseValuesRequest(Request(74, Words({1, 2, 3, 4, 5}))));
    std::vector<uint8_t> entitlements = Words({7, 8, 1, 9});
    AppendText(entitlements, "IBM Stock");
    const auto forUser = ParseSecurityEntitlementsRequest(Request(80, entitlements));
    ASSERT_TRUE(forUser);
    EXPECT_EQ(forUser->second, 8);
    // The same body passes under code 80 and fails under 72, so the parser goes by the code as
    // well as the body.
    EXPECT_FALSE(ParseSecurityEntitlementsRequest(Request(72, entitlements)));
    // Two pairs follow the count, and the result keeps the first word of each, 1 and 2. A count of
    // 3 with one pair behind it fails.
    EXPECT_EQ(ParseFeatureRequest(Request(22, Words({2, 1, 0, 2, 0}))),
              (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(ParseFeatureRequest(Request(22, Words({3, 1, 0}))));
}

TEST(RequestParsers, ParameterSettings) {
    // Built without Request, which would set the request type and append a trailer.
    Message message;
    message.header.type = 993;
    message.body = Words({1, 50});
    const auto setting = ParseParameterSetting(message);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->name, 1);
    EXPECT_EQ(setting->values, std::vector<int32_t>{50});
    message.body.clear();
    EXPECT_FALSE(ParseParameterSetting(message));
}

}  // namespace
}  // namespace kqocomm
