#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {

// Checks shared by the tests of the aggregate values.
struct AggregateChecks {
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
