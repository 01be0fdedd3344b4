/*
 * Checks an allocator that carves blocks from a caller's fixed buffer by moving a cursor forward.
 * Padding depends on the alignment strategy, and a request that no longer fits goes to an optional
 * callback or throws. The buffers are aligned to MAX, so expected addresses can be written as
 * plain offsets.
 */
#include "kqoapi/groups/fnd/fndma_bufferallocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <new>
#include <string>

#include "kqoapi/groups/fnd/fnds_alignment.h"

namespace OstraneLP {
namespace {

constexpr int MAX = fnds_Alignment::MAX_ALIGNMENT;

alignas(MAX) char g_overflow[64];
// Written by the callback, so a test can see which size was passed on.
int g_overflowRequest = 0;
void* overflowCallback(int size) {
    g_overflowRequest = size;
    return g_overflow;
}

TEST(FndmaBufferAllocator, MaximumAlignmentFillsThenFails) {
    alignas(MAX) char buffer[2 * MAX];
    fndma_BufferAllocator allocator(buffer, sizeof buffer);
    EXPECT_EQ(buffer, allocator.allocate(1));
    // The first byte moves the cursor to 1, which is rounded up to MAX. Two one-byte requests
    // therefore use up 2 * MAX bytes, and the third has no room.
    EXPECT_EQ(buffer + MAX, allocator.allocate(1));
    EXPECT_THROW(allocator.allocate(8), std::bad_alloc);
    // A zero size returns null even when the buffer is full, and does not throw.
    EXPECT_EQ(nullptr, allocator.allocate(0));

    fndma_BufferAllocator withCallback(buffer, sizeof buffer, &overflowCallback);
    withCallback.allocate(1);
    withCallback.allocate(1);
    EXPECT_EQ(g_overflow, withCallback.allocate(8));
    EXPECT_EQ(8, g_overflowRequest);
}

TEST(FndmaBufferAllocator, NaturalAlignmentFollowsTheSize) {
    alignas(MAX) char buffer[64];
    fndma_BufferAllocator allocator(buffer, sizeof buffer,
                                    fndma_BufferAllocator::NATURAL_ALIGNMENT);
    // Pairs of size and expected offset, in order, since each depends on the cursor left before
    // it. After 3 bytes at 12 the cursor is 15, so 8 bytes go to 16; from 24, 16 bytes go to 32.
    // The last pair ends at 64, filling the buffer.
    const int cases[][2] = {{1, 0}, {2, 2}, {1, 4}, {4, 8}, {3, 12}, {8, 16}, {16, 32}, {16, 48}};
    for (const auto& c : cases) {
        EXPECT_EQ(buffer + c[1], allocator.allocate(c[0])) << c[0] << " at " << c[1];
    }
    EXPECT_THROW(allocator.allocate(1), std::bad_alloc);
}

TEST(FndmaBufferAllocator, CarvingNeverWrapsPastTheEnd) {
    alignas(MAX) char buffer[32];
    int cursor = 5;
    // The cursor rounds up to 8, and 8 + INT_MAX would wrap to a negative end that looks as if it
    // fits.
    EXPECT_EQ(nullptr,
              fndma_BufferAllocator::allocateFromBufferAligned(&cursor, buffer, 32, INT_MAX, 8));
    // Even without padding, 5 + (INT_MAX - 4) is one more than INT_MAX.
    EXPECT_EQ(nullptr,
              fndma_BufferAllocator::allocateFromBuffer(&cursor, buffer, 32, INT_MAX - 4,
                                                        fndma_BufferAllocator::NATURAL_ALIGNMENT));
    // A failed request leaves the cursor where it was, so smaller requests can still follow.
    EXPECT_EQ(5, cursor);
    // Rounded from 5 to 8, 24 bytes end exactly at 32, which still fits.
    EXPECT_EQ(buffer + 8,
              fndma_BufferAllocator::allocateFromBufferAligned(&cursor, buffer, 32, 24, 8));
    EXPECT_EQ(32, cursor);
    EXPECT_EQ(nullptr, fndma_BufferAllocator::allocateFromBuffer(
                           &cursor, buffer, 32, 0, fndma_BufferAllocator::MAXIMUM_ALIGNMENT));
}

TEST(FndmaBufferAllocator, PrintsItsState) {
    alignas(MAX) char buffer[32];
    fndma_BufferAllocator allocator(buffer, sizeof buffer, fndma_BufferAllocator::NATURAL_ALIGNMENT,
                                    &overflowCallback);
    allocator.allocate(3);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "buffer address      = %p\nbuffer size         = 32\ncursor position     = 3\n"
                  "allocation function = %p\nalignment strategy  = NATURAL_ALIGNMENT\n",
                  static_cast<void*>(buffer), reinterpret_cast<void*>(&overflowCallback));
    ::testing::internal::CaptureStdout();
    allocator.print();
    EXPECT_EQ(expected, ::testing::internal::GetCapturedStdout());

    // With neither strategy nor callback given, the maximum alignment is the default.
    fndma_BufferAllocator plain(buffer, 0);
    ::testing::internal::CaptureStdout();
    plain.print();
    const std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, text.find("alignment strategy  = MAXIMUM_ALIGNMENT\n")) << text;
}

}  // namespace
}  // namespace OstraneLP
