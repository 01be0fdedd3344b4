/*
 * Checks the adapter that lets standard containers draw their memory from one of the library's
 * allocators. A counting allocator shows that a vector really uses it and returns every block.
 */
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

TEST(FndmaStlAllocator, ContainersTakeTheirMemoryFromTheAllocator) {
    CountingAllocator allocator;
    {
        // The inner scope destroys the vector before the live blocks are checked.
        std::vector<int, fndma_StlAllocator<int>> values(&allocator);
        for (int i = 0; i < 100; ++i) values.push_back(i);
        EXPECT_EQ(99, values.back());
        EXPECT_LT(0, allocator.allocations);
    }
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(0, allocator.unknownFrees);
    EXPECT_EQ(fndma_Default::defaultAllocator(), fndma_StlAllocator<int>().allocator());
    // Equality looks at the underlying allocator and not at the value type.
    EXPECT_TRUE(fndma_StlAllocator<int>(&allocator) == fndma_StlAllocator<char>(&allocator));
}

// Block sizes are signed 32-bit: a count whose bytes do not fit must not wrap
// into a small block.
TEST(FndmaStlAllocator, OversizedRequestsAreBadAllocations) {
    CountingAllocator allocator;
    fndma_StlAllocator<std::int64_t> stl(&allocator);
    // Here the count alone exceeds INT_MAX. Below, 536870911 elements of 8 bytes make 4294967288
    // bytes, which would become -8 in a signed 32-bit size.
    EXPECT_THROW(stl.allocate(std::size_t{INT_MAX} + 1), std::bad_alloc);
    EXPECT_THROW(stl.allocate(INT_MAX / 4), std::bad_alloc);
    EXPECT_EQ(0, allocator.allocations);
}

}  // namespace
}  // namespace OstraneLP
