/*
 * Wraps the shared version parsing and comparison in a value type, and grades a program version
 * against the latest and the oldest supported one.
 */
#include "plotmere/server/protocol/program_version.h"

#include "plotmere/core/format/versions.h"

ProgramVersion ProgramVersion::Parse(std::string_view text) {
    ProgramVersion version;
    ParseVersion(text, &version.major, &version.minor, &version.build);
    return version;
}

std::string ProgramVersion::ToText() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

int32_t ProgramVersion::Compare(const ProgramVersion& other) const {
    return CompareVersions(major, minor, build, other.major, other.minor, other.build);
}

int32_t VersionStanding(const ProgramVersion& program, const ProgramVersion& latest,
                        const ProgramVersion& oldest) {
    // Tested first, so a version at or above latest is current whatever oldest says. With latest
    // 5.2.0 and oldest 5.0.0, both 5.1.0 and 5.0.0 give 2, and 4.9.9 gives 3.
    if (program.Compare(latest) >= 0) return 1;
    return program.Compare(oldest) < 0 ? 3 : 2;
}
