#pragma once

#include <cstdint>
#include <vector>

namespace kqoapi {

// The data of a feature entry of the enable-feature reply, in network order. Its first word
// selects the form:
//   0, a byte block: int32 length L, then L bytes;
//   1, indexed lists: int32 list count m, then m lists {int32 kind, int32 length k, k pairs of
//      two int32}; a list of kind 1 holds its values in the first word of each pair, kind 2 in
//      the second.
struct TaggedData {
    std::vector<unsigned char> block;  // form 0
    std::vector<std::int32_t> values;  // form 1: the list at the caller's index
};

// Reads tagged data at `data` (the form word first), at most `available` bytes. Form 1 takes
// the list at *index and moves the index on to the next list, wrapping to 0. The bytes it
// consumed, or -1917 for an unknown form or kind, a list length of 0 or less, or data that
// run past `available`.
long ReadTaggedData(const unsigned char* data, long available, int* index, TaggedData& out);

}  // namespace kqoapi
