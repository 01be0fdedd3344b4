/*
 * Exercises a block of items read through a cursor. UBlockAdd puts an item behind the cursor and
 * moves onto it, UBlockNext copies the item at the cursor and steps on, and UBlockFirst returns to
 * the start, which is needed to read a list from its beginning after adding to it. Each test gets
 * a fresh block, and the fixture checks at the end that nothing was traced.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/tests/trace_capture.h"
#include "kqoapi/ublock/ublock.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;

int Add(UBlock* block, const std::string& text) {
    return UBlockAdd(block, static_cast<int>(text.size()), text.data());
}

// Reads every item from the cursor on.
std::vector<std::string> ReadAll(UBlock* block) {
    std::vector<std::string> items;
    char buffer[64];
    // The size is the capacity on the way in and the item length on the way out, so it has to be
    // set again after each read. Otherwise reading "ab" would leave 2, and the following "cde"
    // would be refused.
    int size = sizeof buffer;
    while (UBlockNext(block, &size, buffer) == 0) {
        items.emplace_back(buffer, static_cast<std::size_t>(size));
        size = sizeof buffer;
    }
    EXPECT_EQ(size, 0);
    return items;
}

class UBlockTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A test that deletes the block itself sets the pointer to null, so it is not deleted
        // twice.
        if (m_block != nullptr) {
            EXPECT_EQ(UBlockDelete(m_block), 0);
        }
        EXPECT_TRUE(TraceCapture::Lines().empty());
    }

    // Declared ahead of the block, so the capture is already collecting when UBlockNew runs.
    TraceCapture m_capture;
    UBlock* m_block = UBlockNew();
};

TEST_F(UBlockTest, ItemsAreReadInTheOrderAdded) {
    ASSERT_NE(m_block, nullptr);
    EXPECT_EQ(UBlockSizeOfNext(m_block), -1906);
    ASSERT_EQ(Add(m_block, "ab"), 0);
    ASSERT_EQ(Add(m_block, "cde"), 0);
    EXPECT_EQ(UBlockSizeOfNext(m_block), 3);  // the cursor is the last item added
    ASSERT_EQ(UBlockFirst(m_block), 0);
    EXPECT_EQ(UBlockSizeOfNext(m_block), 2);
    EXPECT_EQ(ReadAll(m_block), (std::vector<std::string>{"ab", "cde"}));
    EXPECT_EQ(UBlockSizeOfNext(m_block), -1906);
    // The head takes 12 bytes and each item 4 plus its data: 12 + 6 + 7 = 25.
    EXPECT_EQ(UBlockTotalSize(m_block), 25);
}

TEST_F(UBlockTest, ShortBufferLeavesTheCursorAndTheSize) {
    ASSERT_EQ(Add(m_block, "cde"), 0);
    ASSERT_EQ(UBlockFirst(m_block), 0);
    char buffer[8] = {};
    int size = 2;
    EXPECT_EQ(UBlockNext(m_block, &size, buffer), -1917);
    // A refused read leaves size, buffer and cursor as they were, so the caller can retry with
    // more room.
    EXPECT_EQ(size, 2);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(UBlockSizeOfNext(m_block), 3);
    size = 3;
    EXPECT_EQ(UBlockNext(m_block, &size, buffer), 0);
    EXPECT_EQ(std::string(buffer, 3), "cde");
}

TEST_F(UBlockTest, AddingAfterTheCursorInsertsBehindIt) {
    for (const char* text : {"a", "b", "c"}) ASSERT_EQ(Add(m_block, text), 0);
    ASSERT_EQ(UBlockFirst(m_block), 0);
    // The list goes from a b c to a X b c here, and to a X b Y c once Y is added.
    ASSERT_EQ(Add(m_block, "X"), 0);
    char buffer[4];
    int size = sizeof buffer;
    ASSERT_EQ(UBlockNext(m_block, &size, buffer), 0);  // X is the cursor
    ASSERT_EQ(Add(m_block, "Y"), 0);                   // behind b, the cursor after the read
    UBlockFirst(m_block);
    EXPECT_EQ(ReadAll(m_block), (std::vector<std::string>{"a", "X", "b", "Y", "c"}));
}

// With the cursor run off the end, a new item goes in front instead of dropping the others.
TEST_F(UBlockTest, AddingAfterTheEndKeepsEveryItem) {
    ASSERT_EQ(Add(m_block, "a"), 0);
    ASSERT_EQ(Add(m_block, "b"), 0);
    UBlockFirst(m_block);
    ReadAll(m_block);
    ASSERT_EQ(Add(m_block, "z"), 0);
    UBlockFirst(m_block);
    EXPECT_EQ(ReadAll(m_block), (std::vector<std::string>{"z", "a", "b"}));
    // Three one-byte items need 12 + 3 * 5 = 27 bytes. UBlockToBuffer is given no capacity, so the
    // buffer has to be sized beforehand.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(UBlockTotalSize(m_block)));
    EXPECT_EQ(UBlockToBuffer(m_block, buffer.data()), 0);
}

TEST_F(UBlockTest, BadArguments) {
    char buffer[4];
    int size = sizeof buffer;
    // The calls run from top to bottom while the table is built, and the loop below only compares
    // results. The length INT_MAX - 15 is refused because 4 bytes for the item and 12 for the head
    // bring the total to INT_MAX + 1.
    const struct {
        const char* name;
        int result;
        int expected;
    } cases[] = {
        {"add null data", UBlockAdd(m_block, 2, nullptr), -1908},
        {"add length 0", UBlockAdd(m_block, 0, "x"), -1988},
        {"add negative length", UBlockAdd(m_block, -4, "x"), -1988},
        // The serialised size must stay a positive 32-bit number; nothing is allocated.
        {"add beyond 2^31 bytes", UBlockAdd(m_block, INT_MAX - 15, "x"), -1915},
        {"next null size", UBlockNext(m_block, nullptr, buffer), -1908},
        {"next null buffer", UBlockNext(m_block, &size, nullptr), -1908},
        {"to null buffer", UBlockToBuffer(m_block, nullptr), -1908},
        {"from null buffer", UBlockFromBuffer(m_block, nullptr), -1908},
        {"null block add", UBlockAdd(nullptr, 1, "x"), -1908},
        {"null block first", UBlockFirst(nullptr), -1908},
        {"null block size of next", UBlockSizeOfNext(nullptr), -1908},
        {"null block next", UBlockNext(nullptr, &size, buffer), -1908},
        {"null block total", UBlockTotalSize(nullptr), -1908},
        {"null block to buffer", UBlockToBuffer(nullptr, buffer), -1908},
        {"null block from buffer", UBlockFromBuffer(nullptr, buffer), -1908},
        {"null block delete", UBlockDelete(nullptr), -1908},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
    // Still the size of an empty block: no refused call left an item behind.
    EXPECT_EQ(UBlockTotalSize(m_block), 12);
}

TEST_F(UBlockTest, DamagedCountsMakeTheBlockInvalid) {
    ASSERT_EQ(Add(m_block, "ab"), 0);
    m_block->count = -1;
    EXPECT_EQ(UBlockTotalSize(m_block), -1908);
    // Each field is repaired before the next one is damaged, so that every check has a single
    // cause.
    m_block->count = 1;
    m_block->bytes = -6;
    EXPECT_EQ(UBlockFirst(m_block), -1908);
    m_block->bytes = 6;
    m_block->magic = 255;
    EXPECT_EQ(UBlockSizeOfNext(m_block), -1908);
    // Restored so that the delete in TearDown accepts the block.
    m_block->magic = kUBlockMagic;
}

// The deleted pointer is refused without being read: the sanitizers would report any read of
// the freed block.
TEST_F(UBlockTest, EveryFunctionRefusesADeletedBlock) {
    ASSERT_EQ(Add(m_block, "ab"), 0);
    const MemoryStatistics before = GetMemoryStatistics();
    ASSERT_EQ(UBlockDelete(m_block), 0);
    // One free for the item and one for the block itself.
    EXPECT_EQ(GetMemoryStatistics().frees, before.frees + 2);
    UBlock* deleted = m_block;
    m_block = nullptr;
    char buffer[32];
    int size = sizeof buffer;
    EXPECT_EQ(UBlockAdd(deleted, 1, "x"), -1908);
    EXPECT_EQ(UBlockFirst(deleted), -1908);
    EXPECT_EQ(UBlockSizeOfNext(deleted), -1908);
    EXPECT_EQ(UBlockNext(deleted, &size, buffer), -1908);
    EXPECT_EQ(UBlockTotalSize(deleted), -1908);
    EXPECT_EQ(UBlockToBuffer(deleted, buffer), -1908);
    EXPECT_EQ(UBlockFromBuffer(deleted, buffer), -1908);
    EXPECT_EQ(UBlockFromSizedBuffer(deleted, buffer, sizeof buffer), -1908);
    EXPECT_EQ(UBlockDelete(deleted), -1908);
}

}  // namespace
}  // namespace kqoapi
