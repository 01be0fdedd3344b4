#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Takes choices and bytes off the front of a harness's input. Past the end
// every choice is 0 and every run of bytes empty, so any input is a valid
// sequence of choices.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_bytes(data, size) {}

    bool Empty() const { return m_bytes.empty(); }
    size_t Size() const { return m_bytes.size(); }

    uint8_t Byte() {
        if (m_bytes.empty()) return 0;
        const uint8_t b = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return b;
    }
    bool Bool() { return (Byte() & 1) != 0; }
    // A value in [0, count), count > 0, from one byte (count <= 256) or two. (Each byte is
    // taken in a statement of its own: the order of operands is the compiler's, and the g++
    // replay must read an input as the clang fuzzer did.)
    uint32_t Below(uint32_t count) {
        uint32_t raw = Byte();
        if (count > 256) raw = raw << 8 | Byte();
        return raw % count;
    }
    // Four bytes, least significant first.
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= uint32_t{Byte()} << (8 * i);
        return value;
    }

    // The next `count` bytes, or as many as are left.
    std::span<const uint8_t> Bytes(size_t count) {
        const std::span<const uint8_t> taken = m_bytes.first(std::min(count, m_bytes.size()));
        m_bytes = m_bytes.subspan(taken.size());
        return taken;
    }
    // A run whose length is the next byte.
    std::span<const uint8_t> ShortBytes() { return Bytes(Byte()); }
    std::string ShortText() {
        const std::span<const uint8_t> bytes = ShortBytes();
        return {bytes.begin(), bytes.end()};
    }
    std::span<const uint8_t> Rest() { return Bytes(m_bytes.size()); }
    std::string RestText() {
        const std::span<const uint8_t> bytes = Rest();
        return {bytes.begin(), bytes.end()};
    }
    std::vector<uint8_t> RestVector() {
        const std::span<const uint8_t> bytes = Rest();
        return {bytes.begin(), bytes.end()};
    }

private:
    std::span<const uint8_t> m_bytes;
};
