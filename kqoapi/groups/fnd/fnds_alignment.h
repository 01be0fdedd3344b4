#pragma once

#include <cstddef>

namespace OstraneLP {

// Alignment arithmetic of the pooled allocators. The maximum alignment is the
// platform's (16 on x86-64, where long double and the SSE types need it), so
// every block header is padded to it and no caller's object lands misaligned.
struct fnds_Alignment {
    static constexpr int MAX_ALIGNMENT = static_cast<int>(alignof(std::max_align_t));

    // Bytes to add to address to reach the next multiple of alignment (a power
    // of two); 0 when it is already aligned. Computed on the full address.
    static int calculateAlignmentOffset(const void* address, int alignment);

    // The natural alignment of an object of size bytes: the largest power of
    // two that divides size, at most MAX_ALIGNMENT (1 for odd sizes).
    static int calculateAlignmentFromSize(int size);

    // size rounded up to a multiple of alignment (a power of two); a result
    // past INT_MAX is a bad_alloc.
    static int roundUpToAlignment(int size, int alignment);
};

}  // namespace OstraneLP
