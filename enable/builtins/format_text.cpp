/*
 * Turns a value and a format string into text. FormatExpression first replaces a named format by
 * its pattern or handles it by name, then splits the pattern at ';' and lets the first section
 * decide whether the value goes to the number, date or text renderer. Number sections are parsed
 * into a list of elements before rendering, while date and text sections are read directly. The
 * scanners call TakeLiteral before they look at a character, so quoted or escaped text is never
 * taken for a separator or placeholder. A value that gives no date, or text that is no number,
 * comes back as its own text instead of an error.
 */
#include "enable/builtins/format_text.h"

#include <cmath>
#include <string>
#include <vector>

#include "enable/text/cp1252.h"
#include "enable/values/coercion.h"
#include "enable/values/date_text.h"
#include "enable/values/number_text.h"
#include "enable/values/ole_date.h"

namespace enable {

namespace {

// ---- sections and literals -------------------------------------------------------------

// Advances past a literal at i ("quoted" or \x) and appends its text; false when there is none.
bool TakeLiteral(std::string_view format, std::size_t& i, std::string& out) {
    if (format[i] == '\\') {
        if (i + 1 < format.size()) out += format[i + 1];
        // A backslash at the very end adds nothing and leaves i one past the size, so callers must
        // loop on i < size() and not on i != size().
        i += 2;
        return true;
    }
    if (format[i] == '"') {
        const std::size_t close = format.find('"', i + 1);
        // A quote that is never closed runs to the end of the format; i then also lands one past
        // the size.
        const std::size_t end = close == std::string_view::npos ? format.size() : close;
        out.append(format.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    }
    return false;
}

// Returns at least one section, even for an empty format, so callers may read sections[0]
// unchecked. Empty sections are kept because position gives them meaning: 0;;"a;b" yields 0, an
// empty section and "a;b", whose inner ';' belongs to the literal. The views point into format,
// which must outlive them.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    std::string ignored;
    for (std::size_t i = 0; i < format.size();) {
        if (TakeLiteral(format, i, ignored)) continue;
        if (format[i] == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Literal has no renderer of its own: FormatExpression sends it down the number path, where it
// prints its text without digits.
enum class SectionKind { Number, Date, Text, Literal };

bool IsDateLetter(char c) {
    switch (ToLower(static_cast<unsigned char>(c))) {
        case 'c':
        case 'd':
        case 'w':
        case 'm':
        case 'q':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 't':
            return true;
        default:
            return false;
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A digit placeholder settles the matter at once, so "d0" is a number in spite of its d. Otherwise
// the whole section is read, and a date letter outranks text placeholders wherever each stands.
SectionKind KindOf(std::string_view section) {
    bool date = false;
    bool text = false;
    std::string ignored;
    for (std::size_t i = 0; i < section.size();) {
        if (TakeLiteral(section, i, ignored)) continue;
        const char c = section[i];
        if (c == '0' || c == '#') return SectionKind::Number;
        // A/P holds no date letter, so without this test a section made of that marker alone would
        // count as a literal.
        if (StartsWithNoCase(section.substr(i), "AM/PM") ||
            StartsWithNoCase(section.substr(i), "A/P"))
            date = true;
        date = date || IsDateLetter(c);
        text = text || c == '@' || c == '&' || c == '<' || c == '>' || c == '!';
        ++i;
    }
    if (date) return SectionKind::Date;
    return text ? SectionKind::Text : SectionKind::Literal;
}

// ---- numbers ---------------------------------------------------------------------------

struct NumberPattern {
    struct Element {
        enum Kind { Digit, Point, Exponent, Literal } kind;
        char placeholder = 0;  // '0' or '#'
        std::string text;      // a literal's text
        // Tells RenderNumber which digit supply a Digit element draws on.
        int part = 0;          // 0 whole, 1 fraction, 2 exponent
    };
    std::vector<Element> elements;
    int wholeDigits = 0;
    int fractionDigits = 0;
    // Minimum number of exponent digits; '#' places in the exponent are not counted and so add no
    // padding.
    int exponentZeros = 0;
    bool grouping = false;
    // How many times the value is divided by 1000 before rounding.
    int thousandsScale = 0;
    bool percent = false;
    bool scientific = false;
    bool exponentPlus = false;
};

// Reads the section left to right while part moves only forward, from whole to fraction to
// exponent. "#,##0.00" gives four whole places, grouping, a point and two fraction places. A
// second '.' no longer matches the point branch and becomes a literal.
NumberPattern ParseNumberPattern(std::string_view section) {
    NumberPattern pattern;
    int part = 0;
    for (std::size_t i = 0; i < section.size();) {
        std::string literal;
        if (TakeLiteral(section, i, literal)) {
            pattern.elements.push_back({NumberPattern::Element::Literal, 0, literal, part});
            continue;
        }
        const char c = section[i];
        if (c == '0' || c == '#') {
            pattern.elements.push_back({NumberPattern::Element::Digit, c, {}, part});
            if (part == 0) ++pattern.wholeDigits;
            if (part == 1) ++pattern.fractionDigits;
            if (part == 2 && c == '0') ++pattern.exponentZeros;
            ++i;
        } else if (c == '.' && part == 0) {
            pattern.elements.push_back({NumberPattern::Element::Point, 0, {}, part});
            part = 1;
            ++i;
        } else if (c == ',' && part == 0) {
            // The whole run of commas is judged by what follows it. With a digit place before and
            // after, it turns on grouping; with one only before, each comma divides by 1000, so
            // "0,," shows 1234567 as 1. Commas ahead of the first digit place are dropped.
            std::size_t j = i;
            while (j < section.size() && section[j] == ',') ++j;
            if (j < section.size() && (section[j] == '0' || section[j] == '#') &&
                pattern.wholeDigits > 0) {
                pattern.grouping = true;
            } else if (pattern.wholeDigits > 0) {
                pattern.thousandsScale += static_cast<int>(j - i);
            }
            i = j;
        } else if ((c == 'E' || c == 'e') && part < 2 && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            // An E counts as the exponent mark only with a sign right after it; otherwise it falls
            // through to the literal branch. The sign is consumed here because RenderNumber writes
            // its own.
            pattern.scientific = true;
            pattern.exponentPlus = section[i + 1] == '+';
            pattern.elements.push_back({NumberPattern::Element::Exponent, 0, {c}, part});
            part = 2;
            i += 2;
        } else {
            // The percent sign both scales the value and stays in the output as a literal. A
            // quoted or escaped one went through TakeLiteral above and does not scale.
            pattern.percent = pattern.percent || c == '%';
            pattern.elements.push_back({NumberPattern::Element::Literal, 0, {c}, part});
            ++i;
        }
    }
    return pattern;
}

// Adds one to a string of decimal digits; true when it carried into a new first digit.
bool Increment(std::string& digits) {
    // Works from the right: "199" becomes "200" and returns false, while "99" becomes "100" and
    // returns true, one digit longer. An empty string becomes "1" and returns true, which ToFixed
    // relies on when it keeps no digits.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// A value (not negative) with decimals places, halves away from zero on its 15 significant
// digits: the whole part without leading zeros ("" for none) and exactly decimals digits.
void ToFixed(double value, int decimals, std::string& whole, std::string& fraction) {
    // Rounds on the decimal digits rather than on the double. For 0.996 with two places the digits
    // are "996" and point is 0; two are kept, the 6 rounds "99" up to "100", and the carry moves
    // point to 1, giving whole "1" and fraction "00".
    whole.clear();
    fraction.assign(static_cast<std::size_t>(decimals), '0');
    const DecimalDigits d = SignificantDigits(value);
    if (d.digits == "0") return;
    int point = d.exponent + 1;  // digits before the decimal point
    const int keep = point + decimals;
    // The first digit lies at least one place beyond the last one kept, so the value rounds to
    // zero and the zeros set above stand. With keep at exactly 0 rounding can still matter: 0.06
    // to one place turns the empty string into "1", giving fraction "1".
    if (keep < 0) return;
    std::string digits = d.digits;
    if (static_cast<int>(digits.size()) > keep) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up && Increment(digits)) ++point;
    }
    // Fills up with zeros when the digits stop short of the last place, as for a whole number
    // shown with decimals.
    digits.append(
        static_cast<std::size_t>(std::max(0, point + decimals) - static_cast<int>(digits.size())),
        '0');
    if (point > 0) {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        digits.erase(0, static_cast<std::size_t>(point));
    } else {
        // Restores the zeros between the decimal point and the first digit, which the digit string
        // does not hold.
        digits.insert(0, static_cast<std::size_t>(-point), '0');
    }
    fraction = digits.substr(0, static_cast<std::size_t>(decimals));
    const std::size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? std::string() : whole.substr(nonZero);
}

// The digits of the whole part placed on its digit places from the right: the first place
// takes what is left over, a '0' place shows 0 where no digit is left, a '#' place nothing.
std::vector<std::string> PlaceWholeDigits(const NumberPattern& pattern, const std::string& whole) {
    // With "#,##0" and "1234567" the places become "1234", "5", "6" and "7". The result has one
    // entry per whole digit place and is empty when the pattern has none.
    std::vector<std::string> places(static_cast<std::size_t>(pattern.wholeDigits));
    int firstZero = pattern.wholeDigits;
    int index = 0;
    for (const auto& e : pattern.elements) {
        if (e.kind != NumberPattern::Element::Digit || e.part != 0) continue;
        if (e.placeholder == '0' && firstZero == pattern.wholeDigits) firstZero = index;
        ++index;
    }
    std::string digits = whole;
    // From the first '0' place on, every place shows a digit, even a '#'. An empty whole part on
    // "#0#" therefore gives nothing, "0", "0".
    const auto shown = static_cast<std::size_t>(pattern.wholeDigits - firstZero);
    if (digits.size() < shown) digits.insert(0, shown - digits.size(), '0');
    for (std::size_t p = places.size(); p-- > 0;) {
        if (p == 0) {
            places[p] = digits;
        } else if (!digits.empty()) {
            places[p] = digits.substr(digits.size() - 1);
            digits.pop_back();
        }
    }
    return places;
}

// Inserts ',' between groups of three digits of the whole part, counting digits only, so
// literals between the digit places stay where they are.
void Group(std::vector<std::string>& places) {
    // The count runs on across places, since the first may hold several digits. From "1234", "5",
    // "6", "7" the first place becomes "1,234," and the joined text reads 1,234,567. A comma is
    // put at the end of the place to its left, ahead of any literal that follows it.
    std::size_t fromRight = 0;
    for (std::size_t p = places.size(); p-- > 0;) {
        std::string grouped;
        const std::string& digits = places[p];
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (fromRight > 0 && fromRight % 3 == 0) grouped.insert(grouped.begin(), ',');
            grouped.insert(grouped.begin(), digits[i]);
            ++fromRight;
        }
        places[p] = grouped;
    }
}

// Expects a value that is not negative; FormatNumber adds the sign. It scales, rounds to whole and
// fraction digits, assigns these to places and then walks the elements in order. Scaling has to
// come first, so that rounding applies to the number actually shown.
std::string RenderNumber(const NumberPattern& pattern, double value) {
    if (pattern.percent) value *= 100;
    for (int i = 0; i < pattern.thousandsScale; ++i) value /= 1000;

    std::string whole;
    std::string fraction;
    int exponent = 0;
    if (pattern.scientific) {
        // The mantissa fills all the whole places and the exponent is lowered to match: 12345 on
        // "##0.0E+0" gives 123.5E+2, on "0.00E+00" 1.23E+04.
        const int wholeDigits = std::max(pattern.wholeDigits, 1);
        const DecimalDigits d = SignificantDigits(value);
        std::string digits = d.digits == "0" ? std::string() : d.digits;
        exponent = digits.empty() ? 0 : d.exponent - (wholeDigits - 1);
        const auto keep = static_cast<std::size_t>(wholeDigits + pattern.fractionDigits);
        if (digits.size() > keep) {
            const bool up = digits[keep] >= '5';
            digits.resize(keep);
            // A carry makes the digits one longer than keep. The extra zero is dropped and the
            // exponent raised instead: 9.996 on "0.00E+00" goes from "999" to "1000" to "100" and
            // shows 1.00E+01.
            if (up && Increment(digits)) {
                digits.pop_back();
                ++exponent;
            }
        }
        // Pads short digit strings. For zero this gives only zeros, which are stripped from whole
        // below, so it is a '0' place that puts the zero back.
        digits.resize(keep, '0');
        whole = digits.substr(0, static_cast<std::size_t>(wholeDigits));
        fraction = digits.substr(static_cast<std::size_t>(wholeDigits));
        const std::size_t nonZero = whole.find_first_not_of('0');
        whole = nonZero == std::string::npos ? std::string() : whole.substr(nonZero);
    } else {
        ToFixed(value, pattern.fractionDigits, whole, fraction);
    }

    std::vector<std::string> places = PlaceWholeDigits(pattern, whole);
    if (pattern.grouping) Group(places);
    // '#' places at the end of the fraction drop trailing zeros.
    std::vector<char> fractionPlaces;
    for (const auto& e : pattern.elements) {
        if (e.kind == NumberPattern::Element::Digit && e.part == 1)
            fractionPlaces.push_back(e.placeholder);
    }
    // fraction and fractionPlaces have the same length, so one index serves both. On "0.0##" the
    // value 1.5 gives "500" and shows 1.5, while 2 stops at the '0' place and shows 2.0. The point
    // is a separate element and stays even if every fraction digit goes: "0.##" shows 2 as "2.".
    std::size_t fractionShown = fraction.size();
    while (fractionShown > 0 && fractionPlaces[fractionShown - 1] == '#' &&
           fraction[fractionShown - 1] == '0') {
        --fractionShown;
    }
    std::string exponentText = std::to_string(std::abs(exponent));
    if (static_cast<int>(exponentText.size()) < pattern.exponentZeros)
        exponentText.insert(
            0, static_cast<std::size_t>(pattern.exponentZeros) - exponentText.size(), '0');

    std::string out;
    std::size_t wholePlace = 0;
    std::size_t fractionPlace = 0;
    bool exponentWritten = false;
    for (const auto& e : pattern.elements) {
        switch (e.kind) {
            case NumberPattern::Element::Literal:
                out += e.text;
                break;
            case NumberPattern::Element::Point:
                if (pattern.wholeDigits == 0) out += whole;  // no places: the digits go here
                out += '.';
                break;
            case NumberPattern::Element::Exponent:
                out += e.text;
                // A minus is written for both E+ and E-; only E+ writes a plus, and it does so for
                // exponent zero too.
                if (exponent < 0)
                    out += '-';
                else if (pattern.exponentPlus)
                    out += '+';
                break;
            case NumberPattern::Element::Digit:
                if (e.part == 0) {
                    out += places[wholePlace++];
                } else if (e.part == 1) {
                    if (fractionPlace < fractionShown) out += fraction[fractionPlace];
                    ++fractionPlace;
                } else if (!exponentWritten) {
                    // The first exponent place writes the complete exponent and the later ones
                    // nothing, as padding to the number of '0' places is already done.
                    out += exponentText;
                    exponentWritten = true;
                }
                break;
        }
    }
    return out;
}

// Looks at the finished text, so it judges the value after rounding. Text without digits counts as
// zero as well.
bool AllZeroDigits(const std::string& text) {
    for (const char c : text) {
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

// A second section is used for negative values and has to show the sign itself: -1.5 gives (1.50)
// on "0.00;(0.00)" but -1.50 on "0.00". An empty second or third section falls back to the first,
// and for a negative value the automatic minus then remains.
std::string FormatNumber(const std::vector<std::string_view>& sections, double value) {
    std::string_view section = sections[0];
    bool sign = value < 0;
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        sign = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }
    const std::string text = RenderNumber(ParseNumberPattern(section), std::fabs(value));
    // A value that rounds to nothing shows no minus sign.
    if (!sign || AllZeroDigits(text)) return text;
    std::string negative = "-";
    negative += text;
    return negative;
}

// ---- dates -----------------------------------------------------------------------------

std::string Two(int value) {
    std::string text;
    AppendTwoDigits(text, value);
    return text;
}

std::string LongDate(const DateParts& p) {
    std::string text(WeekdayName(p.weekday));
    text += ", ";
    text += MonthName(p.month);
    text += ' ';
    text += std::to_string(p.day);
    text += ", ";
    text += std::to_string(p.year);
    return text;
}

// Counts the same letter in either case, so "Mm" is a run of two. i must be inside text; the
// result is then at least 1, which keeps FormatDate moving.
std::size_t RunOf(std::string_view text, std::size_t i) {
    const auto c = ToLower(static_cast<unsigned char>(text[i]));
    std::size_t j = i;
    while (j < text.size() && ToLower(static_cast<unsigned char>(text[j])) == c) ++j;
    return j - i;
}

// A separate pass ahead of rendering, because the marker normally stands after the hour it
// affects.
bool UsesTwelveHours(std::string_view section) {
    std::string ignored;
    for (std::size_t i = 0; i < section.size();) {
        if (TakeLiteral(section, i, ignored)) continue;
        const std::string_view rest = section.substr(i);
        if (StartsWithNoCase(rest, "AM/PM") || StartsWithNoCase(rest, "A/P") ||
            StartsWithNoCase(rest, "AMPM"))
            return true;
        ++i;
    }
    return false;
}

// Copies the section to the output, replacing runs of date letters and AM/PM markers on the way.
// The result is empty when SplitDate yields no parts.
std::string FormatDate(std::string_view section, double date, int firstDay, int firstWeek) {
    const auto split = SplitDate(date);
    if (!split) return {};
    const DateParts& p = *split;
    const bool twelve = UsesTwelveHours(section);
    // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
    const int hour = twelve ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
    std::string out;
    // True when the last date letter run was an hour, which makes a following m or mm mean
    // minutes. In "h:mm mm" the first mm is the minute and the second the month.
    bool afterHour = false;
    for (std::size_t i = 0; i < section.size();) {
        if (TakeLiteral(section, i, out)) continue;
        const std::string_view rest = section.substr(i);
        // Markers are matched before single letters; otherwise the M in AM/PM would be read as a
        // month. The case of the first letter sets the case of the output.
        if (StartsWithNoCase(rest, "AM/PM")) {
            const bool capital = rest[0] == 'A';
            out += p.hour < 12 ? (capital ? "AM" : "am") : (capital ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (StartsWithNoCase(rest, "A/P")) {
            const bool capital = rest[0] == 'A';
            out += p.hour < 12 ? (capital ? "A" : "a") : (capital ? "P" : "p");
            i += 3;
            continue;
        }
        if (StartsWithNoCase(rest, "AMPM")) {
            out += p.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        const char c = static_cast<char>(ToLower(static_cast<unsigned char>(section[i])));
        const std::size_t run = IsDateLetter(c) ? RunOf(section, i) : 1;
        bool hourToken = false;
        switch (c) {
            case 'c':
                out += FormatDateText(date);
                break;
            case 'd':
                if (run == 1)
                    out += std::to_string(p.day);
                else if (run == 2)
                    out += Two(p.day);
                else if (run == 3)
                    out += WeekdayName(p.weekday).substr(0, 3);
                else if (run == 4)
                    out += WeekdayName(p.weekday);
                else if (run == 5)
                    out += ShortDateText(p);
                else
                    out += LongDate(p);
                break;
            case 'w':
                // A single w is the day's number counted from firstDay; a longer run is the week
                // of the year.
                out += std::to_string(run == 1 ? WeekdayFrom(p.weekday, firstDay)
                                               : WeekOfYear(p, firstDay, firstWeek));
                break;
            case 'm':
                if (afterHour && run <= 2)
                    out += run == 1 ? std::to_string(p.minute) : Two(p.minute);
                else if (run == 1)
                    out += std::to_string(p.month);
                else if (run == 2)
                    out += Two(p.month);
                else if (run == 3)
                    out += MonthName(p.month).substr(0, 3);
                else
                    out += MonthName(p.month);
                break;
            case 'q':
                // Integer division groups the months in threes: November gives (11 - 1) / 3 + 1 =
                // 4. The length of the run makes no difference.
                out += std::to_string((p.month - 1) / 3 + 1);
                break;
            case 'y':
                // A single y is the day of the year, two or three give the last two digits of the
                // year, and four or more the full year.
                if (run == 1)
                    out += std::to_string(p.dayOfYear);
                else if (run < 4)
                    out += Two(p.year % 100);
                else
                    out += std::to_string(p.year);
                break;
            case 'h':
                out += run == 1 ? std::to_string(hour) : Two(hour);
                hourToken = true;
                break;
            case 'n':
                out += run == 1 ? std::to_string(p.minute) : Two(p.minute);
                break;
            case 's':
                out += run == 1 ? std::to_string(p.second) : Two(p.second);
                break;
            case 't':
                // Fewer than five t's have no meaning as a token and are copied unchanged.
                if (run >= 5)
                    out += LongTimeText(p);
                else
                    out += section.substr(i, run);
                break;
            default:
                out += section[i];
                break;
        }
        // Separators and literals leave the flag alone, so it survives the ':' in "h:mm"; any date
        // letter other than h clears it.
        if (IsDateLetter(c)) afterHour = hourToken;
        i += run;
    }
    return out;
}

// ---- text ------------------------------------------------------------------------------

std::string FormatText(std::string_view section, std::string text) {
    // There is one more entry here than in places, so literals[p] is what stands before place p
    // and back() is what follows the last. New literal text goes to back().
    std::vector<std::string> literals(1);  // literal text before each place, then the tail
    std::vector<char> places;
    bool fromLeft = false;
    // Small letters and capitals pair one to one, so of several '<' and '>' the last decides:
    // the text is mapped once, not once for each of them.
    char caseFlag = 0;
    for (std::size_t i = 0; i < section.size();) {
        if (TakeLiteral(section, i, literals.back())) continue;
        const char c = section[i++];
        if (c == '@' || c == '&') {
            places.push_back(c);
            literals.emplace_back();
        } else if (c == '<' || c == '>') {
            caseFlag = c;
        } else if (c == '!') {
            fromLeft = true;
        } else {
            literals.back() += c;
        }
    }
    if (caseFlag != 0) {
        for (char& t : text)
            t = static_cast<char>(caseFlag == '<' ? ToLower(static_cast<unsigned char>(t))
                                                  : ToUpper(static_cast<unsigned char>(t)));
    }
    // Without places the full text follows the literals.
    if (places.empty()) return literals.front() + text;
    std::vector<std::string> filled(places.size());
    if (fromLeft) {
        for (std::size_t p = 0; p < places.size(); ++p) {
            // Filling from the left, the last place takes all that remains: "abcd" on "!@@" splits
            // into "a" and "bcd". Places beyond the text show a space for '@' and nothing for '&'.
            if (p < text.size())
                filled[p] = text.substr(p, p + 1 == places.size() ? std::string::npos : 1);
            else if (places[p] == '@')
                filled[p].assign(1, ' ');
        }
    } else {
        // Filling from the right, the first place takes all that remains, so no text is lost.
        // "abc" on "@@-@@" gives " a-bc", whereas "!@@-@@" gives "ab-c ".
        std::size_t left = text.size();
        for (std::size_t p = places.size(); p-- > 0;) {
            if (left == 0) {
                if (places[p] == '@') filled[p].assign(1, ' ');
            } else if (p == 0) {
                filled[p] = text.substr(0, left);
                left = 0;
            } else {
                filled[p] = text.substr(--left, 1);
            }
        }
    }
    std::string out;
    for (std::size_t p = 0; p < places.size(); ++p) out += literals[p] + filled[p];
    return out + literals.back();
}

// ---- named formats ---------------------------------------------------------------------

struct NamedFormat {
    std::string_view name;
    std::string_view pattern;  // empty: handled by name
};

// An entry with an empty pattern needs its own branch in FormatNamed, which compares the name
// exactly as spelled here and treats whatever is left over as On/Off.
constexpr NamedFormat kNamedFormats[] = {
    {"General Number", ""},
    {"Currency", "$#,##0.00;($#,##0.00)"},
    {"Fixed", "0.00"},
    {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},
    {"Scientific", "0.00E+00"},
    {"Yes/No", ""},
    {"True/False", ""},
    {"On/Off", ""},
    {"General Date", ""},
    {"Long Date", "dddd, mmmm d, yyyy"},
    {"Medium Date", "dd-mmm-yy"},
    {"Short Date", "m/d/yyyy"},
    {"Long Time", "h:mm:ss AM/PM"},
    {"Medium Time", "hh:mm AM/PM"},
    {"Short Time", "hh:mm"},
};

// A number from the value; false when it has none to give (text that is no number).
bool NumberFrom(const Variant& value, double& number, ErrorCode& error) {
    // On false, error tells the two cases apart: None means text that is no number, for which
    // callers show the value's own text; anything else is a conversion error to pass on.
    error = ErrorCode::None;
    if (value.IsString() && !IsNumberText(value.AsString())) return false;
    error = ToDouble(value, number);
    return error == ErrorCode::None;
}

ErrorCode Text(std::string text, Variant& result) {
    result = Variant::String(std::move(text));
    return ErrorCode::None;
}

ErrorCode AsOwnText(const Variant& value, Variant& result) {
    std::string text;
    if (const ErrorCode e = ToText(value, text); e != ErrorCode::None) return e;
    return Text(std::move(text), result);
}

ErrorCode FormatNamed(const NamedFormat& named, const Variant& value, Variant& result) {
    const std::string_view name = named.name;
    if (name == "General Date") {
        double date = 0;
        if (ToDate(value, date) != ErrorCode::None) return AsOwnText(value, result);
        return Text(FormatDateText(date), result);
    }
    double number = 0;
    ErrorCode error = ErrorCode::None;
    if (!NumberFrom(value, number, error))
        return error != ErrorCode::None ? error : AsOwnText(value, result);
    if (name == "General Number") return Text(FormatDouble(number), result);
    const bool truth = number != 0;
    if (name == "Yes/No") return Text(truth ? "Yes" : "No", result);
    if (name == "True/False") return Text(truth ? "True" : "False", result);
    return Text(truth ? "On" : "Off", result);  // On/Off
}

}  // namespace

// Only the first section decides the kind. For numbers the other sections then serve negative and
// zero values, and the fourth serves Null whatever the kind.
ErrorCode FormatExpression(const Variant& source, std::string_view format, int firstDayOfWeek,
                           int firstWeekOfYear, Variant& result) {
    const Variant& value = source.Deref();
    if (value.IsArray() || value.IsObject()) return NoValueError(value);
    for (const NamedFormat& named : kNamedFormats) {
        if (!EqualsNoCase(format, named.name)) continue;
        // A named format keeps Null as Null; this comes before FormatNamed, which has no branch
        // for it.
        if (value.IsNull()) {
            result = Variant::Null();
            return ErrorCode::None;
        }
        if (named.pattern.empty()) return FormatNamed(named, value, result);
        // The pattern is static text, so the section views taken from it below stay valid.
        format = named.pattern;
        break;
    }
    const std::vector<std::string_view> sections = SplitSections(format);
    if (value.IsNull()) {
        // Null becomes text only if the pattern has a fourth section, which is filled with empty
        // text; this also means an empty format returns Null for Null.
        if (sections.size() < 4) {
            result = Variant::Null();
            return ErrorCode::None;
        }
        return Text(FormatText(sections[3], ""), result);
    }
    if (format.empty()) return AsOwnText(value, result);

    switch (KindOf(sections[0])) {
        case SectionKind::Date: {
            double date = 0;
            if (ToDate(value, date) != ErrorCode::None) return AsOwnText(value, result);
            return Text(FormatDate(sections[0], date, firstDayOfWeek, firstWeekOfYear), result);
        }
        case SectionKind::Text: {
            std::string text;
            if (const ErrorCode e = ToText(value, text); e != ErrorCode::None) return e;
            return Text(FormatText(sections[0], std::move(text)), result);
        }
        // Covers Number and Literal. Even a section without digit places needs a value that
        // converts to a number; text that is no number is returned as it is.
        default: {
            double number = 0;
            ErrorCode error = ErrorCode::None;
            if (!NumberFrom(value, number, error))
                return error != ErrorCode::None ? error : AsOwnText(value, result);
            return Text(FormatNumber(sections, number), result);
        }
    }
}

}  // namespace enable
