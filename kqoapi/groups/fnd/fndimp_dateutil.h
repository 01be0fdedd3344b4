#pragma once

namespace OstraneLP {

// Serial-date arithmetic of the calendar used in Britain and its colonies:
// Julian up to 1752-09-02, Gregorian from 1752-09-14 (the eleven days between
// do not exist). Serial 1 is 0001-01-01, serial 3652061 is 9999-12-31; days of
// the week run from 1 (Sunday) to 7 (Saturday).
struct fndimp_DateUtil {
    static constexpr int kMinSerial = 1;
    static constexpr int kMaxSerial = 3652061;
    static constexpr int kFirstGregorianSerial = 639799;  // 1752-09-14

    static int isLeapYear(int year);
    static int numLeapYears(int year1, int year2);
    static int numDaysInMonth(int year, int month);
    static int numDaysInYear(int year);

    static int isValidCalendarDate(int year, int month, int day);
    static int isValidYearDay(int year, int dayOfYear);
    static int isValidSerial(int serial);

    static int ymdToDayOfYear(int year, int month, int day);
    static int ydToSerial(int year, int dayOfYear);
    static int ymdToSerial(int year, int month, int day);

    static void serialToYd(int* year, int* dayOfYear, int serial);
    static void serialToYmd(int* year, int* month, int* day, int serial);
    static int serialToYear(int serial);
    static int serialToDayOfYear(int serial);
    static int serialToMonth(int serial);
    static int serialToDay(int serial);

    static int ydToMonth(int year, int dayOfYear);
    static void ydToMd(int* month, int* day, int year, int dayOfYear);
    static int ydToDay(int year, int dayOfYear);

    static int serialToDayOfWeek(int serial);
    static int ydToDayOfWeek(int year, int dayOfYear);
    static int ymdToDayOfWeek(int year, int month, int day);

    // The plain arithmetic beneath the cached forms of ymdToSerial and
    // serialToYmd, for checking the caches against it.
    static int ymdToSerialNoCache(int year, int month, int day);
    static void serialToYmdNoCache(int* year, int* month, int* day, int serial);
};

}  // namespace OstraneLP
