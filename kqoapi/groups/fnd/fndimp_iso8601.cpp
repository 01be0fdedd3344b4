/*
 * Converts date and time values to and from ISO-8601 text. A parse goes through three stages: a
 * Cursor eats the characters from left to right into plain field structs, the fields are
 * range-checked, and only then is a value built and assigned to the result. A zone offset is then
 * applied, stored or ignored, depending on the type being read. Printing runs the other way: the
 * date is checked first, the text is put together in a fixed buffer, and the buffer goes to the
 * stream in one write.
 */
#include "kqoapi/groups/fnd/fndimp_iso8601.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "kqoapi/groups/fnd/fndimp_dateutil.h"

namespace OstraneLP {
namespace {

// Sixteen digits may be accumulated before a number is refused; that stays below 10^16, well
// inside 64 bits.
constexpr int kMaxNumberDigits = 15;
constexpr int kMaxYear = 9999;
constexpr int kMaxZoneHours = 14;
// Three digits make the milliseconds and the fourth decides the rounding.
constexpr int kFractionDigits = 4;

struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Values as read, not yet a valid time of day: hour may be 24, and millisecond may be 1000 after
// rounding, so it has to be added as a duration rather than stored as a field.
struct TimeFields {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

bool isDigit(char character) {
    return '0' <= character && character <= '9';
}

// Reads forward only and does not own the text, which must outlive it and needs no terminating
// null. A method that fails may already have consumed characters, so the caller gives up the whole
// text instead of trying another form.
class Cursor {
public:
    Cursor(const char* text, int length) : d_next(text), d_end(text + length) {}

    bool atEnd() const { return d_next == d_end; }

    bool take(char character) {
        // The end test comes first because d_end may point past the last readable character.
        if (atEnd() || *d_next != character) return false;
        ++d_next;
        return true;
    }

    // A run of 1 to 15 digits; a 16th digit fails rather than being left for
    // the next field.
    bool number(std::int64_t* value, int* numDigits) {
        std::int64_t result = 0;
        int count = 0;
        // The limit is tested with <= so that a sixteenth digit is consumed and counted; the check
        // below then sees 16 and fails.
        while (!atEnd() && count <= kMaxNumberDigits && isDigit(*d_next)) {
            result = result * 10 + (*d_next++ - '0');
            ++count;
        }
        if (count == 0 || count > kMaxNumberDigits) return false;
        *value = result;
        *numDigits = count;
        return true;
    }

    // The whole run of digits must be two long: "5" and "005" both fail, since number() takes the
    // full run before the count is compared.
    bool twoDigits(int* value) {
        std::int64_t result = 0;
        int count = 0;
        if (!number(&result, &count) || count != 2) return false;
        *value = static_cast<int>(result);
        return true;
    }

    // The first four digits count, rounded to milliseconds; the rest are
    // precision beyond what the values hold.
    bool optionalFraction(int* millisecond) {
        *millisecond = 0;
        if (!take('.')) return true;
        int scaled = 0;
        int count = 0;
        // Digits after the fourth are still consumed, so that the cursor stands on the zone or the
        // end afterwards.
        for (; !atEnd() && isDigit(*d_next); ++d_next, ++count) {
            if (count < kFractionDigits) scaled = scaled * 10 + (*d_next - '0');
        }
        // A point with no digit after it is an error, while a missing point is simply zero
        // milliseconds.
        if (count == 0) return false;
        // Short fractions are padded to four digits before rounding: ".5" becomes 5000 and gives
        // 500 ms, ".1235" gives 124 ms, and ".9999" gives 1000 ms, which callers carry into the
        // seconds.
        for (int i = count; i < kFractionDigits; ++i) scaled *= 10;
        *millisecond = (scaled + 5) / 10;
        return true;
    }

