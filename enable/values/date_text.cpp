/*
 * Reads dates and times from text and writes them back by fixed rules, month before day. Reading
 * cuts the text into pieces, drops a weekday in front and walks the pieces once, gathering the
 * parts of the day and at most one time; only at the end is it decided which number is year, month
 * or day. Writing splits a value into its parts and leaves out the half that says nothing. The
 * pieces are views into the caller's text, which must stay alive while they are in use.
 */
#include "enable/values/date_text.h"

#include <array>
#include <vector>

#include "enable/text/cp1252.h"
#include "enable/values/memory_account.h"
#include "enable/values/ole_date.h"

namespace enable {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// The text is kept beside the value because its length decides how a number is read: "0029" stays
// the year 29 while "29" becomes 2029. The value is set for numbers only.
struct Piece {
    enum Kind { Number, Word, Separator, Colon } kind;
    std::string_view text;
    int value = 0;
};

// Splits the text at blanks; nothing for a character no date can hold.
std::optional<std::vector<Piece>> Split(std::string_view text) {
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const std::size_t start = i;
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (IsDigit(c)) {
            int value = 0;
            while (i < text.size() && IsDigit(text[i])) {
                if (i - start >= 9) return std::nullopt;  // keeps the value in an int
                value = value * 10 + (text[i++] - '0');
            }
            pieces.push_back({Piece::Number, text.substr(start, i - start), value});
        } else if (IsLetter(static_cast<unsigned char>(c))) {
            while (i < text.size() && IsLetter(static_cast<unsigned char>(text[i]))) ++i;
            pieces.push_back({Piece::Word, text.substr(start, i - start)});
        } else if (c == '/' || c == '-' || c == ',' || c == '.') {
            pieces.push_back({Piece::Separator, text.substr(i++, 1)});
        } else if (c == ':') {
            pieces.push_back({Piece::Colon, text.substr(i++, 1)});
        } else {
            return std::nullopt;
        }
    }
    return pieces;
}

// 1-12 for a month's name or its first three (or more) letters.
int MonthOf(std::string_view word) {
    // Two letters would be ambiguous ("Ju", "Ma"); three tell the twelve names apart. Longer cuts
    // match too, so "Sept" gives 9, but "Mayo" is longer than "May" and gives 0.
    if (word.size() < 3) return 0;
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = kMonths[m];
        if (word.size() <= name.size() && EqualsNoCase(word, name.substr(0, word.size())))
            return static_cast<int>(m) + 1;
    }
    return 0;
}

bool IsWeekday(std::string_view word) {
    if (word.size() < 3) return false;
    for (const std::string_view name : kWeekdays) {
        if (word.size() <= name.size() && EqualsNoCase(word, name.substr(0, word.size())))
            return true;
    }
    return false;
}

// 0 for AM, 12 for PM, -1 for anything else.
int Meridiem(const Piece& piece) {
    if (piece.kind != Piece::Word) return -1;
    if (EqualsNoCase(piece.text, "AM")) return 0;
    if (EqualsNoCase(piece.text, "PM")) return 12;
    return -1;
}

// Goes by the number of digits written: "29" gives 2029, "30" gives 1930, and three or more digits
// stand as they are.
int WidenYear(const Piece& year) {
    if (year.text.size() > 2) return year.value;
    return year.value < 30 ? 2000 + year.value : 1900 + year.value;
}

// The time that starts at pieces[at], in seconds; at moves past it.
std::optional<int> ReadTime(const std::vector<Piece>& pieces, std::size_t& at) {
    std::size_t i = at;
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3 && i < pieces.size() && pieces[i].kind == Piece::Number) {
        parts[count++] = pieces[i++].value;
        // A colon must be followed by a number, so "10:" fails. A colon after the third number is
        // left unread, and the caller's loop then refuses it, as in "1:2:3:4".
        if (i < pieces.size() && pieces[i].kind == Piece::Colon && count < 3) {
            ++i;
            if (i >= pieces.size() || pieces[i].kind != Piece::Number) return std::nullopt;
        } else {
            break;
        }
    }
    int hour = parts[0];
    const int meridiem = i < pieces.size() ? Meridiem(pieces[i]) : -1;
    if (meridiem >= 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns hour 12 into 0 before the half day is added: "12 AM" gives 0, "12
        // PM" gives 12 and "1 PM" gives 13.
        hour = hour % 12 + meridiem;
        ++i;
    } else if (count < 2) {
        return std::nullopt;  // a bare number is no time
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // The caller's position moves only on success. The result for 13:30:05 is (13 * 60 + 30) * 60
    // + 5 = 48605.
    at = i;
    return (hour * 60 + parts[1]) * 60 + parts[2];
}

