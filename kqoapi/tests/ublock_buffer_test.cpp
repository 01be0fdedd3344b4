/*
 * Checks how a list of byte items is written to a flat buffer and how a block is filled from one.
 * Word, Join and UblockBufferText build the expected octets by hand, so the tests compare against
 * the layout itself and not only against what the library wrote. The fixture hands each test two
 * empty blocks; the round trip fills one and loads its octets into the other. Sizes follow one
 * rule throughout: 12 octets of head, then 4 plus the length for every item.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/tests/trace_capture.h"
#include "kqoapi/ublock/ublock.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;
using Bytes = std::vector<unsigned char>;

// Most significant octet first whatever the host's byte order, so Word(256) is 00 00 01 00.
Bytes Word(std::uint32_t v) {
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes UblockBufferText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// UBlockToBuffer is given no buffer size, so the vector must have the block's total size before
// the call.
Bytes Serialise(const UBlock* block) {
    Bytes buffer(static_cast<std::size_t>(UBlockTotalSize(block)));
    EXPECT_EQ(UBlockToBuffer(block, buffer.data()), 0);
    return buffer;
}

std::vector<Bytes> UblockBufferReadAll(UBlock* block) {
    std::vector<Bytes> items;
    // Each read moves the cursor on, so the size is asked for again every time; at the end it
    // turns negative (-1906) and stops the loop. The block is left read to its end.
    for (int length = UBlockSizeOfNext(block); length > 0; length = UBlockSizeOfNext(block)) {
        Bytes item(static_cast<std::size_t>(length));
        int size = length;
        EXPECT_EQ(UBlockNext(block, &size, item.data()), 0);
        items.push_back(item);
    }
    return items;
}

class UBlockBufferTest : public ::testing::Test {
protected:
    void TearDown() override {
        UBlockDelete(m_block);
        UBlockDelete(m_copy);
    }
    // Declared before the blocks, so the capture is already in place when UBlockNew runs and still
    // there when TearDown deletes them.
    TraceCapture m_capture;
    UBlock* m_block = UBlockNew();
    UBlock* m_copy = UBlockNew();
};

TEST_F(UBlockBufferTest, SerialisedForm) {
    EXPECT_EQ(Serialise(m_block), Join({Word(256), Word(0), Word(0)}));
    UBlockAdd(m_block, 2, "ab");
    UBlockAdd(m_block, 3, "cde");
    EXPECT_EQ(Serialise(m_block), Join({Word(256), Word(2), Word(13), Word(2),
                                        UblockBufferText("ab"), Word(3), UblockBufferText("cde")}));
}

TEST_F(UBlockBufferTest, RoundTripPutsTheCursorOnTheFirstItem) {
    // The 300-octet item has a length that needs more than one octet, and the single zero octet
    // shows that contents aren't taken as C strings. The byte count is 306 for the contents plus 4
    // * 4, which is 322.
    const std::vector<Bytes> items = {UblockBufferText("x"), Bytes(300, 0xA5),
                                      UblockBufferText("tail"), Bytes(1, 0)};
    for (const Bytes& item : items) {
        ASSERT_EQ(UBlockAdd(m_block, static_cast<int>(item.size()), item.data()), 0);
    }
    const Bytes buffer = Serialise(m_block);
    ASSERT_EQ(UBlockFromBuffer(m_copy, buffer.data()), 0);
    EXPECT_EQ(UBlockTotalSize(m_copy), UBlockTotalSize(m_block));
    EXPECT_EQ(m_copy->count, 4);
    EXPECT_EQ(UblockBufferReadAll(m_copy), items);
    // The reads above have left the cursor at the end, so this also shows that serialising doesn't
    // depend on the cursor.
    EXPECT_EQ(Serialise(m_copy), buffer);
}

TEST_F(UBlockBufferTest, MalformedBodiesLeaveTheBlockEmpty) {
    // The byte count 13 is (4 + 2) + (4 + 3), and the whole body has 12 + 13 = 25 octets. The size
    // of 24 in one case below is therefore one octet short.
    const Bytes good = Join({Word(256), Word(2), Word(13), Word(2), UblockBufferText("ab"), Word(3),
                             UblockBufferText("cde")});
    // Lengths of 0 or less give -1988, the other mistakes -1989. In the last case the byte count
    // is 12: the first item takes 6, and the 6 left can't hold the second, which needs 7.
    const struct {
        const char* name;
        Bytes body;
        int size;  // -1: the body's own size
        int expected;
    } cases[] = {
        {"first word 255", Join({Word(255), Word(0), Word(0)}), -1, -1989},
        {"negative count", Join({Word(256), Word(0xFFFFFFFF), Word(0)}), -1, -1989},
        {"negative byte count", Join({Word(256), Word(0), Word(0x80000000)}), -1, -1989},
        {"byte count beyond the body", good, 24, -1989},
        {"shorter than a header", Join({Word(256), Word(0)}), -1, -1989},
        {"item of length 0", Join({Word(256), Word(1), Word(4), Word(0)}), -1, -1988},
        {"item of negative length", Join({Word(256), Word(1), Word(8), Word(0xFFFFFFFC), Word(0)}),
         -1, -1988},
        {"item longer than the byte count",
         Join({Word(256), Word(1), Word(6), Word(0x7FFFFFFF), UblockBufferText("ab")}), -1, -1989},
        {"more items than the bytes hold",
         Join({Word(256), Word(3), Word(13), Word(2), UblockBufferText("ab"), Word(3),
               UblockBufferText("cde")}),
         -1, -1989},
        {"bytes left after the items",
         Join({Word(256), Word(1), Word(13), Word(2), UblockBufferText("ab"), Word(3),
               UblockBufferText("cde")}),
         -1, -1989},
        {"byte count short of the items",
         Join({Word(256), Word(2), Word(12), Word(2), UblockBufferText("ab"), Word(3),
               UblockBufferText("cde")}),
         -1, -1989},
    };
    // One block serves all cases. Since only an empty block is filled, a case that left items
    // behind would also upset the cases after it.
    for (const auto& c : cases) {
        const int size = c.size < 0 ? static_cast<int>(c.body.size()) : c.size;
        EXPECT_EQ(UBlockFromSizedBuffer(m_copy, c.body.data(), size), c.expected) << c.name;
        EXPECT_EQ(UBlockTotalSize(m_copy), 12) << c.name;
        EXPECT_EQ(UBlockSizeOfNext(m_copy), -1906) << c.name;
    }
    // After all the refusals the same block still takes a good body.
    EXPECT_EQ(UBlockFromSizedBuffer(m_copy, good.data(), static_cast<int>(good.size())), 0);
    EXPECT_EQ(Serialise(m_copy), good);
}

TEST_F(UBlockBufferTest, OnlyAnEmptyBlockIsFilled) {
    const Bytes empty = Join({Word(256), Word(0), Word(0)});
    UBlockAdd(m_block, 1, "x");
    // The block's own item causes the refusal, not the body, which m_copy accepts below. The total
    // stays 12 + 4 + 1 = 17.
    EXPECT_EQ(UBlockFromBuffer(m_block, empty.data()), -1990);
    EXPECT_EQ(UBlockTotalSize(m_block), 17);
    EXPECT_EQ(UBlockFromBuffer(m_copy, empty.data()), 0);
}

// Counts that no longer match the items: the buffer is written up to the total size the
// counts give and never past it.
TEST_F(UBlockBufferTest, MismatchedCountsAreReportedWithinTheBuffer) {
    UBlockAdd(m_block, 2, "ab");
    UBlockAdd(m_block, 3, "cde");
    m_block->count = 3;
    // The 0xEE filling makes any octet written beyond the expected end visible.
    Bytes buffer(64, 0xEE);
    EXPECT_EQ(UBlockToBuffer(m_block, buffer.data()), -1990);
    // The false count 3 goes into the head as it stands, and both real items still follow within
    // the 12 + 13 octets.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 25),
              Join({Word(256), Word(3), Word(13), Word(2), UblockBufferText("ab"), Word(3),
                    UblockBufferText("cde")}));
    m_block->count = 2;
    // The total is now 12 + 8 = 20. The first item takes 6 of the 8 octets and the second no
    // longer fits, so the 44 octets from position 20 on must keep their filling.
    m_block->bytes = 8;
    buffer.assign(64, 0xEE);
    EXPECT_EQ(UBlockToBuffer(m_block, buffer.data()), -1990);
    EXPECT_EQ(Bytes(buffer.begin() + 20, buffer.end()), Bytes(44, 0xEE));
    // Puts the true byte count back before TearDown deletes the block.
    m_block->bytes = 13;
}

TEST_F(UBlockBufferTest, RandomBodiesNeverCrash) {
    // A fixed seed gives the same bodies on every run, so a failure can be repeated.
    std::mt19937 random(1212);
    for (int round = 0; round < 3000; ++round) {
        Bytes body(random() % 64);
        // Values below 12 are favoured because small octets more often form believable lengths.
        for (auto& b : body)
            b = static_cast<unsigned char>(random() % 8 == 0 ? random() : random() % 12);
        // About half of the bodies that are long enough get a head that matches their size;
        // otherwise few would pass the head checks and reach the items.
        if (body.size() >= 12 && random() % 2 == 0) {
            const Bytes head = Join({Word(256), Word(random() % 4),
                                     Word(static_cast<std::uint32_t>(body.size() - 12))});
            std::copy(head.begin(), head.end(), body.begin());
        }
        UBlock* block = UBlockNew();
        const int size = static_cast<int>(body.size());
        if (UBlockFromSizedBuffer(block, body.data(), size) == 0) {
            // An accepted body must come back octet for octet, so nothing in it may be ignored or
            // corrected silently.
            EXPECT_EQ(Serialise(block), body);
        } else {
            EXPECT_EQ(UBlockTotalSize(block), 12);
        }
        UBlockDelete(block);
    }
}

}  // namespace
}  // namespace kqoapi
