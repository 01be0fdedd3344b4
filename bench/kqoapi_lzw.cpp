// Decompression speed of LZW reply bodies, into one buffer and record by record, for history
// points (which compress well) and for random bytes (which don't).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kqoapi/lzw/cde.h"
#include "kqoapi/tests/lzw_reference_compressor.h"

namespace {

using Bytes = std::vector<unsigned char>;

// 1 MiB, a multiple of the 16-byte record, so the points fill it exactly with 65536 records.
constexpr std::size_t kSize = 1 << 20;

Bytes Points() {
    // A fixed seed gives the same data, and so the same packed size, in each run.
    std::mt19937 random(1);
    Bytes data(kSize, 0);
    for (std::size_t i = 0; i + 16 <= kSize; i += 16) {
        // Simply counts up by one per record, with no regard for the calendar.
        const auto date = static_cast<std::uint32_t>(20260101 + i / 16);
        const std::uint32_t price = 1000 + random() % 16;
        // The date is stored high byte first and the price low byte first: 20260101 becomes 01 35
        // 25 05, and 1000 becomes E8 03 00 00. Bytes 4 to 11 of the record stay zero.
        for (int k = 0; k < 4; ++k) data[i + k] = static_cast<unsigned char>(date >> (24 - 8 * k));
        for (int k = 0; k < 4; ++k) data[i + 12 + k] = static_cast<unsigned char>(price >> (8 * k));
    }
    return data;
}

Bytes RandomBytes() {
    std::mt19937 random(2);
    Bytes data(kSize);
    for (auto& b : data) b = static_cast<unsigned char>(random());
    return data;
}

void Report(benchmark::State& state) {
    // Counts unpacked bytes, so speeds compare across inputs that pack differently.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}

void IntoBuffer(benchmark::State& state, const Bytes& data) {
    const Bytes packed = kqoapi::testing::LzwCompress(data);
    // One codec serves all iterations. Making it and packing the data are not timed.
    auto codec = kqoapi::cde_create(kqoapi::kCdeDecompress, 12, kSize);
    Bytes output(kSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            codec->Decompress(packed.data(), static_cast<long>(packed.size()), output.data()));
    }
    Report(state);
}

void ByRecord(benchmark::State& state, const Bytes& data) {
    const Bytes packed = kqoapi::testing::LzwCompress(data);
    auto codec = kqoapi::cde_create(kqoapi::kCdeDecompress, 12, 0);
    long records = 0;
    for (auto _ : state) {
        codec->DecompressRecords(
            packed.data(), static_cast<long>(packed.size()), 16,
            [](const unsigned char*, void* user) {
                // The lambda captures nothing, so the counter reaches it through the user pointer.
                // It runs on across iterations.
                return static_cast<int>(++*static_cast<long*>(user));
            },
            &records);
    }
    benchmark::DoNotOptimize(records);
    Report(state);
}

void BM_LzwPointsIntoBuffer(benchmark::State& state) {
    IntoBuffer(state, Points());
}
void BM_LzwRandomIntoBuffer(benchmark::State& state) {
    IntoBuffer(state, RandomBytes());
}
void BM_LzwPointsByRecord(benchmark::State& state) {
    ByRecord(state, Points());
}

BENCHMARK(BM_LzwPointsIntoBuffer);
BENCHMARK(BM_LzwRandomIntoBuffer);
BENCHMARK(BM_LzwPointsByRecord);

}  // namespace
BENCHMARK_MAIN();
