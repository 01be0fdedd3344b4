/*
 * Builds and reads NewFormatMessage header areas and compares them octet by octet with the wire
 * form that the helpers in new_format_bytes.h write. The building tests change payload length,
 * option words and segments, and expect the word count, total length and padding in the header to
 * keep agreeing with the area. The reading tests pass octets through a memory stream buffer and
 * expect 1 for a well-formed message, 0 for a damaged or cut one. A counting allocator shows when
 * the area leaves its inline space and whether its buffer comes back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/newformat/new_format_message.h"
#include "kqoapi/tests/new_format_bytes.h"

namespace kqoapi::testing {
namespace {

Bytes AreaOf(const NewFormatMessage& message) {
    return Bytes(message.headerArea(), message.headerArea() + message.headerAreaLength());
}

// Reads the octets as a message; 1 or 0.
int ReadFrom(NewFormatMessage& message, const Bytes& octets) {
    OstraneLP::fndsb_FixedMemInStreamBuf input(reinterpret_cast<const char*>(octets.data()),
                                               static_cast<int>(octets.size()));
    return message.read(&input);
}

// Counts what it hands out and takes back, so a test sees the external area come and go.
class CountingAllocator : public OstraneLP::fndma_Allocator {
public:
    void* allocate(int size) override {
        sizes.insert(size);
        ++live;
        return ::operator new(static_cast<std::size_t>(size));
    }
    void deallocate(void* address) override {
        --live;
        ::operator delete(address);
    }
    // Sizes are added and never taken out, and a multiset keeps repeats, so a second request for
    // the same size would still show.
    std::multiset<int> sizes;
    int live = 0;
};

TEST(NewFormatMessage, AFreshMessageIsTwentyFourOctets) {
    NewFormatMessage message(1, 0, 1208, 0);
    // Five header words and one option word make 24 octets. 04 B8 is type 1208, 00 06 the word
    // count, 01 the padding bits (0) with the option count (1), and 05 the header words.
    EXPECT_EQ(AreaOf(message), Hex("01 00 04 B8 00 00 00 18 00 06 01 05 00 00 00 00 00 00 00 00 "
                                   "00 00 00 00"));
    EXPECT_EQ(message.wordCount(), 6);
    EXPECT_EQ(message.totalLength(), 24);
    EXPECT_EQ(message.padding(), 0);
    EXPECT_EQ(message.numSegments(), 0);
    EXPECT_EQ(message.payloadFormat(), 0);
    EXPECT_EQ(message.payloadLength(), 0);

    NewFormatMessage reader;
    EXPECT_EQ(reader.messageType(), 0);
    EXPECT_EQ(reader.totalLength(), 24);
}

TEST(NewFormatMessage, PayloadLengthPadsToAWholeWord) {
    struct Case {
        int payload;
        int padding;
    };
    // A payload of 5 takes 3 octets of padding, so the total is 24 + 5 + 3 = 32, and
    // payloadLength() must get back to 5 by leaving the padding out.
    for (const Case c : {Case{0, 0}, Case{5, 3}, Case{6, 2}, Case{7, 1}, Case{8, 0}}) {
        NewFormatMessage message(1, 0, 1208, 0);
        ASSERT_EQ(message.setPayloadLength(c.payload), 0);
        EXPECT_EQ(message.padding(), c.padding) << c.payload;
        EXPECT_EQ(message.totalLength(), 24 + c.payload + c.padding) << c.payload;
        EXPECT_EQ(message.payloadLength(), c.payload);
        EXPECT_EQ(message.optionCount(), 1);  // the padding bits leave the option count alone
    }
    NewFormatMessage message(1, 0, 1208, 0);
    EXPECT_EQ(message.setPayloadLength(-1), -1);
    EXPECT_EQ(message.totalLength(), 24);
}

TEST(NewFormatMessage, SegmentsAndOptionWordsKeepTheCountsInStep) {
    NewFormatMessage message(1, 0, 1210, 0);
    const std::uint32_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA0B0C0D0};
    ASSERT_EQ(message.appendSegment(1029, data, 10), 0);
    EXPECT_EQ(message.wordCount(), 17);
    EXPECT_EQ(message.totalLength(), 68);
    EXPECT_EQ(message.numSegments(), 1);
    ASSERT_EQ(message.setPayloadLength(5), 0);

    // Three option words push the segment along; the padding bits stay.
    const std::uint32_t options[3] = {77, 0x01020304, 9};
    // The segment moves from octet 24 to octet 32, and the total becomes 19 * 4 + 8 = 84.
    ASSERT_EQ(message.setOptionWords(options, 3), 0);
    EXPECT_EQ(message.optionCount(), 3);
    EXPECT_EQ(message.padding(), 3);
    EXPECT_EQ(message.wordCount(), 19);
    EXPECT_EQ(message.totalLength(), 19 * 4 + 8);
    // 54 is the total of 84, 00 13 the 19 words, and C3 is 3 << 6 | 3: padding in the top two
    // bits, option count in the six below.
    Bytes expected = Hex("01 00 04 BA 00 00 00 54 00 13 C3 05 00 00 00 00 00 00 00 00");
    Net(expected, {77, 0x01020304, 9});
    const Bytes segment = Segment(1029, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA0B0C0D0});
    expected.insert(expected.end(), segment.begin(), segment.end());
    EXPECT_EQ(AreaOf(message), expected);

    // One word again, and then replaced in place.
    const std::uint32_t one = 5;
    ASSERT_EQ(message.setOptionWords(&one, 1), 0);
    const std::uint32_t other = 6;
    ASSERT_EQ(message.setOptionWords(&other, 1), 0);
    EXPECT_EQ(message.optionWord(0), 6u);
    EXPECT_EQ(message.wordCount(), 17);
    EXPECT_EQ(message.totalLength(), 17 * 4 + 8);
    EXPECT_EQ(Bytes(message.headerArea() + 24, message.headerArea() + 68), segment);

    // A count of 0 is accepted, yet one option word stays, since a header without one fails the
    // read.
    EXPECT_EQ(message.setOptionWords(options, 0), 0);
    EXPECT_EQ(message.optionCount(), 1);
    // The option count has six bits, so 63 is its highest value and 64 would run into the padding
    // bits.
    const std::uint32_t many[64] = {};
    EXPECT_EQ(message.setOptionWords(many, 64), -1);
    EXPECT_EQ(message.appendSegment(0x10000, data, 1), -1);
    EXPECT_EQ(message.appendSegment(1, data, -1), -1);
    EXPECT_EQ(message.wordCount(), 17);
}

TEST(NewFormatMessage, AGrownHeaderAreaMovesToAnExternalBuffer) {
    // Declared outside the inner block so that it outlives the message, whose destructor has to
    // return the buffer before `live` is checked.
    CountingAllocator allocator;
    {
        NewFormatMessage message(1, 0, 1208, 0, &allocator);
        std::vector<std::uint32_t> data(300);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint32_t>(i);
        ASSERT_EQ(message.appendSegment(7, data.data(), 200), 0);
        EXPECT_FALSE(message.isExternal());  // 24 + 804 octets still fit inline
        // 300 data words and their head add 1204 octets to the 828 in use, which makes 2032 and no
        // longer fits inline.
        ASSERT_EQ(message.appendSegment(8, data.data(), 300), 0);
        EXPECT_TRUE(message.isExternal());
        EXPECT_EQ(message.capacity(), 2048);
        EXPECT_EQ(message.headerAreaLength(), 24 + 804 + 1204);
        EXPECT_EQ(message.wordCount(), 6 + 201 + 301);
        EXPECT_EQ(allocator.sizes, std::multiset<int>{2048});
        // Read back from the external area: the second segment's head and its last word.
        const unsigned char* second = message.headerArea() + 24 + 804;
        EXPECT_EQ(ReadNetworkWord(second), 8 << 16 | 301);
        EXPECT_EQ(ReadNetworkWord(second + 1200), 299);
        // Growing the option words inside the external area.
        const std::uint32_t options[2] = {1, 2};
        // One more option word makes 2036 octets, still within the capacity of 2048, and moves
        // both segments up by 4.
        ASSERT_EQ(message.setOptionWords(options, 2), 0);
        EXPECT_EQ(ReadNetworkWord(message.headerArea() + 28 + 804), 8 << 16 | 301);
    }
    EXPECT_EQ(allocator.live, 0);
}

TEST(NewFormatMessage, ReadsWhatAPeerWrites) {
    Bytes segments = Segment(1, {10, 11, 12, 13});
    const Bytes second = Segment(1042, {1, 2});
    segments.insert(segments.end(), second.begin(), second.end());
    const Bytes wire = NewFormatWire(1213, {0x12345678}, 0, Bytes(6, 0xAB), segments);
    NewFormatMessage message;
    ASSERT_EQ(ReadFrom(message, wire), 1);
    EXPECT_EQ(message.messageType(), 1213);
    EXPECT_EQ(message.optionWord(0), 0x12345678u);
    EXPECT_EQ(message.numSegments(), 2);
    EXPECT_EQ(message.wordCount(), 6 + 5 + 3);
    EXPECT_EQ(message.padding(), 2);
    EXPECT_EQ(message.payloadLength(), 6);
    EXPECT_EQ(AreaOf(message), Bytes(wire.begin(), wire.begin() + 4 * 14));

    // Header extension words are read past.
    Bytes extended = NewFormatWire(1209, {9}, 2, {});
    // Two more header words must show in all three counts: header words 5 to 7, word count 6 to 8,
    // total length 24 to 32. The option word then moves from octet 20 to 28.
    extended[11] = 7;
    extended[9] += 2;
    extended[7] += 8;
    extended.insert(extended.begin() + 20, 8, 0xEE);
    ASSERT_EQ(ReadFrom(message, extended), 1);
    EXPECT_EQ(message.optionWord(0), 9u);
}

TEST(NewFormatMessage, InvalidHeadersAndSegmentsFailTheRead) {
    // 32 octets: the header, one option word, a segment of one data word, no payload.
    const Bytes good = NewFormatWire(1209, {1}, 2, {}, Segment(1, {5}));
    struct Case {
        const char* what;
        int octet;
        unsigned char value;
    };
    // Each case breaks one octet of the 8-word message. Option count 4 gives 5 + 4 = 9 words, 0xC1
    // asks for 3 octets of padding where the total of 32 leaves none, and a segment length of 3
    // words ends at octet 36. A segment length of 0 would never move a walk over the segments
    // forward.
    for (const Case c :
         {Case{"no option word", 10, 0x00}, Case{"options as many as the header", 10, 5},
          Case{"header words below 5", 11, 4}, Case{"options past the word count", 10, 4},
          Case{"header words above the word count", 11, 9},
          Case{"words past the total length", 7, 28},
          Case{"padding past the total length", 10, 0xC1}, Case{"a segment of length 0", 27, 0},
          Case{"a segment past the word count", 27, 3}}) {
        Bytes wire = good;
        wire[c.octet] = c.value;
        NewFormatMessage message;
        EXPECT_EQ(ReadFrom(message, wire), 0) << c.what;
    }
    // Cut anywhere in the header area.
    for (std::size_t length = 0; length < good.size(); ++length) {
        NewFormatMessage message;
        EXPECT_EQ(ReadFrom(message, Bytes(good.begin(), good.begin() + length)), 0) << length;
    }
    // The unchanged octets must read, which shows that the failures above come from the altered
    // octet or the cut.
    NewFormatMessage message;
    EXPECT_EQ(ReadFrom(message, good), 1);
}

}  // namespace
}  // namespace kqoapi::testing
