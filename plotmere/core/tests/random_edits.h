#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// One round of a random-input test: 1 to maxEdits edits of a good record's
// bytes, each replacing, removing or inserting one byte at a random place.
// An edit of an empty record inserts.
inline void ApplyRandomEdits(std::vector<uint8_t>& bytes, std::mt19937& rng, int maxEdits) {
    const int edits = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxEdits));
    for (int e = 0; e < edits; ++e) {
        if (bytes.empty()) {
            bytes.push_back(static_cast<uint8_t>(rng()));
            continue;
        }
        const size_t at = rng() % bytes.size();
        switch (rng() % 3) {
            case 0:
                bytes[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             static_cast<uint8_t>(rng()));
        }
    }
}
