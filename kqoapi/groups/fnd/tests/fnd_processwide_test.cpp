// These tests lock process-wide state for good (the default allocator, the
// assertion handler) and need a process where nothing has touched it yet. CTest
// runs every test in a process of its own; by hand, run each alone with
// --gtest_filter and the rest with --gtest_filter=-FndProcessWide*.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_newdeleteallocator.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

TEST(FndProcessWide, DefaultAllocatorSetBeforeFirstUse) {
    CountingAllocator a;
    CountingAllocator b;
    EXPECT_EQ(0, fndma_Default::setDefaultAllocator(&b));
    EXPECT_EQ(0, fndma_Default::setDefaultAllocator(&a));
    EXPECT_EQ(&a, fndma_Default::allocator(nullptr));
    EXPECT_EQ(-1, fndma_Default::setDefaultAllocator(&b));
    EXPECT_EQ(&a, fndma_Default::allocator(nullptr));
    EXPECT_EQ(&b, fndma_Default::allocator(&b));
    fndma_Default::storeDefaultAllocator(&b);
    EXPECT_EQ(&b, fndma_Default::defaultAllocator());
    EXPECT_EQ(-1, fndma_Default::setDefaultAllocator(&a));
    fndma_Default::storeDefaultAllocator(&fndma_NewDeleteAllocator::singleton());
}

TEST(FndProcessWide, DefaultAllocatorSetAfterFirstUse) {
    CountingAllocator a;
    fndma_Allocator* first = fndma_Default::allocator(nullptr);
    EXPECT_EQ(&fndma_NewDeleteAllocator::singleton(), first);
    EXPECT_EQ(first, fndma_Default::allocator(nullptr));
    EXPECT_EQ(-1, fndma_Default::setDefaultAllocator(&a));
    EXPECT_EQ(first, fndma_Default::allocator(nullptr));
}

// Every thread of a racing first use sees the same allocator, and a set that
// loses the race never changes it afterwards.
TEST(FndProcessWide, ConcurrentFirstUseAgrees) {
    CountingAllocator a;
    constexpr int kThreads = 8;
    std::vector<fndma_Allocator*> seen(kThreads);
    std::vector<fndma_Allocator*> singletons(kThreads);
    std::vector<int> setResults(kThreads, 1);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                singletons[i] = &fndma_NewDeleteAllocator::singleton();
                if (i % 2 == 0) setResults[i] = fndma_Default::setDefaultAllocator(&a);
                seen[i] = fndma_Default::allocator(nullptr);
            });
        }
    }
    fndma_Allocator* final = fndma_Default::defaultAllocator();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(final, seen[i]);
        EXPECT_EQ(&fndma_NewDeleteAllocator::singleton(), singletons[i]);
    }
    const bool anySet = std::count(setResults.begin(), setResults.end(), 0) > 0;
    EXPECT_EQ(anySet ? static_cast<fndma_Allocator*>(&a) : singletons[0], final);
    fndma_Default::storeDefaultAllocator(&fndma_NewDeleteAllocator::singleton());
}

void otherHandler(const char*, const char*, int) {}

// Locks with the default handler back in place, so that tests run after it in
// the same process still abort on a failed assertion.
TEST(FndProcessWide, LockedAssertHandlerStays) {
    EXPECT_EQ(&fnds_Assert::failAbort, fnds_Assert::assertHandler());
    EXPECT_EQ(0, fnds_Assert::setAssertHandler(&fnds_Assert::failThrow));
    EXPECT_EQ(&fnds_Assert::failThrow, fnds_Assert::assertHandler());
    EXPECT_EQ(0, fnds_Assert::setAssertHandler(&fnds_Assert::failAbort));
    fnds_Assert::lockAssertHandler();
    EXPECT_NE(0, fnds_Assert::setAssertHandler(&otherHandler));
    EXPECT_EQ(&fnds_Assert::failAbort, fnds_Assert::assertHandler());
    {
        fnds_AssertHandlerGuard guard(&otherHandler);
        EXPECT_EQ(&otherHandler, fnds_Assert::assertHandler());
    }
    EXPECT_EQ(&fnds_Assert::failAbort, fnds_Assert::assertHandler());
}

}  // namespace
}  // namespace OstraneLP
