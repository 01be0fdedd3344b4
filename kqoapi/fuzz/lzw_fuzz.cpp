// The LZW decompressor of compressed reply bodies over any stream, in both its forms (into a
// bounded buffer, and as records), and over the stand-in service's compressor output: what that
// compressor writes decompresses to its input exactly.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/fuzz/fuzz_peer.h"
#include "kqoapi/lzw/cde.h"
#include "services/kqocomm/codec/lzw_compressor.h"

using namespace kqoapi;

namespace {

constexpr unsigned char kGuard = 0xEE;

int CountRecord(const unsigned char*, void* user) {
    return static_cast<int>(++*static_cast<long*>(user));
}

// Any stream: the output stays within the limit, the records within the output.
void DecompressAnything(FuzzInput& input) {
    const int bits = 9 + static_cast<int>(input.Below(7));
    const long limit = 1 + static_cast<long>(input.Below(4096));
    const long recordSize = 1 + static_cast<long>(input.Below(64));
    const std::vector<uint8_t> stream = input.RestVector();
    const auto staged =
        cde_create(input.Bool() ? kCdeDecompressStaged : kCdeDecompress, bits, limit);
    FUZZ_CHECK(staged != nullptr);
    std::vector<unsigned char> output(static_cast<std::size_t>(limit) + 16, kGuard);
    const long produced =
        staged->Decompress(stream.data(), static_cast<long>(stream.size()), output.data());
    FUZZ_CHECK(produced >= 0 && produced <= limit);
    for (std::size_t i = static_cast<std::size_t>(limit); i < output.size(); ++i)
        FUZZ_CHECK(output[i] == kGuard);

    const auto recorded = cde_create(kCdeDecompress, bits, 0);
    long records = 0;
    recorded->DecompressRecords(stream.data(), static_cast<long>(stream.size()), recordSize,
                                CountRecord, &records);
}

void RoundTrip(FuzzInput& input) {
    kqocomm::LzwOptions options;
    options.maxBits = 9 + static_cast<int>(input.Below(7));
    options.leadingClear = input.Bool();
    const std::vector<uint8_t> original = input.RestVector();
    const std::vector<uint8_t> packed = kqocomm::LzwCompress(original, options);
    const auto codec =
        cde_create(kCdeDecompress, options.maxBits, static_cast<long>(original.size()));
    std::vector<unsigned char> output(original.size() + 1, kGuard);
    const long produced =
        codec->Decompress(packed.data(), static_cast<long>(packed.size()), output.data());
    FUZZ_CHECK(produced == static_cast<long>(original.size()));
    output.resize(original.size());
    FUZZ_CHECK(output == original);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.Bool()) {
        RoundTrip(input);
    } else {
        DecompressAnything(input);
    }
    return 0;
}
