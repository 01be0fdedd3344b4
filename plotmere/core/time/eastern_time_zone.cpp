/*
 * Supplies the Eastern time zone rule, taken from the machine's registry when it holds a record of
 * the right size and from built-in values otherwise. The first request loads the rule and keeps it
 * for later ones, and an explicit load replaces it. One mutex guards the kept copy, and callers
 * get copies of their own.
 */
#include "plotmere/core/time/eastern_time_zone.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/little_endian.h"
#include "platform/base/machine_registry.h"

namespace {

using platform::ReadLittleInt32;
using platform::ReadLittleUInt16;
using platform::SystemTime;
using platform::TimeZoneInfo;

// Three 4-byte biases and two 16-byte dates: 12 + 32 = 44.
constexpr size_t kTziSize = 44;
constexpr size_t kMaxNameBytes = 64;

std::mutex g_easternZoneMutex;
std::optional<TimeZoneInfo> g_eastern;

// Takes 16 bytes, which the caller must have checked. The day of the week is stored before the
// day.
SystemTime ReadSystemTime(const uint8_t* p) {
    SystemTime st;
    st.year = ReadLittleUInt16(p);
    st.month = ReadLittleUInt16(p + 2);
    st.dayOfWeek = ReadLittleUInt16(p + 4);
    st.day = ReadLittleUInt16(p + 6);
    st.hour = ReadLittleUInt16(p + 8);
    st.minute = ReadLittleUInt16(p + 10);
    st.second = ReadLittleUInt16(p + 12);
    st.milliseconds = ReadLittleUInt16(p + 14);
    return st;
}

// A wide-character registry text, up to 64 bytes, ending at its first NUL;
// characters beyond ASCII become '?'.
std::string ReadWideName(const char* value) {
    const auto bytes = platform::ReadMachineValue(kEasternTimeZoneKey, value);
    std::string name;
    if (!bytes) return name;
    // Halving drops an odd last byte: 7 bytes give 3 characters.
    const size_t n = std::min(bytes->size(), kMaxNameBytes) / 2;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t c = ReadLittleUInt16(bytes->data() + 2 * i);
        if (c == 0) break;
        name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return name;
}

TimeZoneInfo ReadEasternTimeZone() {
    const auto tzi = platform::ReadMachineValue(kEasternTimeZoneKey, "TZI");
    // A key without a usable rule would leave a zeroed record, which is UTC:
    // the built-in rule is the better guess.
    const std::optional<TimeZoneInfo> parsed = tzi ? ParseTziRecord(*tzi) : std::nullopt;
    if (!parsed) return BuiltInEasternTimeZone();
    TimeZoneInfo zone = *parsed;
    zone.standardName = ReadWideName("Std");
    zone.daylightName = ReadWideName("Dlt");
    return zone;
}

}  // namespace

// The biases are minutes to add to local time to get UTC: 300 in winter, 300 - 60 = 240 in summer.
// With no year set, day counts weekdays within the month: the first in November, the second in
// March.
TimeZoneInfo BuiltInEasternTimeZone() {
    TimeZoneInfo zone;
    zone.bias = 300;
    zone.daylightBias = -60;
    zone.standardDate.month = 11;
    zone.standardDate.day = 1;
    zone.standardDate.hour = 2;
    zone.daylightDate.month = 3;
    zone.daylightDate.day = 2;
    zone.daylightDate.hour = 2;
    return zone;
}

std::optional<TimeZoneInfo> ParseTziRecord(std::span<const uint8_t> bytes) {
    // The fixed offsets below reach up to byte 28 + 16 = 44, so a shorter record would be read
    // past its end.
    if (bytes.size() != kTziSize) return std::nullopt;
    const uint8_t* p = bytes.data();
    TimeZoneInfo zone;
    zone.bias = ReadLittleInt32(p);
    zone.standardBias = ReadLittleInt32(p + 4);
    zone.daylightBias = ReadLittleInt32(p + 8);
    zone.standardDate = ReadSystemTime(p + 12);
    zone.daylightDate = ReadSystemTime(p + 28);
    return zone;
}

void LoadEasternTimeZone() {
    // Read before locking, so other threads don't wait for the registry.
    TimeZoneInfo zone = ReadEasternTimeZone();
    std::lock_guard lock(g_easternZoneMutex);
    g_eastern = std::move(zone);
}

TimeZoneInfo GetEasternTimeZone() {
    {
        // The block lets the lock go before LoadEasternTimeZone takes the same mutex, which would
        // otherwise deadlock.
        std::lock_guard lock(g_easternZoneMutex);
        if (g_eastern) return *g_eastern;
    }
    LoadEasternTimeZone();
    std::lock_guard lock(g_easternZoneMutex);
    // Nothing here empties the rule once it is set. Two threads may both load on first use; the
    // later store wins.
    return *g_eastern;
}