// Looks one piece past the number, since a number alone may belong to the day: in "Jan 5 10 AM"
// the 5 is followed by another number and stays a day, while the 10 starts a time.
bool StartsTime(const std::vector<Piece>& pieces, std::size_t at) {
    if (at >= pieces.size() || pieces[at].kind != Piece::Number) return false;
    if (at + 1 >= pieces.size()) return false;
    return pieces[at + 1].kind == Piece::Colon || Meridiem(pieces[at + 1]) >= 0;
}

// The defaults are the day a time without a date falls on; ParseDateText relies on them when no
// parts of a day were read.
struct Day {
    int year = 1899;
    int month = 12;
    int day = 30;
};

// The day named by numbers and at most one month name, in the order written.
std::optional<Day> ReadDay(const std::vector<Piece>& items, std::optional<int> currentYear) {
    // The items hold only numbers and words, as the caller drops the separators. The numbers keep
    // their written order, and monthAt says how many of them stood before the month's name.
    std::vector<const Piece*> numbers;
    int month = 0;
    std::size_t monthAt = 0;
    for (const Piece& item : items) {
        if (item.kind == Piece::Number) {
            numbers.push_back(&item);
        } else if (month != 0) {
            return std::nullopt;
        } else {
            month = MonthOf(item.text);
            if (month == 0) return std::nullopt;
            monthAt = numbers.size();
        }
    }
    // A number counts as a year when it can't be a day: "1/45" is January 1945, but "1/05" is
    // January 5 and needs the current year.
    auto isYear = [](const Piece* p) { return p->text.size() >= 3 || p->value > 31; };
    Day day;
    if (month == 0) {
        if (numbers.size() == 3) {
            // Only a first number of three or more digits puts the year in front. "99-1-5" is
            // therefore taken as month 99, not as the year 1999.
            if (numbers[0]->text.size() >= 3) {
                day = {numbers[0]->value, numbers[1]->value, numbers[2]->value};
            } else {
                day = {WidenYear(*numbers[2]), numbers[0]->value, numbers[1]->value};
            }
        } else if (numbers.size() == 2 && isYear(numbers[1])) {
            day = {WidenYear(*numbers[1]), numbers[0]->value, 1};
        } else if (numbers.size() == 2 && currentYear) {
            day = {*currentYear, numbers[0]->value, numbers[1]->value};
        } else {
            return std::nullopt;
        }
    } else if (numbers.size() == 2) {
        // "Jan 5 2000", "5 Jan 2000", "2000 Jan 5"
        const bool yearFirst = monthAt > 0 && isYear(numbers[0]);
        // The year comes first only when a number before the month's name looks like one. In "5
        // Jan 2000" the 5 doesn't, so the second number is the year.
        const Piece* year = yearFirst ? numbers[0] : numbers[1];
        const Piece* dayOfMonth = yearFirst ? numbers[1] : numbers[0];
        day = {WidenYear(*year), month, dayOfMonth->value};
    } else if (numbers.size() == 1 && isYear(numbers[0])) {
        day = {WidenYear(*numbers[0]), month, 1};
    } else if (numbers.size() == 1 && currentYear) {
        day = {*currentYear, month, numbers[0]->value};
    } else {
        return std::nullopt;
    }
    // The branches above only assign roles to the numbers; this is the one check of their ranges,
    // so each branch that fills the day must reach it.
    if (!IsValidDate(day.year, day.month, day.day)) return std::nullopt;
    return day;
}

}  // namespace

