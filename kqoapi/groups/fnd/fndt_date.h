#pragma once

#include <compare>
#include <ostream>

namespace OstraneLP {

// A calendar date held as a serial day number (fndimp_DateUtil); the default is
// serial 1, 0001-01-01.
class fndt_Date {
public:
    constexpr fndt_Date() = default;
    // Asserts a valid calendar date.
    fndt_Date(int year, int month, int day);
    static constexpr fndt_Date fromSerial(int serial) {
        fndt_Date date;
        date.d_serial = serial;
        return date;
    }

    void setYearMonthDay(int year, int month, int day);

    constexpr int serial() const { return d_serial; }
    void getYearMonthDay(int* year, int* month, int* day) const;
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    // 1 Sunday to 7 Saturday.
    int dayOfWeek() const;

    // Assert that the result stays within 0001-01-01 to 9999-12-31.
    fndt_Date& operator+=(int days);
    fndt_Date& operator-=(int days);

    constexpr auto operator<=>(const fndt_Date&) const = default;

    // Indentation, then the date as in 01JAN1970; flushes.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    int d_serial = 1;
};

inline int operator-(const fndt_Date& lhs, const fndt_Date& rhs) {
    return lhs.serial() - rhs.serial();
}

std::ostream& operator<<(std::ostream& stream, const fndt_Date& date);

}  // namespace OstraneLP
