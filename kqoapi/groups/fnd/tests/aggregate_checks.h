#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_aggregateimp.h"
#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {

// Checks shared by the tests of the aggregate values.
struct AggregateChecks {
    // The allocator an aggregate of mode is given: a shared arena needs an
    // arena, the other modes take the plain allocator.
    static fndma_Allocator* allocatorFor(int mode, fndma_SequentialAllocator& arena,
                                         fndma_Allocator* plain) {
        return mode == fndm_AggregateImp::SHARED_ARENA ? static_cast<fndma_Allocator*>(&arena)
                                                       : plain;
    }

    // Runs run (seed, the allocator for an aggregate of mode, the counting
    // allocator under everything) for seeds 1 to 12; after each run every
    // block must be back and none freed twice.
    static void forEachSeed(
        int mode, const std::function<void(unsigned, fndma_Allocator*, CountingAllocator&)>& run) {
        CountingAllocator counting;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            {
                fndma_SequentialAllocator arena(&counting);
                run(seed, allocatorFor(mode, arena, &counting), counting);
            }
            if (::testing::Test::HasFailure()) return;
            ASSERT_TRUE(counting.live.empty());
            ASSERT_EQ(counting.unknownFrees, 0);
        }
    }

    // Runs prepare, then attempt with recording refusing its first, second,
    // ... allocation from there on, until attempt succeeds; afterFailure runs
    // after each refusal with allocations allowed again. Returns the number of
    // refusals.
    static int failAtEachAllocation(
        RecordingAllocator& recording, const std::function<void()>& attempt,
        const std::function<void()>& afterFailure, const std::function<void()>& prepare = [] {}) {
        int failures = 0;
        for (int budget = 0; budget < 400; ++budget) {
            SCOPED_TRACE(budget);
            prepare();
            recording.allocationLimit = recording.allocations + budget;
            try {
                attempt();
                recording.allocationLimit = INT_MAX;
                return failures;
            } catch (const std::bad_alloc&) {
                ++failures;
            }
            recording.allocationLimit = INT_MAX;
            afterFailure();
        }
        ADD_FAILURE() << "never succeeded";
        return failures;
    }

    // Runs construct on an allocator that refuses its first, second, ...
    // allocation until construct succeeds; after every failure nothing may be
    // left allocated, nor anything freed twice.
    static void everyFailedConstructionReturnsEverything(
        const std::function<void(fndma_Allocator*)>& construct) {
        bool built = false;
        for (int budget = 0; budget < 200 && !built; ++budget) {
            SCOPED_TRACE(budget);
            RecordingAllocator recording;
            recording.allocationLimit = budget;
            try {
                construct(&recording);
                built = true;
            } catch (const std::bad_alloc&) {
            }
            EXPECT_TRUE(recording.live.empty());
            EXPECT_EQ(recording.unknownFrees, 0);
        }
        EXPECT_TRUE(built);
    }

    // The nine operations of the descriptor attr of TYPE on values in raw
    // storage: an unset value built in mode, then given a value by fill, a
    // copy, makeUnset, assignment, relocation; returns the one-line print of
    // the relocated value. Everything goes back to the allocator.
    template <class TYPE>
    static std::string descriptorRoundTrip(const fndm_ElemAttr& attr, int mode,
                                           const std::function<void(TYPE&)>& fill) {
        EXPECT_EQ(attr.d_size, static_cast<int>(sizeof(TYPE)));
        EXPECT_EQ(attr.d_alignment, static_cast<int>(alignof(TYPE)));
        CountingAllocator counting;
        std::ostringstream out;
        {
            alignas(TYPE) unsigned char a[sizeof(TYPE)];
            alignas(TYPE) unsigned char b[sizeof(TYPE)];
            alignas(TYPE) unsigned char moved[sizeof(TYPE)];
            attr.unsetConstruct(a, mode, &counting);
            EXPECT_TRUE(attr.isUnset(a));
            fill(*static_cast<TYPE*>(static_cast<void*>(a)));
            EXPECT_FALSE(attr.isUnset(a));
            attr.copyConstruct(b, a, 0, &counting);
            EXPECT_TRUE(attr.areEqual(a, b));
            attr.makeUnset(b);
            EXPECT_TRUE(attr.isUnset(b));
            EXPECT_FALSE(attr.areEqual(a, b));
            attr.assign(b, a);
            EXPECT_TRUE(attr.areEqual(a, b));
            attr.move(moved, a);
            EXPECT_TRUE(attr.areEqual(moved, b));
            attr.print(moved, out, 0, -1);
            attr.destroy(moved);
            attr.destroy(b);
        }
        EXPECT_TRUE(counting.live.empty());
        EXPECT_EQ(counting.unknownFrees, 0);
        return out.str();
    }
};

}  // namespace OstraneLP
