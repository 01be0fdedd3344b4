/*
 * Shifts a yyyymmdd date and its second of the day together, by converting them to seconds since
 * 1970-01-01, adding the offset and converting back. Dates that are invalid, or leave years 1 to
 * 9999, turn both values into kMissingInt.
 */
#include "kqoapi/reply/time_shift.h"

#include "kqoapi/reply/number_forms.h"

namespace kqoapi {
namespace {

constexpr std::int64_t kDay = 86400;

bool IsTimeOfDay(std::int32_t seconds) {
    return seconds >= 0 && seconds < kDay;
}

bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; ShiftDateTime tests it before calling.
int DaysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end and January and February belong
    // to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, returned as yyyymmdd.
std::int64_t CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return y * 10000 + m * 100 + d;
}

}  // namespace

void ShiftDateTime(std::int32_t& date, std::int32_t& seconds, std::int32_t offset) {
    // Zero or negative means no date; both values stay as they are.
    if (date <= 0) return;
    const std::int64_t year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        date = kMissingInt;
        seconds = kMissingInt;
        return;
    }
    if (!IsTimeOfDay(seconds)) return;
    const std::int64_t total = DaysFromCivil(year, month, day) * kDay + seconds + offset;
    std::int64_t days = total / kDay;
    std::int64_t rest = total % kDay;
    // Division truncates toward zero, so a negative remainder borrows a day: 19700101 at 3600 with
    // offset -7200 gives -3600, which becomes 82800 on 19691231.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    const std::int64_t shiftedDate = CivilFromDays(days);
    if (shiftedDate < 10101 || shiftedDate > 99991231) {
        date = kMissingInt;
        seconds = kMissingInt;
        return;
    }
    date = static_cast<std::int32_t>(shiftedDate);
    seconds = static_cast<std::int32_t>(rest);
}

}  // namespace kqoapi
