// Random allocate / deallocate / release sequences against a model of the
// blocks handed out: every block aligned as promised, no two live blocks
// overlapping, and every byte a block was given still there when it goes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>

#include "kqoapi/groups/fnd/fndma_multipoolallocator.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

// What the model remembers of a block: its size, and the byte it was filled with, which must still
// be there later.
struct Block {
    int size;
    unsigned char fill;
};

// Plays random steps on one allocator and mirrors them in d_live. Each block is filled when handed
// out and verified before it goes back, so a write by the allocator into a live block is noticed
// at the latest in the final release.
class ModelRun {
public:
    ModelRun(fndma_ManagedAllocator* allocator, std::function<int(int)> alignmentOf,
             bool freesBlocks)
        : d_allocator(allocator),
          d_alignmentOf(std::move(alignmentOf)),
          d_freesBlocks(freesBlocks) {}

    void run(int steps, unsigned seed) {
        std::mt19937 random(seed);
        // Fatal assertions leave only the helper they are in, so the loop itself has to stop once
        // a failure is recorded.
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            const int choice = static_cast<int>(random() % 1000);
            // Out of 1000, about 3 steps release everything, about 397 free a random live block
            // and the rest allocate. With nothing live, a free turns into an allocation.
            if (choice < 3) {
                release();
            } else if (choice < 400 && !d_live.empty()) {
                auto it = d_live.begin();
                std::advance(it, random() % d_live.size());
                deallocate(it);
            } else {
                // The fill is the step number modulo 256, so neighbouring blocks mostly differ and
                // an overlap shows as a wrong byte.
                allocate(randomSize(random), static_cast<unsigned char>(step));
            }
        }
        release();
    }

private:
    static int randomSize(std::mt19937& random) {
        // Seven in ten sizes are 0 to 64, two in ten are 65 to 2064, and one in ten is 2049 to
        // 20048. Zero is included on purpose for the null check in allocate.
        const int band = static_cast<int>(random() % 10);
        if (band < 7) return static_cast<int>(random() % 65);
        if (band < 9) return 65 + static_cast<int>(random() % 2000);
        return 2049 + static_cast<int>(random() % 18000);
    }

    void allocate(int size, unsigned char fill) {
        auto* address = static_cast<unsigned char*>(d_allocator->allocate(size));
        if (size == 0) {
            EXPECT_EQ(nullptr, address);
            return;
        }
        ASSERT_NE(nullptr, address);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(address) % d_alignmentOf(size)) << size;
        // Live blocks are disjoint and sorted by address, so comparing with the nearest neighbour
        // on each side is enough to rule out any overlap.
        auto next = d_live.lower_bound(address);
        if (next != d_live.end()) {
            ASSERT_LE(address + size, next->first) << "overlaps the next";
        }
        if (next != d_live.begin()) {
            auto previous = std::prev(next);
            ASSERT_LE(previous->first + previous->second.size, address) << "overlaps the previous";
        }
        std::memset(address, fill, static_cast<std::size_t>(size));
        d_live.emplace(address, Block{size, fill});
    }

    void check(unsigned char* address, const Block& block) {
        for (int i = 0; i < block.size; ++i) {
            ASSERT_EQ(block.fill, address[i]) << "byte " << i << " of " << block.size;
        }
    }

    void deallocate(std::map<unsigned char*, Block>::iterator it) {
        // Must come before the block is handed back, because the allocator may then reuse its
        // bytes.
        check(it->first, it->second);
        d_allocator->deallocate(it->first);
        // A sequential allocator keeps what it handed out until it is released.
        if (d_freesBlocks) d_live.erase(it);
    }

    void release() {
        for (const auto& [address, block] : d_live) check(address, block);
        // Called after the checks, since the addresses in the model are no longer readable once
        // the memory is released.
        d_allocator->release();
        d_live.clear();
    }

    // Not owned; the allocator must outlive the run.
    fndma_ManagedAllocator* d_allocator;
    std::function<int(int)> d_alignmentOf;
    bool d_freesBlocks;
    std::map<unsigned char*, Block> d_live;
};

int maximum(int) {
    return fnds_Alignment::MAX_ALIGNMENT;
}

TEST(FndmaManagedAllocatorModel, Multipool) {
    CountingAllocator upstream;
    for (int numPools : {1, 5, 12}) {
        auto allocator = std::make_unique<fndma_MultipoolAllocator>(numPools, &upstream);
        // The seed depends on the pool count, so each count gets its own sequence, and the same
        // one on each run.
        ModelRun(allocator.get(), &maximum, true).run(4000, 1000u + numPools);
        // Destroying the allocator must return what it took from upstream, which the next line
        // checks.
        allocator.reset();
        EXPECT_TRUE(upstream.live.empty()) << numPools;
    }
    EXPECT_EQ(0, upstream.unknownFrees);
}

TEST(FndmaManagedAllocatorModel, Sequential) {
    CountingAllocator upstream;
    for (auto strategy :
         {fndma_BufferAllocator::NATURAL_ALIGNMENT, fndma_BufferAllocator::MAXIMUM_ALIGNMENT}) {
        auto allocator = std::make_unique<fndma_SequentialAllocator>(strategy, &upstream);
        // Under natural alignment the promise depends on the size of each block, so the model asks
        // for it per request; otherwise it is the same maximum throughout.
        const auto alignmentOf = strategy == fndma_BufferAllocator::NATURAL_ALIGNMENT
                                     ? &fnds_Alignment::calculateAlignmentFromSize
                                     : &maximum;
        ModelRun(allocator.get(), alignmentOf, false).run(4000, 77u + strategy);
        allocator.reset();
        EXPECT_TRUE(upstream.live.empty());
    }
    EXPECT_EQ(0, upstream.unknownFrees);
}

}  // namespace
}  // namespace OstraneLP
