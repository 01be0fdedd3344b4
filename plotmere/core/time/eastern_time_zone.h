#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/system_time.h"

// US Eastern time, in which session windows are kept in files. Read from the
// machine's time-zone key; without it, the built-in rule: bias 300 minutes,
// daylight time (bias -60) from the second Sunday of March to the first
// Sunday of November, both at 2:00.

inline constexpr char kEasternTimeZoneKey[] =
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\TIME ZONES\\Eastern Standard Time";

platform::TimeZoneInfo BuiltInEasternTimeZone();

// The 44-byte "TZI" value: bias, standard bias, daylight bias, standard date,
// daylight date, little-endian. nullopt for any other length.
std::optional<platform::TimeZoneInfo> ParseTziRecord(std::span<const uint8_t> bytes);

// Re-reads the process-wide record (at start-up; tests after injecting a key).
void LoadEasternTimeZone();
// The process-wide record, read on first use.
platform::TimeZoneInfo GetEasternTimeZone();
