#pragma once

#include <ios>

namespace OstraneLP {

// Seeking in a put area whose current position is also the end of the data:
// a seek may only move back, truncating what was written.
struct fndsb_OutSeek {
    // The data length after the seek, or -1 when the seek is impossible
    // (forward, before the start, or not for output).
    static std::streamoff newLength(std::streamoff offset, std::ios_base::seekdir direction,
                                    std::ios_base::openmode which, std::streamoff length);
};

}  // namespace OstraneLP
