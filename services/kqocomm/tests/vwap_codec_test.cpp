/*
 * Checks the codec of the second message format without a service, from the BER reader up to whole
 * frames. Encoders are compared with literal octets, and parsers are given well-formed input,
 * input with one thing wrong and random input. Requests are read into topics or handles, outcomes
 * and records are written into payloads, and frames wrap the payloads with a type, a request id
 * and optional segments. A parser answers bad input with an empty result or false, which is what
 * the tests for refusals look for.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "services/kqocomm/codec/ber_reader.h"
#include "services/kqocomm/codec/new_format_frame.h"
#include "services/kqocomm/codec/subscription_data.h"
#include "services/kqocomm/codec/vwap_messages.h"
#include "services/kqocomm/tests/hex_bytes.h"

namespace kqocomm {
namespace {

using test::Hex;

// Lets a message be written as literal octets with the variable parts, such as a topic and its
// length, set between them.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<uint8_t> Text(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The library's subscribe request for the example topic, as its encoder writes it.
std::vector<uint8_t> ExampleRequest(const std::string& topic) {
    // The topic's length is written as a single octet, which is right for topics of up to 127
    // characters; from 0x80 on, BER reads that octet as a length of another form.
    return Cat({Hex("30 80 A0 80 00 00 81 01 00 82 01 01 A3 80 0C"),
                {static_cast<uint8_t>(topic.size())},
                Text(topic),
                Hex("00 00 00 00")});
}

// A started subscription: result 0, uts "U", stream id 7, handle 2^32 + 2. The resultCode is
// its member tag around its members (A1 80 ... 00 00), the form both sides of the protocol
// keep; the library's tests decode these very octets.
TEST(VwapCodec, ResponsesInTheRecordsForm) {
    // The handle needs more than 32 bits on purpose: 2^32 + 2 is written in five octets, 01 00 00
    // 00 02, and would come out as 2 if it were cut to a word.
    const SubscriptionOutcome started{"U", {}, 7, (int64_t{1} << 32) + 2};
    EXPECT_EQ(SubscriptionResponsePayload(std::span(&started, 1)),
              Hex("30 80 A0 80 30 80 80 01 55 A1 80 80 01 00 00 00 82 01 07 83 05 01 00 00 00 02 "
                  "00 00 00 00 00 00"));
    // A refusal has its code and text inside the result, and stream 0 and handle -1 are still
    // written. Integers take as few octets as they can, so -1 is the single octet FF.
    const SubscriptionOutcome refused{"T", {kVwapUnknownSecurity, "no"}, 0, -1};
    EXPECT_EQ(SubscriptionResponsePayload(std::span(&refused, 1)),
              Hex("30 80 A0 80 30 80 80 01 54 A1 80 80 01 02 81 02 6E 6F 00 00 82 01 00 83 01 FF "
                  "00 00 00 00 00 00"));
    const DesubscriptionOutcome stopped{{}, 300};
    EXPECT_EQ(DesubscriptionResponsePayload(std::span(&stopped, 1)),
              Hex("30 80 A0 80 30 80 A0 80 80 01 00 00 00 81 02 01 2C 00 00 00 00 00 00"));
    // With no outcomes the outer sequence and its list are still written, opened and closed around
    // nothing.
    EXPECT_EQ(SubscriptionResponsePayload({}), Hex("30 80 A0 80 00 00 00 00"));
}

TEST(VwapCodec, RequestsAsTheLibraryWritesThem) {
    const std::string topic = "\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET?";
    EXPECT_EQ(ParseSubscriptionTopics(ExampleRequest(topic)), std::vector<std::string>{topic});
    // Definite lengths read the same.
    EXPECT_EQ(ParseSubscriptionTopics(Hex("30 0B A0 00 81 01 00 A3 04 0C 02 41 42")),
              std::vector<std::string>{"AB"});
    // Integers are signed, high octet first. 128 needs the leading zero in 00 80, since 80 alone
    // would read as -128, just as FF reads as -1.
    EXPECT_EQ(ParseDesubscriptionHandles(
                  Hex("30 80 A0 80 02 05 01 00 00 00 02 02 02 01 00 02 01 FF 02 02 00 80 00 00 "
                      "00 00")),
              (std::vector<int64_t>{(int64_t{1} << 32) + 2, 256, -1, 128}));
    // Among these are a wrong outer tag, a request without the topic list, and a list holding an
    // integer instead of a string. In the sixth, the string's length of 5 swallows the end marks
    // of both levels; in the last, the outer end mark is absent.
    for (const char* bad : {"", "31 80 00 00", "30 80 00 00", "30 80 A3 80 02 01 00 00 00 00 00",
                            "30 80 02 01 00 A3 80 00 00 00 00", "30 80 A3 80 0C 05 41 00 00 00 00",
                            "30 80 A3 03 0C 01 41"}) {
        EXPECT_FALSE(ParseSubscriptionTopics(Hex(bad))) << bad;
    }
    // An integer without octets, one of nine octets, which an int64_t can't hold, and a string
    // where an integer belongs.
    for (const char* bad : {"30 80 A0 80 02 00 00 00 00 00",
                            "30 80 A0 80 02 09 01 02 03 04 05 06 07 "
                            "08 09 00 00 00 00",
                            "30 80 A0 80 0C 01 41 00 00 00 00"}) {
        EXPECT_FALSE(ParseDesubscriptionHandles(Hex(bad))) << bad;
    }
}

// Both limits protect the reader from input that is small to send but costly to read: nesting, and
// the number of elements.
TEST(VwapCodec, TheReaderKeepsItsLimits) {
    BerElement element;
    size_t used = 0;
    std::vector<uint8_t> deep;
    // 33 levels are refused. Taking one opening and one end mark off leaves 32, which read, so the
    // limit lies exactly between them.
    for (int i = 0; i < 33; ++i) deep.insert(deep.end(), {0x30, 0x80});
    for (int i = 0; i < 33; ++i) deep.insert(deep.end(), {0x00, 0x00});
    EXPECT_FALSE(ReadBerElement(deep, &element, &used));
    deep.erase(deep.begin(), deep.begin() + 2);
    deep.resize(deep.size() - 2);
    EXPECT_TRUE(ReadBerElement(deep, &element, &used));
    EXPECT_EQ(used, deep.size());
    std::vector<uint8_t> wide = {0x30, 0x80};
    // Each inner element is two octets with no content, so the size of the input is not what gets
    // this refused.
    for (int i = 0; i < 4096; ++i) wide.insert(wide.end(), {0x05, 0x00});
    wide.insert(wide.end(), {0x00, 0x00});
    EXPECT_FALSE(ReadBerElement(wide, &element, &used));
    // In order: an indefinite length on a primitive element, contents shorter than their length, a
    // length of five octets, a tag number of five octets, an absent end mark, and a tag without a
    // length.
    for (const char* bad : {"04 80 00 00", "04 05 01", "04 85 00 00 00 00 01 00",
                            "1F 81 82 83 84 05 00", "30 80 04 01 00", "30"}) {
        EXPECT_FALSE(ReadBerElement(Hex(bad), &element, &used)) << bad;
    }
    // Contents are read where they lie: the bytes outlive the element.
    const std::vector<uint8_t> longTag = Hex("9F 81 48 01 07 FF");
    ASSERT_TRUE(ReadBerElement(longTag, &element, &used));
    EXPECT_EQ(used, 5u);
    // The low five bits of 9F are all set, so the tag number follows in groups of seven bits: 81
    // 48 is 1 * 128 + 72 = 200. The FF at the end belongs to no element and stays unread, which is
    // why 5 octets are used and not 6.
    EXPECT_EQ(element.tag, 200u);
    EXPECT_EQ(element.Integer(), 7);
}

TEST(VwapCodec, Frames) {
    // The type is 0x04B9 = 1209 and the length 0x1C = 28. The head is 6 words, 24 octets, so the
    // payload starts there, and one zero fills its three octets up to a whole word.
    EXPECT_EQ(
        EncodeNewFormatFrame(kTypeSubscriptionResponse, 0x01020304, kPayloadBer, Hex("AA BB BB")),
        Hex("01 00 04 B9 00 00 00 1C 00 06 41 05 00 00 00 00 02 00 00 00 01 02 03 04 AA BB BB 00"));

    // As the library sends them: segments between the option word and the payload, blanks
    // after it.
    const std::vector<uint8_t> sent =
        Hex("01 00 04 B8 00 00 00 2C 00 0A 41 05 00 00 00 00 02 00 00 00 00 00 00 09 "
            "04 07 00 02 00 00 30 39 00 01 00 02 7F 00 00 01 30 80 00 20");
    // The head has 10 words: five of header, the option word and two segments of two words. The
    // payload therefore starts at octet 40 of 44, and its last octet, a blank, is filling and must
    // not show up in it.
    NewFormatFrame frame;
    ASSERT_TRUE(ParseNewFormatFrame(sent, &frame));
    EXPECT_EQ(frame.type, kTypeSubscribe);
    EXPECT_EQ(frame.RequestId(), 9u);
    EXPECT_EQ(frame.payloadFormat, kPayloadBer);
    ASSERT_EQ(frame.segments.size(), 2u);
    EXPECT_EQ(frame.segments[0].type, 1031);
    // A segment's size counts its own first word, so a size of 2 leaves one word of data: 00 00 30
    // 39 = 12345.
    EXPECT_EQ(frame.segments[0].words, std::vector<uint32_t>{12345});
    EXPECT_EQ(frame.segments[1].words, std::vector<uint32_t>{0x7F000001});
    EXPECT_EQ(frame.payload, Hex("30 80 00"));

    struct Case {
        const char* what;
        size_t octet;
        uint8_t value;
    };
    // Each case changes one octet of the good frame, so the refusal can be put down to that octet.
    // With 9 set to 5, for example, the five header words fit but the option word no longer does;
    // 27 and 35 are the low octets of the two segment sizes.
    for (const Case c :
         {Case{"no option word", 10, 0x40}, Case{"header words below 5", 11, 4},
          Case{"options past the word count", 9, 5}, Case{"header words past the word count", 9, 4},
          Case{"a length other than the frame's", 7, 0x28}, Case{"an empty segment", 27, 0},
          Case{"a segment past the words", 35, 3}}) {
        std::vector<uint8_t> broken = sent;
        broken[c.octet] = c.value;
        EXPECT_FALSE(ParseNewFormatFrame(broken, &frame)) << c.what;
    }
    // One octet short of the 44 that the frame states.
    EXPECT_FALSE(ParseNewFormatFrame(std::span(sent).first(43), &frame));
}

TEST(VwapCodec, SubscriptionData) {
    const VwapRecord records[] = {
        {(int64_t{1} << 32) + 2, 34260, 2, 108, 12.5, 300, 2},
        {5, 0, 1, 94, std::nullopt, 0, 0},
    };
    // A record's size counts words from its handle on: 0x0B = 11 for the first and 9 for the
    // second, whose price is absent. An absent price keeps its field, 0x5E = 94, but has the head
    // 3C 04 in place of 38 0C and no double behind it, which saves two words.
    EXPECT_EQ(SubscriptionDataPayload(7, records),
              Hex("00 00 00 07 00 00 00 02 "
                  "00 00 00 01 00 00 00 02 00 00 85 D4 00 0B 00 02 "
                  "38 0C 00 6C 40 29 00 00 00 00 00 00 "
                  "28 08 16 BF 00 00 01 2C 28 08 16 C0 00 00 00 02 "
                  "00 00 00 00 00 00 00 05 00 00 00 00 00 09 00 01 "
                  "3C 04 00 5E 28 08 16 BF 00 00 00 00 28 08 16 C0 00 00 00 00"));
}

// Random bytes, some behind a plausible frame head, through every reader of the second
// format: each reads or refuses, never past its input.
TEST(VwapCodec, RandomInputIsReadOrRefused) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(1208);
    const std::vector<uint8_t> seeds[] = {ExampleRequest("\\KQO\\API.VWAP\\A B\\VWAP_TYPE=MARKET?"),
                                          Hex("30 80 A0 80 02 01 05 02 01 06 00 00 00 00")};
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % 2];
        // One round in three uses nothing but noise, which may be empty. The others change up to
        // four octets of a good request, which gets further into the parsers before something
        // fails.
        if (round % 3 == 0) {
            bytes.resize(random() % 80);
            for (uint8_t& octet : bytes) octet = static_cast<uint8_t>(random());
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        // The results are dropped because reading and refusing are both allowed; what counts is
        // that the calls come back.
        ParseSubscriptionTopics(bytes);
        ParseDesubscriptionHandles(bytes);
        std::vector<uint8_t> framed = EncodeNewFormatFrame(kTypeSubscribe, 1, kPayloadBer, bytes);
        // Octets 8 to 19 hold the word counts and options but not the total length, so the damage
        // reaches the checks behind the length check.
        if (round % 2 == 0) framed[8 + random() % 12] = static_cast<uint8_t>(random());
        NewFormatFrame frame;
        if (ParseNewFormatFrame(framed, &frame)) {
            ASSERT_LE(frame.payload.size(), framed.size());
        }
    }
}

}  // namespace
}  // namespace kqocomm