    // The offset is in minutes, local time minus UTC: "-05:30" gives -330. No zone at all counts
    // as offset 0, the same as "Z".
    bool optionalZone(int* offset) {
        *offset = 0;
        if (atEnd() || take('Z') || take('z')) return true;
        int sign = 1;
        if (take('-')) {
            sign = -1;
        } else if (!take('+')) {
            return false;
        }
        int hours = 0;
        int minutes = 0;
        if (!twoDigits(&hours) || !take(':') || !twoDigits(&minutes)) return false;
        // Hours and minutes are bounded separately, which keeps the offset within 899 minutes
        // either way.
        if (hours > kMaxZoneHours || minutes >= fndt_Time::MINUTES_PER_HOUR) return false;
        *offset = sign * (hours * fndt_Time::MINUTES_PER_HOUR + minutes);
        return true;
    }

    bool date(DateFields* fields) {
        // Held in 64 bits so that a year of up to 15 digits can be compared with kMaxYear before
        // it is narrowed to int.
        std::int64_t year = 0;
        int yearDigits = 0;
        int month = 0;
        int day = 0;
        // The year may have fewer or more than four digits, leading zeros included; month and day
        // need exactly two.
        if (!number(&year, &yearDigits) || !take('-') || !twoDigits(&month) || !take('-') ||
            !twoDigits(&day)) {
            return false;
        }
        // Checked here, not left to the date's constructor: its assertion ends
        // the process, and this text comes off the network.
        if (year > kMaxYear ||
            !fndimp_DateUtil::isValidCalendarDate(static_cast<int>(year), month, day)) {
            return false;
        }
        *fields = {static_cast<int>(year), month, day};
        return true;
    }

    bool time(TimeFields* fields) {
        // Read into a local so that the caller's fields change only when the whole time is
        // accepted.
        TimeFields read;
        if (!twoDigits(&read.hour) || !take(':') || !twoDigits(&read.minute) || !take(':') ||
            !twoDigits(&read.second) || !optionalFraction(&read.millisecond)) {
            return false;
        }
        // A second of 60 is refused, so a leap second such as 23:59:60 does not parse.
        const bool inDay = read.hour < fndt_Time::HOURS_PER_DAY &&
                           read.minute < fndt_Time::MINUTES_PER_HOUR &&
                           read.second < fndt_Time::SECONDS_PER_MINUTE;
        const bool endOfDay =
            read.hour == fndt_Time::HOURS_PER_DAY && read.minute == 0 && read.second == 0;
        if (!inDay && !endOfDay) return false;
        *fields = read;
        return true;
    }

private:
    const char* d_next;
    const char* d_end;
};

// A null pointer is accepted only with length 0. Such a text passes here and then fails at its
// first field, where number() finds no digit.
bool usable(const char* input, int inputLength) {
    return 0 <= inputLength && inputLength <= fndimp_Iso8601::MAX_TEXT_LENGTH &&
           (input != nullptr || inputLength == 0);
}

// The three text forms, each with an optional zone and nothing after it.

bool dateText(const char* input, int inputLength, DateFields* date, int* offset) {
    if (!usable(input, inputLength)) return false;
    Cursor cursor(input, inputLength);
    // The chain stops at the first failure, when date may already be filled in, so callers pass
    // locals and look at them only on success.
    return cursor.date(date) && cursor.optionalZone(offset) && cursor.atEnd();
}

bool timeText(const char* input, int inputLength, TimeFields* time, int* offset) {
    if (!usable(input, inputLength)) return false;
    Cursor cursor(input, inputLength);
    return cursor.time(time) && cursor.optionalZone(offset) && cursor.atEnd();
}

bool datetimeText(const char* input, int inputLength, DateFields* date, TimeFields* time,
                  int* offset) {
    if (!usable(input, inputLength)) return false;
    Cursor cursor(input, inputLength);
    // The separator must be a capital T; a lower-case one or a space fails.
    return cursor.date(date) && cursor.take('T') && cursor.time(time) &&
           cursor.optionalZone(offset) && cursor.atEnd();
}

// Milliseconds and offset are applied only when present, so that 24:00:00
// stays 24:00 (the time arithmetic counts 24:00 as the start of the day).
fndt_Time localTime(const TimeFields& fields) {
    fndt_Time time(fields.hour, fields.minute, fields.second);
    // The day carry is dropped because a bare time has no date to move: 23:59:59.9999 wraps to
    // midnight.
    if (fields.millisecond != 0) time.addMilliseconds(fields.millisecond);
    return time;
}

// Applies rounding and zone to the time first, collects the whole days this crosses, and moves the
// date's serial by that many. Working on serials lets month and year ends need no special case.
bool shiftedDatetime(fndt_Datetime* result, const DateFields& date, const TimeFields& time,
                     int offset) {
    fndt_Time shifted(time.hour, time.minute, time.second);
    std::int64_t days = 0;
    if (time.millisecond != 0) days += shifted.addMilliseconds(time.millisecond);
    // UTC is local time minus the offset, hence the negation: 2024-01-01T00:30:00+01:00 goes back
    // 60 minutes to 23:30 with a carry of -1, giving 2023-12-31.
    if (offset != 0) days += shifted.addMinutes(-offset);
    const std::int64_t serial =
        fndimp_DateUtil::ymdToSerial(date.year, date.month, date.day) + days;
    // Must precede fromSerial: 0001-01-01T00:00:00+01:00 lands on serial 0, and
    // 9999-12-31T23:59:59.9999 rounds up to one past the last serial.
    if (serial < fndimp_DateUtil::kMinSerial || serial > fndimp_DateUtil::kMaxSerial) return false;
    *result = fndt_Datetime(fndt_Date::fromSerial(static_cast<int>(serial)), shifted);
    return true;
}

// Room for the longest printed form, a date-time with zone (29 characters).
class Text {
public:
    void date(const fndt_Date& value) {
        int year = 0;
        int month = 0;
        int day = 0;
        value.getYearMonthDay(&year, &month, &day);
        append("%04d-%02d-%02d", year, month, day);
    }

