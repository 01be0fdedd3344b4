/*
 * Converts between bytes and the profile's text form. Writing puts the byte count before the
 * digits; reading checks that count against the caller's size and then against the number of
 * digits, so a truncated or altered value is refused whole and never returned in part.
 */
#include "plotmere/shell/app/profile_binary.h"

#include <charconv>
#include <string>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Lower-case digits are read too, though writing gives upper case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadProfileBinary(const platform::ProfileStore& profile,
                                                      std::string_view section,
                                                      std::string_view key, size_t size) {
    const std::optional<std::string> text = profile.GetString(section, key);
    if (!text) return std::nullopt;
    const size_t colon = text->find(':');
    if (colon == std::string::npos) return std::nullopt;
    size_t stored = 0;
    const char* begin = text->data();
    // The number must fill all the text before the colon: "4x:" stops early, and ":" alone or a
    // number too large for size_t gives an error.
    const auto [end, error] = std::from_chars(begin, begin + colon, stored);
    if (error != std::errc() || end != begin + colon || stored != size) return std::nullopt;
    const std::string_view hex = std::string_view(*text).substr(colon + 1);
    if (hex.size() != 2 * size) return std::nullopt;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "2C" gives 2 and 12, so 2 << 4 | 12 = 44.
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

bool WriteProfileBinary(platform::ProfileStore& profile, std::string_view section,
                        std::string_view key, std::span<const uint8_t> data) {
    std::string text = std::to_string(data.size()) + ':';
    text.reserve(text.size() + 2 * data.size());
    for (const uint8_t byte : data) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return profile.SetString(section, key, text);
}
