#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kqocomm {

struct LzwOptions {
    // Widest code, 9 to 15; clients decompress with 12.
    int maxBits = 12;
    // Start with a clear code (256) and go on at the next byte boundary, as some streams do.
    bool leadingClear = false;
};

// Compresses bytes into the LZW stream a client decompresses for compressed reply bodies:
// literal codes 0 to 255, 256 the clear code, new strings from 257; codes packed least
// significant bit first, 9 bits wide at first. The stream follows the reader's timing, which
// lags the classic writer's by one code: a reader widens its codes after adding the entry at
// the mask of its width (511, 1023, ...), which it does only on reading the code after the one
// that made it, and it starts a new table without any clear code right after adding the
// entry at the widest mask (4095 for 12 bits). No code stands for more than 1024 bytes, the
// most a reader puts together for one code. Empty input gives an empty stream; options out of
// range are brought into it.
std::vector<uint8_t> LzwCompress(std::span<const uint8_t> input, LzwOptions options = {});

}  // namespace kqocomm