std::optional<double> ParseDateText(std::string_view text, std::optional<int> currentYear) {
    ChargeWork(text.size());
    const auto pieces = Split(text);
    if (!pieces || pieces->empty()) return std::nullopt;
    std::vector<Piece> dayItems;
    std::optional<int> seconds;
    std::size_t i = 0;
    // The weekday is skipped without being compared with the date. Only the first piece may be
    // one; later on, ReadDay refuses a word that names no month.
    if (pieces->front().kind == Piece::Word && IsWeekday(pieces->front().text) &&
        MonthOf(pieces->front().text) == 0) {
        ++i;
        if (i < pieces->size() && (*pieces)[i].text == ",") ++i;
    }
    char separator = 0;
    bool separatorPending = false;
    bool dayClosed = false;  // a time followed the day's parts
    while (i < pieces->size()) {
        const Piece& piece = (*pieces)[i];
        if (StartsTime(*pieces, i)) {
            // A second time is refused, and so is a time right after a separator, as in "1/5/2000,
            // 10:30": a separator must lead to another part of the day.
            if (seconds || separatorPending) return std::nullopt;
            seconds = ReadTime(*pieces, i);
            if (!seconds) return std::nullopt;
            // A time in front leaves the day open, so "10:30 Jan 5 2000" works. After parts of a
            // day it closes them, so "Jan 5 10:30 2000" fails below.
            dayClosed = !dayItems.empty();
            continue;
        }
        if (piece.kind == Piece::Colon) return std::nullopt;
        if (piece.kind == Piece::Separator) {
            // One kind of separator between the parts of a day, a comma only after a name
            // or day ("January 5, 2000").
            const char c = piece.text.front();
            if (separatorPending || dayItems.empty() || dayClosed) return std::nullopt;
            // The comma isn't remembered as the day's separator, so it can stand beside another
            // kind, while "1/5-2000" fails for mixing two.
            if (c != ',') {
                if (separator != 0 && separator != c) return std::nullopt;
                separator = c;
            }
            separatorPending = true;
            ++i;
            continue;
        }
        if (dayClosed) return std::nullopt;
        dayItems.push_back(piece);
        separatorPending = false;
        ++i;
    }
    if (separatorPending) return std::nullopt;
    Day day;
    if (!dayItems.empty()) {
        const auto read = ReadDay(dayItems, currentYear);
        if (!read) return std::nullopt;
        day = *read;
    } else if (!seconds) {
        return std::nullopt;
    }
    return DateValue(DaysSinceDateEpoch(day.year, day.month, day.day), seconds.value_or(0));
}

// Pads with a zero, so 7 gives "07". The value must not be negative, and above 99 only the last
// two digits are written.
void AppendTwoDigits(std::string& text, int value) {
    text += static_cast<char>('0' + value / 10 % 10);
    text += static_cast<char>('0' + value % 10);
}

std::string ShortDateText(const DateParts& parts) {
    std::string text = std::to_string(parts.month);
    text += '/';
    text += std::to_string(parts.day);
    text += '/';
    text += std::to_string(parts.year);
    return text;
}

// Hours 0 and 12 both show as 12, and the suffix tells them apart: hour 0 is "12:00:00 AM", hour
// 13 is "1:00:00 PM".
std::string LongTimeText(const DateParts& parts) {
    std::string text = std::to_string(parts.hour % 12 == 0 ? 12 : parts.hour % 12);
    text += ':';
    AppendTwoDigits(text, parts.minute);
    text += ':';
    AppendTwoDigits(text, parts.second);
    text += parts.hour < 12 ? " AM" : " PM";
    return text;
}

std::string FormatDateText(double date) {
    const auto parts = SplitDate(date);
    if (!parts) return {};
    const bool onEpochDay = parts->year == 1899 && parts->month == 12 && parts->day == 30;
    const bool atMidnight = parts->hour == 0 && parts->minute == 0 && parts->second == 0;
    std::string text;
    // Midnight on the epoch day would otherwise lose both halves and give an empty text; it is
    // written as "12/30/1899".
    if (!onEpochDay || atMidnight) text = ShortDateText(*parts);
    if (!atMidnight) {
        if (!text.empty()) text += ' ';
        text += LongTimeText(*parts);
    }
    return text;
}

// Gives an empty view for a number out of range. The names are string literals, so the view stays
// valid for the whole run of the program.
std::string_view MonthName(int month) {
    return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "";
}

// Counts from 1 for Sunday, one more than the table's index, and gives an empty view outside 1 to
// 7.
std::string_view WeekdayName(int weekday) {
    return weekday >= 1 && weekday <= 7 ? kWeekdays[static_cast<std::size_t>(weekday - 1)] : "";
}

}  // namespace enable
