#include "platform/base/local_time.h"

#include <ctime>

namespace platform {
namespace {

bool ToTm(std::int64_t utcSeconds, std::tm& out) {
    const auto t = static_cast<std::time_t>(utcSeconds);
    if (static_cast<std::int64_t>(t) != utcSeconds) return false;
    return ::localtime_r(&t, &out) != nullptr;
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
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    tm.tm_wday = -1;
    // -1 is also 1969-12-31 23:59:59 UTC; the fields it leaves tell a failure apart.
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return std::nullopt;
    return static_cast<std::int64_t>(t);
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
