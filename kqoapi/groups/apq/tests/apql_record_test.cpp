/*
 * Tests how a record's memory is counted and how its fixed attributes behave. The first tests
 * drive the counting allocator, one of them over a recording allocator that shows the block sizes
 * it asks for. The next check the attributes' initial values, message replacement and setters,
 * null strings included. The last puts a size-tracking allocator under a whole record and compares
 * two totals kept independently. Where leaks are checked, an inner scope ends first, so that
 * destructors have run before the live blocks are examined.
 */
#include "kqoapi/groups/apq/apql_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "kqoapi/groups/apq/apql_countingallocator.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {

TEST(ApqlCountingAllocator, CountsEachBlockWithItsHeaderRoundedToEight) {
    RecordingAllocator underlying;
    {
        apql_CountingAllocator counting(&underlying);
        void* one = counting.allocate(1);
        // One byte plus an 8-byte header makes 9, rounded up to 16. Eight bytes fill 16 exactly,
        // while nine make 17 and so take 24.
        EXPECT_EQ(underlying.sizes.back(), 16);
        EXPECT_EQ(counting.numBytesInUse(), 16);
        void* eight = counting.allocate(8);
        EXPECT_EQ(underlying.sizes.back(), 16);
        void* nine = counting.allocate(9);
        EXPECT_EQ(underlying.sizes.back(), 24);
        // Three blocks are live: 16 + 16 + 24 = 56. Freeing the second leaves 40, so the total
        // follows the rounded sizes, not the requested ones.
        EXPECT_EQ(counting.numBytesInUse(), 56);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(nine) % 8, 0u);
        std::memset(nine, 0xAB, 9);  // the caller's bytes leave the header alone
        counting.deallocate(eight);
        EXPECT_EQ(counting.numBytesInUse(), 40);
        counting.deallocate(nine);
        counting.deallocate(one);
        // Null changes nothing here, and the zero-byte request below yields null without adding to
        // the count.
        counting.deallocate(nullptr);
        EXPECT_EQ(counting.numBytesInUse(), 0);
        EXPECT_EQ(counting.allocate(0), nullptr);
        EXPECT_EQ(counting.numBytesInUse(), 0);
    }
    EXPECT_TRUE(underlying.live.empty());
    EXPECT_EQ(underlying.unknownFrees, 0);
}

TEST(ApqlCountingAllocator, SizesPastThe32BitRangeAreABadAlloc) {
    apql_CountingAllocator counting;
    // Both sizes fit an int until the overhead is added: INT_MAX - 3 overflows on the 8 header
    // bytes, while INT_MAX - 8 reaches INT_MAX exactly and only the rounding goes past it.
    EXPECT_THROW(counting.allocate(INT_MAX - 3), std::bad_alloc);
    EXPECT_THROW(counting.allocate(INT_MAX - 8), std::bad_alloc);
    EXPECT_EQ(counting.numBytesInUse(), 0);
}

TEST(ApqlRecordAttributes, StartUnset) {
    const apql_RecordAttributes attributes;
    EXPECT_EQ(attributes.timestamp(), fndt_Datetime(fndt_Date(1, 1, 1), fndt_Time()));
    // Hour 24 comes from the default time, so an unset timestamp can be told from midnight, hour
    // 0, of the same day.
    EXPECT_EQ(attributes.timestamp().time().hour(), 24);
    EXPECT_EQ(attributes.processID(), 0);
    EXPECT_EQ(attributes.threadID(), 0);
    EXPECT_STREQ(attributes.fileName(), "");
    EXPECT_EQ(attributes.lineNumber(), 0);
    EXPECT_STREQ(attributes.category(), "");
    EXPECT_EQ(attributes.severity(), 0);
    EXPECT_STREQ(attributes.message(), "");
    EXPECT_EQ(attributes.messageLength(), 0);
}

