/*
 * Throws random bytes and damaged copies of a valid stream at both decompressing forms and checks
 * that they end within their bounds. Whether a stream decodes does not matter here. The same two
 * objects serve all rounds of a width, so state left by a failed stream also meets the next input.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kqoapi/lzw/cde.h"
#include "kqoapi/tests/lzw_reference_compressor.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr long kLimit = 512;
constexpr unsigned char kGuard = 0xEE;

// Runs both forms over the input; the sanitizers catch any stray access, the guard bytes any
// write past the limit.
void DecompressBothWays(cde& buffered, cde& recorded, const Bytes& input) {
    Bytes output(kLimit + 64, kGuard);
    // The ASSERT macros return from this helper only, which is why it returns void; the calling
    // test goes on with its next input.
    const long n =
        buffered.Decompress(input.data(), static_cast<long>(input.size()), output.data());
    ASSERT_GE(n, 0);
    ASSERT_LE(n, kLimit);
    for (std::size_t i = kLimit; i < output.size(); ++i) ASSERT_EQ(output[i], kGuard);
    long records = 0;
    recorded.DecompressRecords(
        input.data(), static_cast<long>(input.size()), 16,
        [](const unsigned char*, void* user) {
            return static_cast<int>(++*static_cast<long*>(user));
        },
        &records);
}

TEST(LzwRandomInputTest, RandomAndMutatedStreamsNeverCrash) {
    testing::TraceCapture capture;  // keeps the failure traces off the standard streams
    std::mt19937 random(20261212);
    for (const int bits : {9, 12}) {
        auto buffered = cde_create(kCdeDecompress, bits, kLimit);
        auto recorded = cde_create(kCdeDecompress, bits, 0);
        Bytes valid(3000);
        for (auto& b : valid) b = static_cast<unsigned char>('a' + random() % 5);
        const Bytes packed = testing::LzwCompress(valid, {.maxWidth = bits});
        for (int round = 0; round < 1500; ++round) {
            Bytes input(random() % 300);
            for (auto& b : input) b = static_cast<unsigned char>(random());
            DecompressBothWays(*buffered, *recorded, input);

            // The prefix is at least one byte shorter than the packed stream and may be empty,
            // which the loop condition checks before taking a remainder by its size.
            Bytes mutated(packed.begin(), packed.begin() + random() % packed.size());
            for (int flips = 1 + random() % 4; flips > 0 && !mutated.empty(); --flips) {
                // The XOR value runs from 1 to 255, so each step really changes its byte.
                mutated[random() % mutated.size()] ^=
                    static_cast<unsigned char>(1 + random() % 255);
            }
            DecompressBothWays(*buffered, *recorded, mutated);
            // Captured lines would otherwise pile up over thousands of failing streams.
            testing::TraceCapture::Lines().clear();
        }
    }
}

}  // namespace
}  // namespace kqoapi
