/*
 * Reads the three parts from one view that shrinks past each dot, and compares triples part by
 * part, the first difference deciding.
 */
#include "plotmere/core/format/versions.h"

#include <cctype>
#include <tuple>

namespace {

constexpr uint32_t kMaxPart = 0xFFFF;

// The leading number of the part up to the next '.', as atoi reads it.
uint16_t ReadPart(std::string_view& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    uint32_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
        // Clamping at each digit also keeps the 32-bit value from overflowing: it reaches at most
        // 65535 * 10 + 9.
        if (value > kMaxPart) value = kMaxPart;
    }
    // Other text after the digits is skipped: "5.2b.1" reads as 5, 2, 1.
    const size_t dot = text.find('.', i);
    // Without a dot the view becomes empty, so the parts still to come read as 0.
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    return static_cast<uint16_t>(value);
}

}  // namespace

void ParseVersion(std::string_view text, uint16_t* a, uint16_t* b, uint16_t* c) {
    *a = ReadPart(text);
    *b = ReadPart(text);
    *c = ReadPart(text);
}

int32_t CompareVersions(uint16_t a1, uint16_t b1, uint16_t c1, uint16_t a2, uint16_t b2,
                        uint16_t c2) {
    // Tuples compare numerically from the left, so 5.10.0 is above 5.9.9.
    const auto left = std::tie(a1, b1, c1);
    const auto right = std::tie(a2, b2, c2);
    if (left > right) return 1;
    return left < right ? -1 : 0;
}