TEST(ApqlRecordAttributes, MessageStaysZeroTerminatedAcrossReplacements) {
    apql_RecordAttributes attributes;
    const std::string longer(300, 'x');  // past the buffer's first capacity
    attributes.setMessage(longer);
    EXPECT_EQ(attributes.message(), longer);
    EXPECT_EQ(attributes.messageLength(), 300);
    // A short text after a long one exposes a missing terminator, since leftover x characters
    // would follow it.
    attributes.setMessage("short");
    EXPECT_STREQ(attributes.message(), "short");
    EXPECT_EQ(attributes.messageLength(), 5);
    attributes.setMessage("");
    EXPECT_STREQ(attributes.message(), "");
    EXPECT_EQ(attributes.messageLength(), 0);
}

TEST(ApqlRecordAttributes, SettersKeepTheirValues) {
    apql_RecordAttributes attributes;
    attributes.setTimestamp(fndt_Datetime(2004, 2, 29, 13, 14, 15, 16));
    attributes.setProcessID(12);
    attributes.setThreadID(34);
    attributes.setFileName("abc.cpp");
    attributes.setLineNumber(56);
    attributes.setCategory("net");
    attributes.setSeverity(64);
    EXPECT_EQ(attributes.timestamp(), fndt_Datetime(2004, 2, 29, 13, 14, 15, 16));
    EXPECT_EQ(attributes.processID(), 12);
    EXPECT_EQ(attributes.threadID(), 34);
    EXPECT_STREQ(attributes.fileName(), "abc.cpp");
    EXPECT_EQ(attributes.lineNumber(), 56);
    EXPECT_STREQ(attributes.category(), "net");
    EXPECT_EQ(attributes.severity(), 64);
    // Null clears a name to the empty string, so the getter still returns a readable C string.
    attributes.setFileName(nullptr);
    attributes.setCategory(nullptr);
    EXPECT_STREQ(attributes.fileName(), "");
    EXPECT_STREQ(attributes.category(), "");
}

// Knows the size of every block it holds.
class SizeTrackingAllocator : public CountingAllocator {
public:
    void* allocate(int size) override {
        void* block = CountingAllocator::allocate(size);
        sizes[block] = size;
        bytesInUse += size;
        return block;
    }
    void deallocate(void* address) override {
        // Looking up an unknown address, null included, gives 0, so freeing null leaves the total
        // alone. The size has to be read before the entry is erased.
        bytesInUse -= sizes[address];
        sizes.erase(address);
        CountingAllocator::deallocate(address);
    }
    std::map<void*, int> sizes;
    int bytesInUse = 0;
};

// Everything a record holds goes through its counting allocator, and back.
TEST(ApqlRecord, CountsAllItsMemory) {
    SizeTrackingAllocator underlying;
    {
        apql_Record record(&underlying);
        EXPECT_EQ(record.numAllocatedBytes(), underlying.bytesInUse);
        const int empty = record.numAllocatedBytes();
        record.fixedFields().setMessage(std::string(1000, 'm'));
        // The temporary string dies with this statement, so the attribute has to hold its own
        // copy, which the total below must include.
        record.fixedFields().setFileName(std::string(100, 'f').c_str());
        record.fixedFields().setCategory(std::string(100, 'c').c_str());
        record.userFields().insertString(0, std::string(200, 's'));
        record.userFields().insertElement(1, fndm_ElemType::INT);
        // Only a lower bound is certain, because block headers, rounding and spare capacity add to
        // the requested bytes.
        EXPECT_GE(record.numAllocatedBytes(), empty + 1000 + 100 + 100 + 200);
        EXPECT_EQ(record.numAllocatedBytes(), underlying.bytesInUse);
        record.userFields().removeAllElements();
        record.fixedFields().setMessage("");
        // Clearing need not shrink the total, as buffers may be kept; what matters is that both
        // counts still agree.
        EXPECT_EQ(record.numAllocatedBytes(), underlying.bytesInUse);
    }
    EXPECT_TRUE(underlying.live.empty());
}

}  // namespace OstraneLP
