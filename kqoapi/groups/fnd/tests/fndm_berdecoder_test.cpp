/*
 * Tests the decoder on hand-written octets and on the encoder's output. Most tests go through
 * decodeHex, which gathers the status, the octets taken and the final depth next to the record, so
 * that failures can be checked for more than their status. The cases cover round trips, definite
 * and indefinite lengths, skipping of unknown members, the nesting limit, enumeration ranges and
 * the form required of a member. The depth checks matter because a decoder may be used again after
 * a failure, which the last test does.
 */
#include "kqoapi/groups/fnd/fndm_berdecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_encoded_hex.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"
#include "kqoapi/groups/fnd/tests/ber_test_records.h"
#include "kqoapi/vwap/vwap_records.h"

namespace OstraneLP {
namespace {

// An element of definite length around the contents, both in hex.
std::string tlv(const std::string& identifier, const std::string& contents) {
    // Room for two or three hex digits and the terminator.
    char length[4];
    // The size is written as a single length octet, so the contents may have at most 127 octets;
    // from 80 hex on, the octet would no longer be a short-form length. With "80" and "55" the
    // result is "80 01 55".
    std::snprintf(length, sizeof length, "%02X", static_cast<unsigned>(octetsOf(contents).size()));
    return identifier + " " + length + (contents.empty() ? "" : " " + contents);
}

template <class Record>
struct Decoded {
    int status = 0;
    int position = 0;  // octets taken from the input
    int depthAfter = 0;
    Record record;
};

// The decoder gets a pointer to the options. A default argument lives until the end of the
// caller's full expression, so it outlasts the decoder.
template <class Record>
Decoded<Record> decodeHex(const std::string& hex,
                          const fndm_BerDecoderOptions& options = fndm_BerDecoderOptions()) {
    BerInput input = BerInput::fromHex(hex);
    fndm_BerDecoder decoder(&options);
    Decoded<Record> decoded;
    decoded.status = decoder.decode(input.stream(), &decoded.record);
    decoded.position = input.position();
    decoded.depthAfter = decoder.currentDepth();
    return decoded;
}

// Equality alone would miss closing octets left in the stream, so the position must also equal the
// full size of the encoding.
template <class Record>
void expectRoundTrip(const Record& record) {
    const std::string hex = bertest::encodedHex(record);
    const Decoded<Record> decoded = decodeHex<Record>(hex);
    EXPECT_EQ(0, decoded.status) << hex;
    EXPECT_TRUE(decoded.record == record) << hex;
    EXPECT_EQ(static_cast<int>(octetsOf(hex).size()), decoded.position);
}

// The numbers test wide integers: -(2^40) needs six octets and the handle is the largest 64-bit
// value. The source id is left unset, so records built here also cover an absent optional. The
// result must lie between 0 and 13 for the record to decode.
vwap::SubscriptionResult sampleResult(int result) {
    vwap::SubscriptionResult value;
    value.uts = "uts";
    value.resultCode.result = static_cast<vwap::Result>(result);
    value.resultCode.resultText = "Descriptive";
    value.subscriptionStreamId = -(std::int64_t{1} << 40);
    value.subscriptionHandle = 0x7FFFFFFFFFFFFFFF;
    return value;
}

TEST(FndmBerDecoder, RecordsRoundTrip) {
    vwap::SubscriptionRequest request;
    // The empty second string must come back as an entry of its own, not vanish from the list.
    request.availableDataDictionaryList = {"1.0", ""};
    request.downloadDataDictionary = true;
    request.resolveRequired = true;
    request.topicStringList = {"\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET?"};
    expectRoundTrip(request);
    expectRoundTrip(vwap::DesubscriptionRequest{{0, -1, std::int64_t{1} << 62}});
    expectRoundTrip(vwap::SubscriptionResponse{{sampleResult(0), sampleResult(13)}});
    vwap::DesubscriptionResponse stopped;
    stopped.desubscriptionResult.resize(1);
    // Present but empty, which has to stay distinct from absent after the round trip.
    stopped.desubscriptionResult[0].resultCode.sourceId = "";
    stopped.desubscriptionResult[0].subscriptionHandle = 42;
    expectRoundTrip(stopped);

    bertest::Mixed mixed;
    mixed.note = "n";
    mixed.nillableNote = "";
    // A zero octet inside the data shows that the length, not a terminator, ends the array.
    mixed.octets = {'\0', '\xFF', 'a'};
    mixed.decimalOctets = {'\x80', '\x7F'};
    mixed.inner = bertest::Inner{std::nullopt, {"", "x"}};
    mixed.flag = true;
    expectRoundTrip(mixed);
    expectRoundTrip(bertest::Mixed{});
}

TEST(FndmBerDecoder, DefiniteLengthsAsPeersWriteThem) {
    // A started subscription refused with result 5, lengths definite.
    const std::string code = tlv("A1", tlv("80", "05") + " " + tlv("81", "45 72"));
    // Built from the inside out: the code is A1 07 with seven octets of contents, the result 30 12
    // with eighteen, the array A0 14 and the response 30 16.
    const std::string result =
        tlv("30", tlv("80", "55") + " " + code + " " + tlv("82", "FF") + " " + tlv("83", "FF"));
    const auto decoded = decodeHex<vwap::SubscriptionResponse>(tlv("30", tlv("A0", result)));
    ASSERT_EQ(0, decoded.status);
    ASSERT_EQ(1u, decoded.record.subscriptionResult.size());
    const vwap::SubscriptionResult& first = decoded.record.subscriptionResult[0];
    EXPECT_EQ("U", first.uts);
    EXPECT_EQ(5, static_cast<int>(first.resultCode.result));
    EXPECT_EQ("Er", first.resultCode.resultText);
    EXPECT_FALSE(first.resultCode.sourceId.has_value());
    // The single octet FF is sign-extended, giving -1 and not 255.
    EXPECT_EQ(-1, first.subscriptionStreamId);
    EXPECT_EQ(-1, first.subscriptionHandle);
}

TEST(FndmBerDecoder, UnknownMembersAreSkippedOnlyWhenAllowed) {
    struct Case {
        const char* unknown;
        bool skippable;
    };
    const Case cases[] = {
        {"85 02 12 34", true},                                      // definite, primitive
        {"A5 04 80 02 00 00", true},                                // definite, constructed
        {"A5 80 80 01 01 00 00", true},                             // indefinite
        {"A5 80 A6 80 0C 01 41 00 00 A7 03 02 01 05 00 00", true},  // nested indefinite
        {"9F 64 00", true},                                         // long tag, empty
        {"30 80 00 00", false},                                     // not context-specific
        {"85 80 00 00", false},                                     // indefinite but primitive
        {"A5 80 80 01 01", false},                                  // never closed
        {"85 7F 00", false},                                        // definite, octets missing
    };
    for (const Case& c : cases) {
        // The unknown member sits between uts and the handle. Reading 9 for the handle proves that
        // the skip ended exactly at the next member, neither short of it nor past it.
        const std::string hex = "30 80 80 01 55 " + std::string(c.unknown) + " 83 01 09 00 00";
        const auto skipped = decodeHex<vwap::SubscriptionResult>(hex);
        EXPECT_EQ(c.skippable ? 0 : -1, skipped.status) << hex;
        EXPECT_EQ(0, skipped.depthAfter);
        // The record is compared only after success; a failed decode may leave it partly filled.
        if (c.skippable) {
            EXPECT_EQ("U", skipped.record.uts);
            EXPECT_EQ(9, skipped.record.subscriptionHandle) << hex;
        }
        // With skipping turned off, even the well-formed unknown members must fail.
        const auto strict =
            decodeHex<vwap::SubscriptionResult>(hex, fndm_BerDecoderOptions(32, false));
        EXPECT_EQ(-1, strict.status) << hex;
        EXPECT_EQ(0, strict.depthAfter);
    }
    // Inside a definite-length record, too.
    const std::string definite = tlv("30", "85 80 00 00 " + tlv("80", "55"));
    EXPECT_EQ(-1, decodeHex<vwap::SubscriptionResult>(definite).status);
    EXPECT_EQ(
        0, decodeHex<vwap::SubscriptionResult>(tlv("30", "A5 80 00 00 " + tlv("80", "55"))).status);
}

TEST(FndmBerDecoder, SkipFieldNeedsEveryOctetOfADefiniteLength) {
    const fndm_BerDecoderOptions options;
    fndm_BerDecoder decoder(&options);
    // The lengths claim 5 octets with two present, 144 in long form with one present, and
    // 2147483647 with one present. The skip has to fail, and its count must still agree with what
    // was taken from the stream.
    for (const char* hex : {"05 41 42", "81 90 41", "84 7F FF FF FF 00"}) {
        BerInput input = BerInput::fromHex(hex);
        int consumed = 0;
        EXPECT_EQ(-1, decoder.skipField(input.stream(), &consumed, 0)) << hex;
        EXPECT_EQ(input.position(), consumed) << hex;
    }
    // skipField starts at the length, with the identifier already read. Length 2 takes the length
    // octet and two more, which leaves 43 unread.
    BerInput whole = BerInput::fromHex("02 41 42 43");
    int consumed = 0;
    EXPECT_EQ(0, decoder.skipField(whole.stream(), &consumed, 0));
    EXPECT_EQ(3, consumed);
    EXPECT_EQ(3, whole.position());
}

// Builds a line of nested trees, one child each; the innermost has no children, so chain(16) holds
// sixteen records.
bertest::Tree chain(int records) {
    bertest::Tree tree;
    if (records > 1) tree.children.push_back(chain(records - 1));
    return tree;
}

TEST(FndmBerDecoder, NestingStopsAtMaxDepth) {
    const fndm_BerDecoderOptions one(1, true);
    // An empty response uses one level. With a result in it, the array needs a second level and
    // the same limit refuses it.
    EXPECT_EQ(0, decodeHex<vwap::SubscriptionResponse>("30 80 00 00", one).status);
    const auto nested = decodeHex<vwap::SubscriptionResponse>(
        bertest::encodedHex(vwap::SubscriptionResponse{{sampleResult(0)}}), one);
    EXPECT_EQ(-1, nested.status);
    EXPECT_EQ(0, nested.depthAfter);
    // Sixteen records, each with its array of children: 32 levels.
    const std::string deep = bertest::encodedHex(chain(16));
    // The two limits sit on either side of the boundary: 32 levels fit exactly and 31 are one too
    // few.
    EXPECT_EQ(0, decodeHex<bertest::Tree>(deep, fndm_BerDecoderOptions(32, true)).status);
    const auto tooDeep = decodeHex<bertest::Tree>(deep, fndm_BerDecoderOptions(31, true));
    EXPECT_EQ(-1, tooDeep.status);
    EXPECT_EQ(0, tooDeep.depthAfter);
    // Skipped members count as well: an element is stepped into while the
    // depth around it is within the limit.
    const auto unknownNested = [](int levels) {
        std::string hex = "30 80";
        // The record itself is level 1, so the element numbered n has depth n around it. Under the
        // default limit of 32 the 32nd is still entered and the 33rd is not.
        for (int i = 0; i < levels; ++i) hex += " A5 80";
        // One pair of closing octets more than there are elements, because the outer record needs
        // its own.
        for (int i = 0; i <= levels; ++i) hex += " 00 00";
        return hex;
    };
    EXPECT_EQ(0, decodeHex<vwap::SubscriptionResult>(unknownNested(32)).status);
    EXPECT_EQ(-1, decodeHex<vwap::SubscriptionResult>(unknownNested(33)).status);
}

TEST(FndmBerDecoder, DefiniteLengthsBindTheirMembers) {
    struct Case {
        std::string hex;
        int maxPosition;  // nothing past the element's end may be read
    };
    // Where the input runs on past the record, the limit is the two header octets plus the
    // declared length: 30 04 gives 6 and 30 0A gives 12.
    const Case cases[] = {
        // A string longer than its record, though the input has the octets.
        {"30 04 80 05 41 42 43 44 45 83 01 09", 6},
        // An indefinite member running past a definite record.
        {"30 03 A1 80 80 01 00 00 00 00 00", 5},
        // An array longer than its record.
        {"30 04 A0 06 30 80 00 00 00 00", 6},
        // Members ending short of the declared length: input ends, or what
        // follows is no member.
        {"30 05 80 01 55", 5},
        {"30 05 80 01 55 00 00", 7},
        // Under-consumed wrapper of a nillable string: a second element.
        {"30 08 A0 06 80 01 6E 80 01 6F", 10},
        // An element whose length passes the array holding it.
        {"30 0A A0 08 30 06 80 08 41 42 43 44 00 00", 12},
    };
    for (const Case& c : cases) {
        BerInput input = BerInput::fromHex(c.hex);
        const fndm_BerDecoderOptions options;
        fndm_BerDecoder decoder(&options);
        int status = 0;
        // The prefix picks the record type in which the member has the meaning the case needs: A0
        // is a wrapped string in Mixed but an array in the response. Since 30 04 opens two cases,
        // the third octet tells them apart. A new case must fit one of these prefixes or it is
        // decoded as a SubscriptionResult.
        if (c.hex.starts_with("30 08")) {
            bertest::Mixed mixed;
            status = decoder.decode(input.stream(), &mixed);
        } else if (c.hex.starts_with("30 0A") || c.hex.starts_with("30 04 A0")) {
            vwap::SubscriptionResponse response;
            status = decoder.decode(input.stream(), &response);
        } else {
            vwap::SubscriptionResult result;
            status = decoder.decode(input.stream(), &result);
        }
        EXPECT_EQ(-1, status) << c.hex;
        // A status of -1 is not enough, since a decoder could read beyond the element first and
        // fail afterwards.
        EXPECT_LE(input.position(), c.maxPosition) << c.hex;
        EXPECT_EQ(0, decoder.currentDepth());
    }
}

TEST(FndmBerDecoder, EnumerationsTakeOnlyTheirValues) {
    struct Case {
        const char* contents;
        int status;
    };
    // Values 0 to 13 pass. 00 0D is 13 with a spare leading zero and is accepted, while FF is -1
    // and fails. The empty contents fail too, and so do five octets, although their value would be
    // 1.
    const Case cases[] = {
        {"01 00", 0}, {"01 0D", 0},    {"01 0E", -1},          {"01 FF", -1},
        {"00", -1},   {"02 00 0D", 0}, {"04 7F FF FF FF", -1}, {"05 00 00 00 00 01", -1}};
    for (const Case& c : cases) {
        const std::string hex = "30 80 80 " + std::string(c.contents) + " 00 00";
        const auto decoded = decodeHex<vwap::ResultCode>(hex);
        EXPECT_EQ(c.status, decoded.status) << hex;
    }
}

TEST(FndmBerDecoder, FormsThatDoNotMatchTheMemberFail) {
    const char* cases[] = {
        "31 80 00 00",                          // SET, not SEQUENCE
        "10 00",                                // primitive SEQUENCE
        "70 80 00 00",                          // application class
        "30 80 A0 80 00 00",                    // outer never closed
        "30 80 A3 01 00 00 00",                 // primitive where an array belongs
        "30 80 A1 03 01 01 01 00 00",           // boolean member constructed
        "30 80 A0 80 02 01 01 00 00 00 00",     // INTEGER among strings
        "30 80 A0 80 2C 80 00 00 00 00 00 00",  // constructed string element
    };
    for (const char* hex : cases) {
        EXPECT_EQ(-1, decodeHex<vwap::SubscriptionRequest>(hex).status) << hex;
    }
    // 22 is the INTEGER identifier with the constructed bit set, the counterpart of the
    // constructed string above for an array of integers.
    EXPECT_EQ(-1,
              decodeHex<vwap::DesubscriptionRequest>("30 80 A0 80 22 80 00 00 00 00 00 00").status);
}

TEST(FndmBerDecoder, OctetArraysTakeTheFormOfTheirMode) {
    struct Case {
        const char* member;
        int status;
    };
    const Case cases[] = {
        {"82 02 01 FF", 0},                    // BASE64: primitive
        {"A2 80 04 01 01 00 00", -1},          // ... never constructed
        {"A3 80 02 01 07 02 01 80 00 00", 0},  // DEC: one INTEGER octet an entry
        {"A3 06 02 01 07 02 01 80", 0},
        {"83 02 07 80", -1},              // ... never primitive
        {"A3 80 02 02 00 80 00 00", -1},  // entries of one octet only
        {"A3 80 0C 01 41 00 00", -1},     // INTEGER entries only
        {"A3 80 22 03 02 01 01 00 00", -1},
    };
    for (const Case& c : cases) {
        const std::string hex = "30 80 " + std::string(c.member) + " 00 00";
        EXPECT_EQ(c.status, decodeHex<bertest::Mixed>(hex).status) << hex;
    }
    // The statuses above do not show the values. Here 80 would be -128 as an INTEGER and must
    // arrive as the octet 80.
    const auto decoded = decodeHex<bertest::Mixed>("30 80 A3 06 02 01 07 02 01 80 00 00");
    EXPECT_EQ((std::vector<char>{'\x07', '\x80'}), decoded.record.decimalOctets);

    // The primitive reader is only for the modes whose form it is.
    const fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
    // Length 1 followed by 41 is a complete primitive, so the DEC mode is the reason for the
    // throw, not the input.
    BerInput input = BerInput::fromHex("01 41");
    std::vector<char> octets;
    int consumed = 0;
    EXPECT_THROW(fndm_BerDecoderUtil::getPrimitiveOctetArray(input.stream(), &octets,
                                                             fndat_FormattingMode::DEC, &consumed),
                 fnds_LogicError);
}

TEST(FndmBerDecoder, AFailureKeepsWhatArraysGotAndRestoresTheDepth) {
    // Two results with codes 0 and 1, so the failure comes after one complete entry.
    std::string hex =
        bertest::encodedHex(vwap::SubscriptionResponse{{sampleResult(0), sampleResult(1)}});
    // The second result's result code becomes 14.
    const std::size_t last = hex.rfind("80 01 01");
    ASSERT_NE(std::string::npos, last);
    // Eight characters are three octets with two spaces. The replacement is equally long, so the
    // rest of the encoding stays well formed and the value 14 is the sole cause of failure.
    hex.replace(last, 8, "80 01 0E");
    BerInput input = BerInput::fromHex(hex);
    fndm_BerDecoder decoder;
    vwap::SubscriptionResponse response;
    EXPECT_EQ(-1, decoder.decode(input.stream(), &response));
    // The second entry counts although its decoding failed: an entry joins the array before its
    // members are known to be good.
    EXPECT_EQ(2u, response.subscriptionResult.size());
    EXPECT_EQ(0, decoder.currentDepth());
    BerInput again =
        BerInput::fromHex(bertest::encodedHex(vwap::SubscriptionResponse{{sampleResult(2)}}));
    // The same decoder and response are used again, which works only if the failure left no depth
    // behind.
    EXPECT_EQ(0, decoder.decode(again.stream(), &response));
}

}  // namespace
}  // namespace OstraneLP
