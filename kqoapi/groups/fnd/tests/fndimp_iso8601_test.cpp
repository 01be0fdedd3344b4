/*
 * Runs the ISO 8601 parser and printer through tables of texts, edge cases and random input.
 * reparsed turns text into a value and prints it again, so one expected string shows both what was
 * understood and how it is written. Time types without a zone take the offset into the value and a
 * plain date merely checks it, while the Tz types keep local fields and offset side by side.
 * Random tests then check that printed values parse back and that mangled text is survived.
 */
#include "kqoapi/groups/fnd/fndimp_iso8601.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>
#include <string>

namespace OstraneLP {
namespace {

template <class Value>
std::string printed(const Value& value) {
    std::ostringstream stream;
    fndimp_Iso8601::print(stream, value);
    return stream.str();
}

// The text of the parsed value, or "fail" with the target left alone.
template <class Value>
std::string reparsed(const std::string& text, const Value& before = Value()) {
    Value value = before;
    if (fndimp_Iso8601::parse(&value, text.data(), static_cast<int>(text.size())) != 0) {
        // The target starts as a known value, so a parser that wrote some fields before finding
        // the error would be caught by this comparison.
        EXPECT_EQ(before, value) << "changed by a failed parse of " << text;
        return "fail";
    }
    return printed(value);
}

struct Case {
    std::string text;
    std::string expected;
};

TEST(FndimpIso8601, Dates) {
    // A year may be written short or with leading zeros, up to 15 digits, and 99 means the year
    // 99. Month and day need exactly two digits. An offset is checked, with 15:00 already too
    // large, but does not move the date.
    const Case cases[] = {
        {"2024-02-29", "2024-02-29"},
        {"2023-02-29", "fail"},
        {"2024-2-29", "fail"},
        {"2024-002-29", "fail"},
        {"0099-01-01", "0099-01-01"},
        {"99-01-01", "0099-01-01"},
        {"000000000002024-01-01", "2024-01-01"},  // 15 digits
        {"0000000000002024-01-01", "fail"},       // 16 digits
        {"9999-12-31", "9999-12-31"},
        {"0001-01-01", "0001-01-01"},
        // Years outside the calendar and the eleven missing days of 1752 fail
        // rather than reaching the date arithmetic's assertions.
        {"0000-01-01", "fail"},
        {"10000-01-01", "fail"},
        {"999999999999999-01-01", "fail"},
        {"1752-09-02", "1752-09-02"},
        {"1752-09-03", "fail"},
        {"1752-09-13", "fail"},
        {"1752-09-14", "1752-09-14"},
        {"1700-02-29", "1700-02-29"},  // Julian leap year
        {"1900-02-29", "fail"},
        {"2024-00-10", "fail"},
        {"2024-13-01", "fail"},
        {"2024-01-00", "fail"},
        {"2024-01-32", "fail"},
        {"2024-01-01Z", "2024-01-01"},
        {"2024-01-01+05:30", "2024-01-01"},
        {"2024-01-01+15:00", "fail"},
        {"2024-01-01T00:00:00", "fail"},
        {"2024-01-01 ", "fail"},
        {"-2024-01-01", "fail"},
        {"", "fail"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, reparsed<fndt_Date>(c.text)) << c.text;
    }
    EXPECT_EQ("2024-01-01-05:30", reparsed<fndt_DateTz>("2024-01-01-05:30"));
    EXPECT_EQ("2024-01-01+00:00", reparsed<fndt_DateTz>("2024-01-01"));
    EXPECT_EQ("fail", reparsed<fndt_DateTz>("1752-09-10Z"));
}

TEST(FndimpIso8601, Times) {
    // Fractions round to the nearest millisecond: .0005 becomes .001 and .0004 becomes .000.
    // Offsets are subtracted and the result wraps within the day, so 01:00+02:00 is 23:00, just as
    // 23:59:59.9996 rounds to 00:00. Hour 24 is accepted only with zero minutes and seconds.
    const Case cases[] = {
        {"12:30:00", "12:30:00.000"},
        {"12:30:00.1234", "12:30:00.123"},
        {"12:30:00.12345", "12:30:00.123"},
        {"12:30:00.5", "12:30:00.500"},
        {"12:30:00.0005", "12:30:00.001"},
        {"12:30:00.0004", "12:30:00.000"},
        {"12:30:00.", "fail"},
        {"12:30:00.x", "fail"},
        {"23:59:59.9996", "00:00:00.000"},
        {"24:00:00", "24:00:00.000"},
        {"24:00:00.000", "24:00:00.000"},
        {"24:00:01", "fail"},
        {"24:01:00", "fail"},
        {"23:60:00", "fail"},
        {"23:00:60", "fail"},
        {"1:00:00", "fail"},
        {"12:30", "fail"},
        {"10:00:00+02:00", "08:00:00.000"},
        {"01:00:00+02:00", "23:00:00.000"},
        {"23:30:00-01:00", "00:30:00.000"},
        {"10:00:00Z", "10:00:00.000"},
        {"10:00:00z", "10:00:00.000"},
        {"10:00:00+14:59", "19:01:00.000"},
        {"10:00:00+15:00", "fail"},
        {"10:00:00+05:60", "fail"},
        {"10:00:00+5:00", "fail"},
        {"10:00:00+0500", "fail"},
        {"10:00:00 ", "fail"},
        {"10:00:00ZZ", "fail"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, reparsed<fndt_Time>(c.text)) << c.text;
    }
    EXPECT_EQ("10:00:00.000+02:00", reparsed<fndt_TimeTz>("10:00:00+02:00"));
    EXPECT_EQ("24:00:00.000-00:30", reparsed<fndt_TimeTz>("24:00:00-00:30"));
    EXPECT_EQ("fail", reparsed<fndt_TimeTz>("25:00:00"));
}

TEST(FndimpIso8601, Datetimes) {
    // Here a carry past midnight changes the date: 00:30+01:00 on 14 September 1752 becomes 23:30
    // on the 2nd, the day before in this calendar.
    const Case cases[] = {
        {"2024-01-01T00:30:00+01:00", "2023-12-31T23:30:00.000"},
        {"2023-12-31T23:59:59.9996", "2024-01-01T00:00:00.000"},
        {"2024-02-29T12:00:00.25Z", "2024-02-29T12:00:00.250"},
        {"1752-09-14T00:30:00+01:00", "1752-09-02T23:30:00.000"},
        {"2024-01-01T24:00:00", "2024-01-01T24:00:00.000"},
        // Moved, 24:00 counts as the start of its day, as date-time arithmetic has it.
        {"2024-01-01T24:00:00+01:00", "2023-12-31T23:00:00.000"},
        {"2024-01-01t00:00:00", "fail"},
        {"2024-01-01 00:00:00", "fail"},
        {"2024-01-01T", "fail"},
        {"2024-02-30T00:00:00", "fail"},
        // The zone or the rounding would carry out of the calendar.
        {"0001-01-01T00:30:00+01:00", "fail"},
        {"9999-12-31T23:59:59.9996", "fail"},
        {"9999-12-31T23:30:00-01:00", "fail"},
        {"9999-12-31T22:30:00-01:00", "9999-12-31T23:30:00.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, reparsed<fndt_Datetime>(c.text)) << c.text;
    }
    // Local fields are kept, so nothing moves out of the calendar and the text that fndt_Datetime
    // refused is accepted. Rounding still carries into the fields, so the second text fails.
    EXPECT_EQ("0001-01-01T00:30:00.000+01:00",
              reparsed<fndt_DatetimeTz>("0001-01-01T00:30:00+01:00"));
    EXPECT_EQ("fail", reparsed<fndt_DatetimeTz>("9999-12-31T23:59:59.9996Z"));
}

TEST(FndimpIso8601, PrintsZonesAndLeavesTheStreamAsItWas) {
    // Offsets are in minutes: -330 is -(5 * 60 + 30), and the 899 used below is 14 * 60 + 59.
    EXPECT_EQ("12:00:00.000-05:30", printed(fndt_TimeTz(fndt_Time(12, 0), -330)));
    EXPECT_EQ("2024-03-01+00:00", printed(fndt_DateTz(fndt_Date(2024, 3, 1), 0)));
    EXPECT_EQ("0001-01-01T00:00:00.007+14:59",
              printed(fndt_DatetimeTz(fndt_Datetime(1, 1, 1, 0, 0, 0, 7), 899)));
    EXPECT_EQ("24:00:00.000", printed(fndt_Time()));

    std::ostringstream stream;
    // Each of these settings could spoil the digits if print let it take effect. The width of 30
    // must survive too, although ordinary inserters reset it to zero.
    stream << std::hex << std::showpos << std::left << std::setfill('*') << std::setw(30);
    fndimp_Iso8601::print(stream, fndt_Datetime(2024, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ("2024-05-06T07:08:09.010", stream.str());
    EXPECT_EQ('*', stream.fill());
    EXPECT_TRUE(stream.flags() & std::ios_base::hex);
    EXPECT_EQ(30, stream.width());
}

TEST(FndimpIso8601, DateOutsideTheCalendarPrintsNothing) {
    std::ostringstream stream;
    // Serial 0 lies one day before 0001-01-01, so there is no date to write and the stream is
    // marked as failed instead.
    fndimp_Iso8601::print(stream, fndt_Date::fromSerial(0));
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ("", stream.str());
}

TEST(FndimpIso8601, TextsBeyondTheLongestAreRefused) {
    std::string text = "12:30:00.";
    // Fills the text to exactly the allowed length. The digits .777... round up to .778, and a
    // single further character turns success into failure.
    text.resize(fndimp_Iso8601::MAX_TEXT_LENGTH, '7');
    EXPECT_EQ("12:30:00.778", reparsed<fndt_Time>(text));
    text += '7';
    EXPECT_EQ("fail", reparsed<fndt_Time>(text));
    fndt_Date date;
    EXPECT_EQ(-1, fndimp_Iso8601::parse(&date, "2024-01-01", -1));
    EXPECT_EQ(-1, fndimp_Iso8601::parse(&date, nullptr, 0));
}

TEST(FndimpIso8601, PrintedValuesParseBack) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> serial(1, 3652061);
    // The distribution includes both ends, so a full day of milliseconds can be drawn as well as
    // 0.
    std::uniform_int_distribution<int> milliseconds(0, fndt_Time::MILLISECONDS_PER_DAY);
    std::uniform_int_distribution<int> offset(-899, 899);
    for (int i = 0; i < 2000; ++i) {
        const fndt_Date date = fndt_Date::fromSerial(serial(random));
        const fndt_Time time = fndt_Time::fromMillisecondsFromMidnight(milliseconds(random));
        // The value keeps its offset rather than being moved by it, so dates at either end of the
        // calendar stay printable.
        const fndt_DatetimeTz value(fndt_Datetime(date, time), offset(random));
        const std::string text = printed(value);
        fndt_DatetimeTz parsed;
        ASSERT_EQ(0, fndimp_Iso8601::parse(&parsed, text.data(), static_cast<int>(text.size())))
            << text;
        EXPECT_EQ(value, parsed) << text;
        fndt_Date parsedDate;
        const std::string dateText = printed(date);
        ASSERT_EQ(0, fndimp_Iso8601::parse(&parsedDate, dateText.data(), 10)) << dateText;
        EXPECT_EQ(date, parsedDate);
    }
}

// Returns nothing, since success and failure are both accepted as long as the parser comes back.
template <class Value>
void parseInto(const std::string& text) {
    Value value;
    fndimp_Iso8601::parse(&value, text.data(), static_cast<int>(text.size()));
}

// Texts off the network: valid forms with a few characters replaced, dropped
// or repeated, run through every parser.
TEST(FndimpIso8601, MangledTextNeverCrashes) {
    const std::string forms[] = {"2024-02-29", "12:30:00.1234+05:30", "24:00:00Z",
                                 "9999-12-31T23:59:59.9996-14:59", "0001-01-01T00:00:00z"};
    const std::string alphabet = "0123456789-:.+TZz9";
    std::mt19937 random(8601);
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    for (int i = 0; i < 5000; ++i) {
        std::string text = forms[i % 5];
        // Makes one to three edits. Deletions can empty the text, and the loop must stop then
        // because the index is taken modulo its size.
        for (int edits = 1 + pick(random) % 3; edits > 0 && !text.empty(); --edits) {
            const std::size_t at = static_cast<std::size_t>(pick(random)) % text.size();
            const char c = alphabet[static_cast<std::size_t>(pick(random)) % alphabet.size()];
            switch (pick(random) % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                default:
                    // Up to 20 copies at once make digit runs far longer than a normal field.
                    text.insert(at, 1 + pick(random) % 20, c);
                    break;
            }
        }
        parseInto<fndt_Date>(text);
        parseInto<fndt_Time>(text);
        parseInto<fndt_Datetime>(text);
        parseInto<fndt_DateTz>(text);
        parseInto<fndt_TimeTz>(text);
        parseInto<fndt_DatetimeTz>(text);
    }
}

}  // namespace
}  // namespace OstraneLP
