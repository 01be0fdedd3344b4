#pragma once

#include <cstddef>
#include <cstdint>

namespace kqocomm {

// How the points or ticks of a reply travel, by the reply's compression word.
enum class Compression : int32_t {
    Plain = 0,
    Lzw = 1,
    // Histories only: each point as one 16-byte record {date, 0, value}.
    Interleaved = 2,
};

// The most a compressed stream may take for `size` bytes: no code of at most 12 bits stands
// for less than one byte. Replies are cut so that even this fits a client's largest message.
constexpr size_t MostLzwBytes(size_t size) {
    return size + size / 2 + 4;
}

}  // namespace kqocomm
