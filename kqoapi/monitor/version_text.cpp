/*
 * Parses a version text into the packed form used to compare peers. ReadPart moves a shared
 * position past one part at a time, so the parts must be read in order, and a bad part is skipped
 * whole before the next is tried.
 */
#include "kqoapi/monitor/version_text.h"

#include <cstring>

#include "kqoapi/monitor/peer_version.h"

namespace kqoapi {
namespace {

constexpr std::size_t kTextSize = 32;
constexpr char kPrefix[] = "Version ";
constexpr std::size_t kPrefixSize = sizeof kPrefix - 1;

// Reads one '.'-separated decimal part; -1 when it is missing, negative or above 255.
int ReadPart(const char*& at, const char* end) {
    bool negative = false;
    if (at < end && *at == '-') {
        negative = true;
        ++at;
    }
    long value = 0;
    bool digits = false;
    while (at < end && *at >= '0' && *at <= '9') {
        // Stops growing once above 255, so the value never passes 2559 and a long run of digits
        // can't overflow.
        if (value <= 255) value = value * 10 + (*at - '0');
        digits = true;
        ++at;
    }
    while (at < end && *at != '.' && *at != '\0') ++at;
    // Whatever follows the digits has been skipped up to the dot, so "17b" reads as 17.
    if (at < end && *at == '.') ++at;
    if (!digits || negative || value > 255) return -1;
    return static_cast<int>(value);
}

}  // namespace

std::int32_t bMonitorVersionFromText(const char* text) {
    if (text == nullptr || text[0] == '\0') return 0;
    if (std::strncmp(text, kPrefix, kPrefixSize) != 0) return PeerVersion(1, 6, 2, 0);
    const char* at = text + kPrefixSize;
    const char* end = text + kPrefixSize;
    while (end < text + kTextSize && *end != '\0') ++end;
    const int a = ReadPart(at, end);
    const int b = ReadPart(at, end);
    // A major part of 0 is refused, but a minor part of 0 is valid.
    if (a <= 0 || b < 0) return PeerVersion(1, 17, 0, 0);
    const int c = ReadPart(at, end);
    const int d = ReadPart(at, end);
    // "Version 1.17.2" has no fourth part and gives 1.17.2.0.
    return PeerVersion(a, b, c < 0 ? 0 : c, d < 0 ? 0 : d);
}

}  // namespace kqoapi
