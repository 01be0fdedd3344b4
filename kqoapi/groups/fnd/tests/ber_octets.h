/*
 * Converts octets to hex text and back so that a test can write its input and compare its output
 * in one form. BerInput::fromHex chains octetsOf into a stream to read, while the hexOf overloads
 * all end in the pointer-and-length one.
 */
#pragma once

#include <cstdio>
#include <ios>
#include <string>

#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"

namespace OstraneLP {

// "1F 81 48" from the octets; and back, spaces ignored.
inline std::string hexOf(const char* octets, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        char pair[4];
        // Without the cast a signed char such as 0x81 would widen to FFFFFF81 and be cut to fit
        // pair.
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X",
                      static_cast<unsigned char>(octets[i]));
        text += pair;
    }
    return text;
}

inline std::string hexOf(const std::string& octets) {
    return hexOf(octets.data(), static_cast<int>(octets.size()));
}

inline std::string hexOf(const fndsb_MemOutStreamBuf& buffer) {
    return hexOf(buffer.data(), buffer.length());
}

inline std::string octetsOf(const std::string& hex) {
    std::string octets;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == ' ') continue;
        octets += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        // Together with the loop's own step this passes both digits: in "1F 81" i goes from 0 to
        // 2, the space.
        ++i;
    }
    return octets;
}

// A read-only input over its own copy of the octets, which reports how far
// it has been read.
class BerInput {
public:
    explicit BerInput(std::string octets)
        : d_octets(std::move(octets)),
          d_buffer(d_octets.data(), static_cast<int>(d_octets.size())) {}
    static BerInput fromHex(const std::string& hex) { return BerInput(octetsOf(hex)); }
    BerInput(const BerInput&) = delete;
    BerInput& operator=(const BerInput&) = delete;
    // Builds a new stream over the moved string, so reading starts again at position 0.
    BerInput(BerInput&& other) : BerInput(std::move(other.d_octets)) {}

    std::streambuf* stream() { return &d_buffer; }
    int position() {
        return static_cast<int>(d_buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in));
    }

private:
    // Must stay declared before d_buffer, which is initialised from its data pointer.
    std::string d_octets;
    fndsb_FixedMemInStreamBuf d_buffer;
};

}  // namespace OstraneLP
