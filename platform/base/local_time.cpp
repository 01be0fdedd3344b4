#include "platform/base/local_time.h"

#include <ctime>

namespace platform {
namespace {

bool ToTm(std::int64_t utcSeconds, std::tm& out) {
    const auto t = static_cast<std::time_t>(utcSeconds);
    if (static_cast<std::int64_t>(t) != utcSeconds) return false;
    return ::localtime_r(&t, &out) != nullptr;
}

// Days from 1970-01-01 to a proleptic Gregorian date; months outside 1..12 roll into the year.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year += (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
    month = ((month - 1) % 12 + 12) % 12 + 1;
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t WallSeconds(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                         std::int64_t minute, std::int64_t second) {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace

std::optional<LocalTime> ToLocalTime(std::int64_t utcSeconds) {
    std::tm tm{};
    if (!ToTm(utcSeconds, tm)) return std::nullopt;
    LocalTime local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.weekday = tm.tm_wday;
    local.yearDay = tm.tm_yday;
    local.daylight = tm.tm_isdst > 0;
    return local;
}

std::optional<std::int64_t> LocalToUtcSeconds(const LocalTime& local) {
    // Found through localtime_r alone: mktime re-reads the zone on every call, which other
    // threads' conversions may not overlap.
    const std::int64_t wall =
        WallSeconds(local.year, local.month, local.day, local.hour, local.minute, local.second);
    std::int64_t utc = wall;
    // The zone's offset at the guess moves the guess; a time a daylight-saving change skips or
    // repeats settles on one side of it.
    for (int step = 0; step < 3; ++step) {
        const std::optional<LocalTime> at = ToLocalTime(utc);
        if (!at) return std::nullopt;
        const std::int64_t offset =
            WallSeconds(at->year, at->month, at->day, at->hour, at->minute, at->second) - utc;
        if (wall - offset == utc) break;
        utc = wall - offset;
    }
    return utc;
}

std::string FormatLocalTime(std::int64_t utcSeconds, const char* format) {
    std::tm tm{};
    if (format == nullptr || !ToTm(utcSeconds, tm)) return {};
    char text[256];
    const std::size_t n = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, n);
}

std::int64_t UtcNowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace platform
