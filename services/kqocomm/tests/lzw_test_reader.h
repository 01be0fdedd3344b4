#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kqocomm::test {

// A reader of compressed reply bodies written from the protocol's own description of the
// client's decompressor, so the service's compressor is proven against the protocol rather than
// against itself: the three ways a code is taken from the bytes, the table kept when a new one
// starts (its entries are only overwritten), the one-code lag of its widening, the new table
// after the widest entry, a leading clear code that skips to the next byte boundary. It is
// stricter than a client: a code beyond the next free one, a chain longer than a client
// follows or a string longer than it keeps is a failure.
class LzwTestReader {
public:
    explicit LzwTestReader(int maxBits = 12)
        : m_maxBits(maxBits), m_prefix(size_t{1} << maxBits), m_suffix(size_t{1} << maxBits) {}

    // The bytes, or nullopt when the stream breaks a rule above.
    std::optional<std::vector<uint8_t>> Read(std::span<const uint8_t> input) {
        m_input = input;
        m_position = 0;
        m_bitsLeft = 8;
        m_newTables = 0;
        m_widths.clear();
        Reset();
        std::vector<uint8_t> out;
        uint32_t code = 0;
        if (!Next(&code)) return out;
        bool havePrevious = false;
        uint32_t previous = 0;
        uint8_t lastFirst = 0;
        if (code == kClear) {
            if (m_bitsLeft != 8) {
                ++m_position;
                m_bitsLeft = 8;
            }
            if (!Next(&code)) return out;
            if (code > 255) return std::nullopt;
            out.push_back(static_cast<uint8_t>(code));
            previous = code;
            lastFirst = static_cast<uint8_t>(code);
            havePrevious = true;
            if (!Next(&code)) return out;
        }
        for (;;) {
            if (code == kClear) {
                Reset();
                if (!Next(&code)) return out;
                if (code > 255) return std::nullopt;
                out.push_back(static_cast<uint8_t>(code));
                previous = code;
                lastFirst = static_cast<uint8_t>(code);
                if (!Next(&code)) return out;
                continue;
            }
            std::vector<uint8_t> stack;
            uint32_t walk = code;
            if (code >= m_next) {
                if (code > m_next || !havePrevious) return std::nullopt;
                stack.push_back(lastFirst);
                walk = previous;
            }
            for (int steps = 0; walk > 255; ++steps) {
                if (steps > 2048 || stack.size() >= kStack) return std::nullopt;
                stack.push_back(m_suffix[walk]);
                walk = m_prefix[walk];
            }
            const auto first = static_cast<uint8_t>(walk);
            out.push_back(first);
            out.insert(out.end(), stack.rbegin(), stack.rend());
            if (havePrevious) AddEntry(previous, first);
            previous = code;
            lastFirst = first;
            havePrevious = true;
            if (!Next(&code)) return out;
        }
    }

    // How often the table started anew without a clear code during the last Read.
    int NewTables() const { return m_newTables; }
    // The widths of the codes of the last Read, in order.
    const std::vector<int>& Widths() const { return m_widths; }

private:
    static constexpr uint32_t kClear = 256;
    static constexpr size_t kStack = 1024;

    void Reset() {
        m_next = 257;
        m_width = 9;
    }

    void AddEntry(uint32_t prefix, uint8_t suffix) {
        const uint32_t entry = m_next++;
        m_prefix[entry] = prefix;
        m_suffix[entry] = suffix;
        if (entry < (1u << m_width) - 1) return;
        if (++m_width <= m_maxBits) return;
        Reset();
        ++m_newTables;
    }

    uint32_t Byte(size_t i) const { return m_input[m_position + i]; }

    bool Next(uint32_t* code) {
        const int w = m_width;
        const uint32_t mask = (1u << w) - 1;
        const size_t left = m_input.size() - m_position;
        if (m_bitsLeft == 8) {
            if (left < 2) return false;
            *code = (Byte(0) | Byte(1) << 8) & mask;
            m_position += 1;
            m_bitsLeft = 16 - w;
        } else if (m_bitsLeft + 8 < w) {
            if (left < 3) return false;
            *code = ((Byte(0) | Byte(1) << 8 | Byte(2) << 16) >> (8 - m_bitsLeft)) & mask;
            m_position += 2;
            m_bitsLeft = m_bitsLeft - w + 16;
        } else {
            if (left < 2) return false;
            *code = ((Byte(0) | Byte(1) << 8) >> (8 - m_bitsLeft)) & mask;
            if (w == m_bitsLeft + 8) {
                m_position += 2;
                m_bitsLeft = 8;
            } else {
                m_position += 1;
                m_bitsLeft = m_bitsLeft - w + 8;
            }
        }
        m_widths.push_back(w);
        return true;
    }

    int m_maxBits;
    std::vector<uint32_t> m_prefix;
    std::vector<uint8_t> m_suffix;
    std::span<const uint8_t> m_input;
    size_t m_position = 0;
    int m_bitsLeft = 8;
    uint32_t m_next = 257;
    int m_width = 9;
    int m_newTables = 0;
    std::vector<int> m_widths;
};

}  // namespace kqocomm::test
