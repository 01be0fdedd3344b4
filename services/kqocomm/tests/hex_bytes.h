/*
 * Turns hex text into bytes and back, and appends zero-terminated text or big-endian words to a
 * byte vector.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kqocomm::test {

// "00 0a ff" -> {0x00, 0x0a, 0xff}; blanks and line breaks are ignored.
inline std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        // Skips all but hex digits, even between the two digits of a byte, so "0 a" still gives
        // 0x0a.
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // A last digit without a partner is dropped: "0a f" gives only 0x0a.
    return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The separator goes before a byte, so the text never ends in one; byte 16 starts the
        // second row.
        if (i > 0) out += (i % 16 == 0) ? '\n' : ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline void AppendText(std::vector<uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

inline void AppendWord(std::vector<uint8_t>& out, uint32_t word) {
    // 0x01020304 appends 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace kqocomm::test
