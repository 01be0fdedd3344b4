#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kqocomm {

// One BER element of a client's payload, with its inner elements when it is constructed.
struct BerElement {
    static constexpr uint8_t kUniversal = 0x00;
    static constexpr uint8_t kContext = 0x80;

    uint8_t tagClass = kUniversal;
    bool constructed = false;
    uint32_t tag = 0;
    std::span<const uint8_t> contents;  // of a primitive element
    std::vector<BerElement> children;   // of a constructed one

    bool Is(uint8_t cls, bool isConstructed, uint32_t number) const {
        return tagClass == cls && constructed == isConstructed && tag == number;
    }
    // A primitive INTEGER's value: one to eight octets, two's complement.
    std::optional<int64_t> Integer() const;
};

// Reads the element at the start of `bytes`, definite or indefinite lengths alike. Nothing from
// a client is trusted: a length is never believed past the bytes there, nesting stops at 32
// levels and a payload at 4096 elements, and an indefinite length must be constructed and end
// in end-of-contents. False for anything else; *used is the octets the element took.
bool ReadBerElement(std::span<const uint8_t> bytes, BerElement* element, size_t* used);

}  // namespace kqocomm
