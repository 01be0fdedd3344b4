/*
 * Builds wire records byte by byte for the tests and reads numbers back in host order. WireRecord
 * starts zeroed at a fixed size, and its setters return the record so that calls can be chained.
 * Offsets aren't checked, so a field must lie wholly within that size.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/number_forms.h"

namespace kqoapi::testing {

// A wire record built field by field at its offsets, in network order.
struct WireRecord {
    std::vector<unsigned char> bytes;

    explicit WireRecord(std::size_t size) : bytes(size, 0) {}
    WireRecord& Word(int offset, std::int64_t value) {
        // The wide parameter takes signed and unsigned words alike; the cast keeps the low 32
        // bits, so a float's bits pass through unchanged.
        WriteNetworkWord(&bytes[offset], static_cast<std::int32_t>(value));
        return *this;
    }
    WireRecord& Float(int offset, float value) {
        return Word(offset, std::bit_cast<std::uint32_t>(value));
    }
    WireRecord& Byte(int offset, unsigned value) {
        bytes[offset] = static_cast<unsigned char>(value);
        return *this;
    }
    WireRecord& Short(int offset, int value) {
        // High byte first: 272 is written as 1, 16.
        bytes[offset] = static_cast<unsigned char>(value >> 8);
        bytes[offset + 1] = static_cast<unsigned char>(value);
        return *this;
    }
    WireRecord& Text(int offset, const std::string& text) {
        // No NUL is added; the zeros from the constructor end the text if room is left behind it.
        std::memcpy(&bytes[offset], text.data(), text.size());
        return *this;
    }
    WireRecord& Double(int offset, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i)
            bytes[offset + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        return *this;
    }
};

inline double HostDouble(const unsigned char* base, int offset) {
    return ReadHostDouble(base + offset);
}
inline std::int32_t HostInt(const unsigned char* base, int offset) {
    return ReadHostWord(base + offset);
}

}  // namespace kqoapi::testing
