#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

// Reads variable-width codes packed least significant bit first.
class CodeReader {
public:
    CodeReader(const unsigned char* input, std::size_t length)
        : m_input(input), m_totalBits(length * 8) {}

    // False when fewer than width bits are left; the position stays where it was.
    bool Read(int width, int& code) {
        if (m_bit + static_cast<std::size_t>(width) > m_totalBits) return false;
        const std::size_t index = m_bit >> 3;
        const unsigned shift = m_bit & 7;
        std::uint32_t window = m_input[index] | static_cast<std::uint32_t>(m_input[index + 1]) << 8;
        if (shift + width > 16) window |= static_cast<std::uint32_t>(m_input[index + 2]) << 16;
        code = static_cast<int>((window >> shift) & ((1u << width) - 1));
        m_bit += static_cast<std::size_t>(width);
        return true;
    }

    // Drops the rest of the byte that holds the last bit read.
    void SkipToByteBoundary() { m_bit = (m_bit + 7) & ~static_cast<std::size_t>(7); }

    // A stream ends with its last code and at most the padding of that code's last byte; a
    // whole byte more means the stream was cut inside a code.
    bool EndedInsideACode() const { return m_totalBits - m_bit >= 8; }

private:
    const unsigned char* m_input;
    std::size_t m_totalBits;
    std::size_t m_bit = 0;
};

}  // namespace kqoapi
