/*
 * Converts between calendar fields and the single day number a date stores. The calendar rules sit
 * in fndimp_DateUtil; the accessors decode the number afresh on each call, while shifting by days
 * is plain arithmetic on it. The range checks are asserts, so a build with NDEBUG drops them and
 * callers must pass valid values.
 */
#include "kqoapi/groups/fnd/fndt_date.h"

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "kqoapi/groups/fnd/fndimp_dateutil.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

// Slot 0 is a placeholder so that months 1 to 12 index the table directly.
constexpr const char* kMonthNames[13] = {"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

fndt_Date::fndt_Date(int year, int month, int day) {
    setYearMonthDay(year, month, day);
}

void fndt_Date::setYearMonthDay(int year, int month, int day) {
    assert(fndimp_DateUtil::isValidCalendarDate(year, month, day));
    d_serial = fndimp_DateUtil::ymdToSerial(year, month, day);
}

void fndt_Date::getYearMonthDay(int* year, int* month, int* day) const {
    fndimp_DateUtil::serialToYmd(year, month, day, d_serial);
}

int fndt_Date::year() const {
    return fndimp_DateUtil::serialToYear(d_serial);
}

int fndt_Date::month() const {
    return fndimp_DateUtil::serialToMonth(d_serial);
}

int fndt_Date::day() const {
    return fndimp_DateUtil::serialToDay(d_serial);
}

int fndt_Date::dayOfYear() const {
    return fndimp_DateUtil::serialToDayOfYear(d_serial);
}

int fndt_Date::dayOfWeek() const {
    return fndimp_DateUtil::serialToDayOfWeek(d_serial);
}

fndt_Date& fndt_Date::operator+=(int days) {
    // The 64-bit sum of two ints cannot overflow, so the range check sees the true result before
    // it is narrowed.
    const std::int64_t serial = std::int64_t{d_serial} + days;
    assert(fndimp_DateUtil::kMinSerial <= serial && serial <= fndimp_DateUtil::kMaxSerial);
    d_serial = static_cast<int>(serial);
    return *this;
}

fndt_Date& fndt_Date::operator-=(int days) {
    // Subtracts directly rather than adding -days, since negating INT_MIN would overflow.
    const std::int64_t serial = std::int64_t{d_serial} - days;
    assert(fndimp_DateUtil::kMinSerial <= serial && serial <= fndimp_DateUtil::kMaxSerial);
    d_serial = static_cast<int>(serial);
    return *this;
}

std::ostream& fndt_Date::print(std::ostream& stream, int level, int spacesPerLevel) const {
    fndu_Print::indent(stream, level, spacesPerLevel);
    int year = 0, month = 0, day = 0;
    getYearMonthDay(&year, &month, &day);
    // A four-digit year needs 2 + 3 + 4 characters and a terminator, 10 bytes in all.
    char text[16];
    std::snprintf(text, sizeof text, "%02d%s%04d", day, kMonthNames[month], year);
    return stream << text << std::flush;
}

std::ostream& operator<<(std::ostream& stream, const fndt_Date& date) {
    return date.print(stream, 0, -1);
}

}  // namespace OstraneLP