    void time(const fndt_Time& value) {
        append("%02d:%02d:%02d.%03d", value.hour(), value.minute(), value.second(),
               value.millisecond());
    }

    void datetime(const fndt_Datetime& value) {
        date(value.date());
        append("T");
        time(value.time());
    }

    void zone(int offset) {
        // Widened first: the magnitude of the smallest int does not fit.
        const std::int64_t magnitude = offset < 0 ? -std::int64_t{offset} : offset;
        // The sign comes from the offset itself, so -30 prints as "-00:30" even though its hour
        // part is zero. Offset 0 prints as "+00:00", not "Z".
        append("%c%02lld:%02lld", offset < 0 ? '-' : '+', static_cast<long long>(magnitude / 60),
               static_cast<long long>(magnitude % 60));
    }

    // An unformatted write, so the stream's width and fill neither affect the text nor get
    // consumed by it.
    std::ostream& writeTo(std::ostream& stream) const { return stream.write(d_text, d_length); }

private:
    // The format is argument 2 because the implicit object counts as argument 1.
    __attribute__((format(printf, 2, 3))) void append(const char* format, ...) {
        const int room = static_cast<int>(sizeof d_text) - d_length;
        va_list arguments;
        va_start(arguments, format);
        const int written =
            std::vsnprintf(d_text + d_length, static_cast<std::size_t>(room), format, arguments);
        va_end(arguments);
        // vsnprintf returns the length it wanted, not what it stored. Clamping to room - 1 leaves
        // out the terminating null and keeps d_length at 63 or less, so room never falls below 1.
        if (written > 0) d_length += written < room ? written : room - 1;
    }

