/*
 * Tests an output stream buffer that keeps its bytes in memory and grows as needed. The tests
 * write through the std::streambuf calls or a std::ostream and read the result back through
 * data(), length() and capacity(). Where blocks must be counted or shown to be freed, a
 * CountingAllocator is passed in.
 */
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

// Makes overflow() public so a test can hand it end-of-file, which sputc() cannot do because it
// takes a char.
struct OpenMemOutStreamBuf : fndsb_MemOutStreamBuf {
    using fndsb_MemOutStreamBuf::fndsb_MemOutStreamBuf;
    using fndsb_MemOutStreamBuf::overflow;
};

TEST(FndsbMemOutStreamBuf, CapacityDoublesFrom256) {
    struct Case {
        int firstWrite;
        int secondWrite;
        int capacity;
    };
    // The capacity is the first doubling of 256 that holds the data: 200 + 900 = 1100 bytes need
    // 2048. Exactly 256 bytes still fit in 256, and empty writes leave it at 0.
    const Case cases[] = {{1, 0, 256},   {300, 0, 512},    {256, 0, 256},
                          {256, 1, 512}, {200, 900, 2048}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstWrite);
        CountingAllocator allocator;
        {
            fndsb_MemOutStreamBuf buffer(&allocator);
            const std::string bytes(static_cast<std::size_t>(c.firstWrite + c.secondWrite), 'q');
            if (c.firstWrite == 1) {
                EXPECT_EQ('q', buffer.sputc('q'));
            } else {
                EXPECT_EQ(c.firstWrite, buffer.sputn(bytes.data(), c.firstWrite));
            }
            EXPECT_EQ(c.secondWrite, buffer.sputn(bytes.data(), c.secondWrite));
            EXPECT_EQ(c.capacity, buffer.capacity());
            EXPECT_EQ(c.firstWrite + c.secondWrite, buffer.length());
            if (!bytes.empty()) {
                EXPECT_EQ(0, std::memcmp(bytes.data(), buffer.data(), bytes.size()));
            }
        }
        // Checked outside the inner scope, because the buffer has to be destroyed before its last
        // block can be gone.
        EXPECT_TRUE(allocator.live.empty());
        EXPECT_EQ(0, allocator.unknownFrees);
    }
}

TEST(FndsbMemOutStreamBuf, BytesKeepTheirValueAcrossGrowth) {
    fndsb_MemOutStreamBuf buffer;
    for (int i = 0; i < 600; ++i) {
        // sputc() returns the byte as an unsigned value, so i = 200 gives 200 even where char is
        // signed.
        ASSERT_EQ(i % 256, buffer.sputc(static_cast<char>(i)));
    }
    ASSERT_EQ(1024, buffer.capacity());
    for (int i = 0; i < 600; ++i) {
        ASSERT_EQ(static_cast<char>(i), buffer.data()[i]);
    }
}

TEST(FndsbMemOutStreamBuf, ReserveKeepsTheDataAndNeverShrinks) {
    CountingAllocator allocator;
    fndsb_MemOutStreamBuf buffer(&allocator);
    buffer.sputn("abc", 3);
    buffer.reserveCapacity(1000);
    EXPECT_EQ(1000, buffer.capacity());
    EXPECT_EQ(3, buffer.length());
    EXPECT_EQ(0, std::memcmp("abc", buffer.data(), 3));
    buffer.reserveCapacity(10);
    EXPECT_EQ(1000, buffer.capacity());
    // The first write and the larger reserve each take a block, and the first block is given back;
    // the request for 10 adds neither.
    EXPECT_EQ(2, allocator.allocations);
    EXPECT_EQ(1, allocator.deallocations);
    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    EXPECT_THROW(buffer.reserveCapacity(-1), fnds_LogicError);
}

TEST(FndsbMemOutStreamBuf, OverflowWithEndOfFileWritesNothing) {
    OpenMemOutStreamBuf buffer;
    // Success must be reported by a value other than end-of-file, here 0.
    EXPECT_EQ(0, buffer.overflow(std::char_traits<char>::eof()));
    EXPECT_EQ(0, buffer.length());
    EXPECT_EQ(0, buffer.capacity());
    EXPECT_EQ(0xE9, buffer.overflow(0xE9));
    EXPECT_EQ(256, buffer.capacity());
}

// The length is signed 32-bit; a larger write must fail before it copies.
TEST(FndsbMemOutStreamBuf, OversizedWriteIsABadAllocation) {
    CountingAllocator allocator;
    fndsb_MemOutStreamBuf buffer(&allocator);
    const char byte = 'x';
    // The source holds one byte, so this call relies on the throw coming before any copying.
    EXPECT_THROW(buffer.sputn(&byte, std::streamsize{INT_MAX} + 1), std::bad_alloc);
    EXPECT_EQ(0, allocator.allocations);
    EXPECT_EQ(0, buffer.length());
}

TEST(FndsbMemOutStreamBuf, WorksUnderAnOutputStream) {
    fndsb_MemOutStreamBuf buffer;
    std::ostream out(&buffer);
    out << "abc" << 12;
    EXPECT_EQ(5, out.tellp());
    // Seeking back cuts the data: "abc12" becomes "a", and the Z then makes "aZ".
    out.seekp(1);
    out << 'Z';
    EXPECT_TRUE(out.good());
    EXPECT_EQ("aZ", std::string(buffer.data(), static_cast<std::size_t>(buffer.length())));
    out.seekp(5);  // forward: refused
    EXPECT_TRUE(out.fail());
}

}  // namespace
}  // namespace OstraneLP
