/*
 * Checks the arithmetic the allocators rest on: the platform's maximum alignment, the offset from
 * an address to the next aligned one, the alignment a size calls for, and rounding up without
 * overflow. Bit queries on 32-bit words are tested with it. The tests are tables of inputs and
 * expected results, and share no state.
 */
#include "kqoapi/groups/fnd/fnds_alignment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>

#include "kqoapi/groups/fnd/fnds_bitutil.h"

namespace OstraneLP {
namespace {

constexpr int ALIGNMENT_MAX = fnds_Alignment::MAX_ALIGNMENT;

TEST(FndsAlignment, MaximumIsThePlatformsFundamentalAlignment) {
    EXPECT_EQ(static_cast<int>(alignof(std::max_align_t)), ALIGNMENT_MAX);
    EXPECT_GE(ALIGNMENT_MAX, static_cast<int>(alignof(long double)));
    EXPECT_GE(ALIGNMENT_MAX, static_cast<int>(alignof(void*)));
}

TEST(FndsAlignment, OffsetToTheNextMultiple) {
    // Far above 4 GiB, where offsets computed on 32 bits of the address would
    // still agree but a wrapped sum would not.
    const std::uintptr_t base = (std::uintptr_t{1} << 40) + 0x1000;
    struct Case {
        std::uintptr_t address;
        int alignment;
        int offset;
    };
    const Case cases[] = {{base, 8, 0},      {base + 1, 8, 7},
                          {base + 7, 8, 1},  {base + 9, 4, 3},
                          {base + 3, 1, 0},  {base + 1, ALIGNMENT_MAX, ALIGNMENT_MAX - 1},
                          {base + 8, 16, 8}, {base + 16, 16, 0}};
    // The addresses are only computed with, never dereferenced. base is a multiple of 4096, so the
    // small addend decides the result: base + 9 is 1 past a multiple of 4 and needs 3 more.
    for (const Case& c : cases) {
        EXPECT_EQ(c.offset, fnds_Alignment::calculateAlignmentOffset(
                                reinterpret_cast<const void*>(c.address), c.alignment))
            << c.address % 64 << " " << c.alignment;
    }
}

TEST(FndsAlignment, NaturalAlignmentOfASize) {
    // The expected value is the largest power of two that divides the size, capped at the maximum:
    // 12 gives 4, 24 gives 8, and 48 would give 16.
    const int cases[][2] = {{1, 1},
                            {3, 1},
                            {2, 2},
                            {6, 2},
                            {4, 4},
                            {12, 4},
                            {8, 8},
                            {24, 8},
                            {16, ALIGNMENT_MAX},
                            {48, ALIGNMENT_MAX}};
    for (const auto& c : cases) {
        // The cap keeps the table valid on a platform whose maximum is smaller than a listed
        // alignment.
        EXPECT_EQ(c[1] < ALIGNMENT_MAX ? c[1] : ALIGNMENT_MAX,
                  fnds_Alignment::calculateAlignmentFromSize(c[0]))
            << c[0];
    }
}

TEST(FndsAlignment, RoundUpIsCheckedAgainstWrapping) {
    EXPECT_EQ(16, fnds_Alignment::roundUpToAlignment(12, 16));
    EXPECT_EQ(16, fnds_Alignment::roundUpToAlignment(16, 16));
    EXPECT_EQ(8, fnds_Alignment::roundUpToAlignment(1, 8));
    // INT_MAX - 15 is 2^31 - 16, the largest multiple of 16 an int can hold. From INT_MAX - 3 the
    // next multiple is 2^31 itself, so the call must throw.
    EXPECT_EQ(INT_MAX - 15, fnds_Alignment::roundUpToAlignment(INT_MAX - 20, 16));
    EXPECT_THROW(fnds_Alignment::roundUpToAlignment(INT_MAX - 3, 16), std::bad_alloc);
}

TEST(FndsBitUtil, BitQueries) {
    struct Case {
        std::uint32_t word;
        int highest;
        int lowest;
        int set;
    };
    // Bits count from 0 at the low end, and a zero word has no highest or lowest bit, reported as
    // -1. 0x0F000F00 has bits 8 to 11 and 24 to 27 set, hence 27, 8 and 8.
    const Case cases[] = {{0, -1, -1, 0},           {1, 0, 0, 1},
                          {0x80000000u, 31, 31, 1}, {0xFFFFFFFFu, 31, 0, 32},
                          {0x00010100u, 16, 8, 2},  {0x0F000F00u, 27, 8, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.highest, fnds_BitUtil::highestSetBit(c.word)) << c.word;
        EXPECT_EQ(c.lowest, fnds_BitUtil::lowestSetBit(c.word)) << c.word;
        EXPECT_EQ(c.set, fnds_BitUtil::numSetBits(c.word)) << c.word;
        EXPECT_EQ(32 - c.set, fnds_BitUtil::numClearBits(c.word)) << c.word;
    }
}

}  // namespace
}  // namespace OstraneLP
