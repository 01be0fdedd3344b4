// Small blocks through the pool and the multipool beside the global operator
// new / delete in the same run, in two patterns: one block allocated and freed
// at a time, and a batch of blocks allocated and then freed in turn.
#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "kqoapi/groups/fnd/fndma_multipoolallocator.h"
#include "kqoapi/groups/fnd/fndma_pool.h"

namespace {

using namespace OstraneLP;

// A multiple of the eight sizes, so a batch holds 32 whole cycles of the mix: 32 x 216 = 6912
// bytes requested.
constexpr int BATCH = 256;
// Request sizes of a typical mix of small records, cycled through.
constexpr int SIZES[] = {8, 24, 16, 40, 12, 64, 32, 20};
constexpr int NUM_SIZES = sizeof SIZES / sizeof SIZES[0];

void BM_NewDeleteSingle(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* block = ::operator new(size);
        // Letting the pointer escape keeps the compiler from removing the new / delete pair
        // altogether.
        benchmark::DoNotOptimize(static_cast<const void*>(block));
        ::operator delete(block);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewDeleteSingle)->Arg(16)->Arg(64);

void BM_PoolSingle(benchmark::State& state) {
    // The block size is fixed here, once for the run, so allocate takes no size. Construction
    // stays outside the timing.
    fndma_Pool pool(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        void* block = pool.allocate();
        benchmark::DoNotOptimize(static_cast<const void*>(block));
        pool.deallocate(block);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolSingle)->Arg(16)->Arg(64);

void BM_MultipoolSingle(benchmark::State& state) {
    fndma_MultipoolAllocator allocator(12);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The size is passed on each call, unlike the plain pool, while deallocate gets only the
        // pointer. Finding the right block size is thus part of what is timed.
        void* block = allocator.allocate(size);
        benchmark::DoNotOptimize(static_cast<const void*>(block));
        allocator.deallocate(block);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultipoolSingle)->Arg(16)->Arg(64);

void BM_NewDeleteBatch(benchmark::State& state) {
    std::vector<void*> blocks(BATCH);
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) {
            blocks[i] = ::operator new(static_cast<std::size_t>(SIZES[i % NUM_SIZES]));
        }
        benchmark::DoNotOptimize(blocks.data());
        // Blocks are freed in the order they were allocated, oldest first, in all three batch
        // benchmarks. Another order could change how an allocator reuses memory.
        for (void* block : blocks) ::operator delete(block);
    }
    // Counts blocks, not batches, so the rate can be set beside the single-block runs.
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_NewDeleteBatch);

void BM_PoolBatch(benchmark::State& state) {
    // One pool has one block size, so it must fit the largest request in SIZES, 64. Each of the
    // 256 blocks takes that size, even where the mix asks for 8.
    fndma_Pool pool(64);
    std::vector<void*> blocks(BATCH);
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) blocks[i] = pool.allocate();
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks) pool.deallocate(block);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_PoolBatch);

void BM_MultipoolBatch(benchmark::State& state) {
    fndma_MultipoolAllocator allocator(12);
    std::vector<void*> blocks(BATCH);
    for (auto _ : state) {
        // Uses the same cycle of sizes as the new / delete batch, so both serve identical
        // requests: 8, 24, 16 and so on, starting again at every eighth block.
        for (int i = 0; i < BATCH; ++i) blocks[i] = allocator.allocate(SIZES[i % NUM_SIZES]);
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks) allocator.deallocate(block);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_MultipoolBatch);

}  // namespace

BENCHMARK_MAIN();
