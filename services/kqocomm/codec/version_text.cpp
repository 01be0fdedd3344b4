/*
 * Reads a packed version number out of a peer's description text. The text is cut to 32 characters
 * and at its first NUL, the prefix is checked, and up to four dotted parts go through
 * LeadingNumber into PackVersion; fixed versions stand in for text that can't be used.
 */
#include "services/kqocomm/codec/version_text.h"

#include <algorithm>
#include <optional>
#include <string>

#include "services/kqocomm/codec/msg_header.h"

namespace kqocomm {
namespace {

// A leading decimal number as atoi reads it; nullopt for an empty part.
std::optional<long> LeadingNumber(std::string_view part) {
    if (part.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (part[0] == '-' || part[0] == '+') {
        negative = part[0] == '-';
        ++i;
    }
    long value = 0;
    // The bound on value stops the loop once it has six digits, long before a long could overflow:
    // 1234567 reads as 123456.
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9' && value < 100000; ++i)
        value = value * 10 + (part[i] - '0');
    return negative ? -value : value;
}

}  // namespace

int32_t VersionFromText(std::string_view description) {
    description = description.substr(0, std::min<size_t>(description.size(), 32));
    description = description.substr(0, description.find('\0'));
    if (description.empty()) return 0;
    constexpr std::string_view kPrefix = "Version ";
    if (description.substr(0, kPrefix.size()) != kPrefix) return PackVersion(1, 6, 2, 0);
    std::string_view rest = description.substr(kPrefix.size());
    std::optional<long> parts[4];
    for (auto& part : parts) {
        // A default view has null data, which marks that the previous part had no dot after it.
        if (rest.data() == nullptr) break;
        const size_t dot = rest.find('.');
        part = LeadingNumber(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    if (!parts[0] || !parts[1] || *parts[0] <= 0 || *parts[1] < 0) return PackVersion(1, 17, 0, 0);
    // Parts that are missing or negative become 0, so "Version 1.7" packs as 1, 7, 0, 0.
    const auto byte = [](const std::optional<long>& part) {
        return part && *part >= 0 ? static_cast<int>(*part & 0xFF) : 0;
    };
    return PackVersion(byte(parts[0]), byte(parts[1]), byte(parts[2]), byte(parts[3]));
}

}  // namespace kqocomm
