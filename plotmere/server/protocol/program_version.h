#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's version as the own server sees it: three 16-bit numbers
// compared by major, then minor, then build.
struct ProgramVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;

    // "a.b.c"; a missing part is 0 (ParseVersion's rules).
    static ProgramVersion Parse(std::string_view text);
    // "%u.%u.%u".
    std::string ToText() const;
    // 1, 0 or -1 as this version is above, equal to or below the other.
    int32_t Compare(const ProgramVersion& other) const;
};

// What an accepted logon means for this version: 1 current, 2 a newer version
// exists, 3 this version is no longer supported (older than `oldest` as well
// as `latest`).
int32_t VersionStanding(const ProgramVersion& program, const ProgramVersion& latest,
                        const ProgramVersion& oldest);
