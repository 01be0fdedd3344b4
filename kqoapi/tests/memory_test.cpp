/*
 * Exercises bMalloc and bFree through their results, their statistics and the exact trace lines
 * they write. The counters are shared by the process, so tests compare against a snapshot taken
 * beforehand instead of fixed numbers. The fixture's capture collects the traces of one test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;

class MemoryTest : public ::testing::Test {
protected:
    TraceCapture m_capture;
};

TEST_F(MemoryTest, ZeroOrNegativeLengthGivesNullSilently) {
    const MemoryStatistics before = GetMemoryStatistics();
    EXPECT_EQ(bMalloc(0), nullptr);
    EXPECT_EQ(bMalloc(-8), nullptr);
    EXPECT_TRUE(TraceCapture::Lines().empty());
    EXPECT_EQ(GetMemoryStatistics().allocations, before.allocations);
}

TEST_F(MemoryTest, LengthBeyondTheHeapIsReported) {
    // The trace shows the requested length plus one, here LONG_MAX, and the expected text relies
    // on a 64-bit long.
    EXPECT_EQ(bMalloc(LONG_MAX - 1), nullptr);
    EXPECT_EQ(TraceCapture::Texts(),
              std::vector<std::string>{
                  "bMalloc !!! Cannot allocate 9223372036854775807 bytes. Aborting... \n"});
}

TEST_F(MemoryTest, BlocksAreCountedAndAligned) {
    const MemoryStatistics before = GetMemoryStatistics();
    void* block = bMalloc(100);
    ASSERT_NE(block, nullptr);
    // A header sits in front of the block, so its size must keep the caller's address aligned for
    // any standard type.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memset(block, 0xab, 100);
    EXPECT_EQ(GetMemoryStatistics().allocations, before.allocations + 1);
    EXPECT_EQ(GetMemoryStatistics().bytesAllocated, before.bytesAllocated + 100);
    bFree(block);
    EXPECT_EQ(GetMemoryStatistics().frees, before.frees + 1);
    EXPECT_EQ(GetMemoryStatistics().bytesFreed, before.bytesFreed + 100);
    EXPECT_TRUE(TraceCapture::Lines().empty());
}

TEST_F(MemoryTest, OverwrittenHeaderKeepsTheBlockAndWritesTheIntegrityLine) {
    void* block = bMalloc(40);
    ASSERT_NE(block, nullptr);
    // The header lies directly before the caller's bytes, and its self field normally holds its
    // own address, which bFree checks.
    auto* header = static_cast<BlockHeader*>(block) - 1;
    BlockHeader* const saved = header->self;
    header->self = reinterpret_cast<BlockHeader*>(0x1234);
    // Taken after the allocation, so that only the refused free could change the count.
    const MemoryStatistics before = GetMemoryStatistics();

    bFree(block);

    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "bFree %p: !!! Memory integrity problem Addr=%p Size=%li \n",
                  static_cast<void*>(header), reinterpret_cast<void*>(0x1234), 40L);
    EXPECT_EQ(TraceCapture::Texts(), std::vector<std::string>{expected});
    EXPECT_EQ(GetMemoryStatistics().frees, before.frees);
    std::memset(block, 0, 40);  // still ours: the sanitizer would stop a use after free here
    // Restoring the field lets the second bFree accept the block, which is then counted once and
    // not leaked.
    header->self = saved;
    bFree(block);
    EXPECT_EQ(GetMemoryStatistics().frees, before.frees + 1);
}

TEST_F(MemoryTest, NullIsReported) {
    bFree(nullptr);
    EXPECT_EQ(TraceCapture::Texts(),
              std::vector<std::string>{"bFree: !!! Address is NULL. Aborting... \n"});
}

TEST_F(MemoryTest, FreeingTheCurrentContextClearsIt) {
    void* block = bMalloc(64);
    ASSERT_NE(block, nullptr);
    // Only the address matters here; no bMonitor is built in the 64 bytes. Without the clearing,
    // the current context would point at freed memory.
    SetCurrentContext(static_cast<bMonitor*>(block));
    bFree(block);
    EXPECT_EQ(CurrentContext(), nullptr);
}

}  // namespace
}  // namespace kqoapi