    char d_text[64] = {};
    int d_length = 0;
};

// The date arithmetic asserts on serials outside the calendar; such a value
// has no text.
bool printable(std::ostream& stream, const fndt_Date& date) {
    if (fndimp_DateUtil::isValidSerial(date.serial())) return true;
    stream.setstate(std::ios_base::failbit);
    return false;
}

}  // namespace

// The offset is dropped, but a zone that is present must still be well formed or the parse fails.
int fndimp_Iso8601::parse(fndt_Date* result, const char* input, int inputLength) {
    DateFields date;
    int offset = 0;
    if (!dateText(input, inputLength, &date, &offset)) return -1;
    *result = fndt_Date(date.year, date.month, date.day);
    return 0;
}

int fndimp_Iso8601::parse(fndt_DateTz* result, const char* input, int inputLength) {
    DateFields date;
    int offset = 0;
    if (!dateText(input, inputLength, &date, &offset)) return -1;
    *result = fndt_DateTz(fndt_Date(date.year, date.month, date.day), offset);
    return 0;
}

int fndimp_Iso8601::parse(fndt_Time* result, const char* input, int inputLength) {
    TimeFields time;
    int offset = 0;
    if (!timeText(input, inputLength, &time, &offset)) return -1;
    fndt_Time utc = localTime(time);
    // Wraps around midnight with no trace of the day: 00:30:00+01:00 becomes 23:30.
    if (offset != 0) utc.addMinutes(-offset);
    *result = utc;
    return 0;
}

int fndimp_Iso8601::parse(fndt_TimeTz* result, const char* input, int inputLength) {
    TimeFields time;
    int offset = 0;
    if (!timeText(input, inputLength, &time, &offset)) return -1;
    *result = fndt_TimeTz(localTime(time), offset);
    return 0;
}

int fndimp_Iso8601::parse(fndt_Datetime* result, const char* input, int inputLength) {
    DateFields date;
    TimeFields time;
    int offset = 0;
    fndt_Datetime utc;
    if (!datetimeText(input, inputLength, &date, &time, &offset) ||
        !shiftedDatetime(&utc, date, time, offset)) {
        return -1;
    }
    *result = utc;
    return 0;
}

int fndimp_Iso8601::parse(fndt_DatetimeTz* result, const char* input, int inputLength) {
    DateFields date;
    TimeFields time;
    int offset = 0;
    fndt_Datetime local;
    // A shift of 0 keeps the local value, leaving only the carry from rounding. The range check
    // therefore applies to the local date: 0001-01-01T00:00:00+01:00 is accepted here, though the
    // plain date-time refuses it.
    if (!datetimeText(input, inputLength, &date, &time, &offset) ||
        !shiftedDatetime(&local, date, time, 0)) {
        return -1;
    }
    *result = fndt_DatetimeTz(local, offset);
    return 0;
}

std::ostream& fndimp_Iso8601::print(std::ostream& stream, const fndt_Date& value) {
    if (!printable(stream, value)) return stream;
    Text text;
    text.date(value);
    return text.writeTo(stream);
}

std::ostream& fndimp_Iso8601::print(std::ostream& stream, const fndt_Time& value) {
    Text text;
    text.time(value);
    return text.writeTo(stream);
}

std::ostream& fndimp_Iso8601::print(std::ostream& stream, const fndt_Datetime& value) {
    // Checked before any text is built, because splitting an invalid serial into year, month and
    // day would assert.
    if (!printable(stream, value.date())) return stream;
    Text text;
    text.datetime(value);
    return text.writeTo(stream);
}

std::ostream& fndimp_Iso8601::print(std::ostream& stream, const fndt_DateTz& value) {
    if (!printable(stream, value.localDate())) return stream;
    Text text;
    text.date(value.localDate());
    text.zone(value.offset());
    return text.writeTo(stream);
}

std::ostream& fndimp_Iso8601::print(std::ostream& stream, const fndt_TimeTz& value) {
    Text text;
    text.time(value.localTime());
    text.zone(value.offset());
    return text.writeTo(stream);
}

std::ostream& fndimp_Iso8601::print(std::ostream& stream, const fndt_DatetimeTz& value) {
    // The local date is what gets printed, so it alone is checked; its UTC equivalent may lie
    // outside the calendar.
    if (!printable(stream, value.localDatetime().date())) return stream;
    Text text;
    text.datetime(value.localDatetime());
    text.zone(value.offset());
    return text.writeTo(stream);
}

}  // namespace OstraneLP
