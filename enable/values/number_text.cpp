/*
 * Converts between numbers and their text. Reading comes in two forms: a strict one that must use
 * up the whole text and gives a variant, and a lenient one that takes the number in front and
 * gives 0 when there is none. Both hand literals to the shared literal reader after bringing the
 * text into the form it is given. Writing first reduces a value to its significant digits and a
 * decimal exponent, then lays these out in plain or scientific form; currency amounts are written
 * with integer arithmetic alone.
 */
#include "enable/values/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "enable/syntax/number_literal.h"
#include "enable/text/cp1252.h"
#include "enable/values/memory_account.h"

namespace enable {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A cursor over a text with the steps the number readers share.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
    }
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek(std::size_t ahead = 0) const {
        // Past the end this gives a zero character, which matches no digit, sign or bracket, so
        // the readers can look ahead without checking the length.
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++m_at;
        return true;
    }
    std::string_view Rest() const { return m_text.substr(m_at); }
    // Not checked against the end: callers skip only what they have peeked at or measured. Going
    // past the end would make Rest throw.
    void Skip(std::size_t n) { m_at += n; }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

bool StartsRadix(std::string_view text) {
    return text.size() >= 2 && text[0] == '&' &&
           (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o');
}

// Gives the literal's value as a number variant, negated when asked.
ErrorCode RadixValue(const NumberLiteral& literal, bool negative, Variant& out) {
    if (literal.error) return ErrorCode::Overflow;
    // The range is tested after negating, since that can leave the literal's own type: -32768
    // negated is 32768, which becomes a Long.
    const std::int64_t value = negative ? -literal.integer : literal.integer;
    if (literal.type == NumberType::Integer && value >= INT16_MIN && value <= INT16_MAX) {
        out = Variant::Integer(static_cast<std::int16_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        out = Variant::Long(static_cast<std::int32_t>(value));
    } else {
        out = Variant::Double(static_cast<double>(value));
    }
    return ErrorCode::None;
}

// Digits of the mantissa and exponent copied without grouping commas, 'D' made 'E'.
bool CopyDecimal(Cursor& text, std::string& digits) {
    bool any = false;
    // A comma counts only between digits, whatever the size of the groups, so "1,2,3" reads as 123
    // while ",5" is refused and "1,,2" stops at the first comma.
    while (IsDigit(text.Peek()) || (text.Peek() == ',' && any && IsDigit(text.Peek(1)))) {
        const char c = text.Peek();
        text.Skip(1);
        if (c == ',') continue;
        digits += c;
        any = true;
    }
    if (text.Take('.')) {
        digits += '.';
        while (IsDigit(text.Peek())) {
            digits += text.Peek();
            text.Skip(1);
            any = true;
        }
    }
    if (!any) return false;
    const char e = text.Peek();
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        // The exponent needs a digit after its optional sign, so "1e" and "1e+" are refused rather
        // than read as 1. "1,234.5D+3" is copied as "1234.5e+3".
        std::size_t ahead = 1;
        if (text.Peek(1) == '+' || text.Peek(1) == '-') ahead = 2;
        if (!IsDigit(text.Peek(ahead))) return false;
        digits += 'e';
        if (ahead == 2) digits += text.Peek(1);
        text.Skip(ahead);
        while (IsDigit(text.Peek())) {
            digits += text.Peek();
            text.Skip(1);
        }
    }
    return true;
}

ErrorCode DecimalValue(std::string_view digits, bool negative, Variant& out) {
    // Turns ".5" into "0.5" and calls itself once with the result. The digits must not be empty,
    // which a successful CopyDecimal ensures.
    if (digits.front() == '.') {
        std::string padded = "0";
        padded += digits;
        return DecimalValue(padded, negative, out);
    }
    const NumberLiteral literal = ReadNumberLiteral(digits, '#');
    if (literal.error) return ErrorCode::Overflow;
    out = Variant::Double(negative ? -literal.real : literal.real);
    return ErrorCode::None;
}

}  // namespace

ErrorCode ParseNumberText(std::string_view source, Variant& out) {
    ChargeWork(source.size());
    Cursor text(source);
    text.SkipBlanks();
    const bool parenthesized = text.Take('(');
    text.SkipBlanks();
    bool negative = false;
    bool signSeen = false;
    bool dollarSeen = false;
    // Takes one sign and one dollar in either order, with blanks between: "-$5" and "$ -5" both
    // work, and a second sign ends the loop and fails as a digit.
    for (;;) {
        if (!signSeen && (text.Peek() == '+' || text.Peek() == '-')) {
            negative = text.Peek() == '-';
            signSeen = true;
            text.Skip(1);
        } else if (!dollarSeen && text.Peek() == '$') {
            dollarSeen = true;
            text.Skip(1);
        } else {
            break;
        }
        text.SkipBlanks();
    }
    // Parentheses mean a negative amount, so "(5)" gives -5 and a sign inside them is refused.
    if (parenthesized && signSeen) return ErrorCode::TypeMismatch;
    negative = negative || parenthesized;

    Variant value;
    if (StartsRadix(text.Rest())) {
        const std::size_t length = NumberLiteralLength(text.Rest());
        if (length == 0) return ErrorCode::TypeMismatch;
        const NumberLiteral literal = ReadNumberLiteral(text.Rest().substr(0, length), 0);
        text.Skip(length);
        if (const ErrorCode e = RadixValue(literal, negative, value); e != ErrorCode::None)
            return e;
    } else {
        std::string digits;
        if (!CopyDecimal(text, digits)) return ErrorCode::TypeMismatch;
        if (const ErrorCode e = DecimalValue(digits, negative, value); e != ErrorCode::None) {
            return e;
        }
    }
    text.SkipBlanks();
    if (parenthesized && !text.Take(')')) return ErrorCode::TypeMismatch;
    text.SkipBlanks();
    if (!text.AtEnd()) return ErrorCode::TypeMismatch;
    // The result is handed over only here, so out keeps its old value on each failure above.
    out = std::move(value);
    return ErrorCode::None;
}

// Only full success counts, so a text whose number overflows is no number here either.
bool IsNumberText(std::string_view text) {
    Variant ignored;
    return ParseNumberText(text, ignored) == ErrorCode::None;
}

ErrorCode ReadLeadingNumber(std::string_view source, double& out) {
    std::string text;
    for (const char c : source) {
        // Blanks and line breaks are dropped inside the number too, so "1 2 3" reads as 123.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
    }
    Cursor cursor(text);
    bool negative = false;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        negative = cursor.Peek() == '-';
        cursor.Skip(1);
    }
    // Set before reading, so a text without a number in front gives 0 and still succeeds.
    out = 0;
    const std::string_view rest = cursor.Rest();
    if (StartsRadix(rest)) {
        const std::size_t length = NumberLiteralLength(rest);
        if (length == 0) return ErrorCode::None;
        Variant value;
        const ErrorCode e =
            RadixValue(ReadNumberLiteral(rest.substr(0, length), 0), negative, value);
        if (e != ErrorCode::None) return e;
        out = value.Type() == VarType::Integer ? value.AsInteger()
              : value.Type() == VarType::Long  ? value.AsLong()
                                               : value.AsDouble();
        return ErrorCode::None;
    }
    std::string digits;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        digits += (c == 'd' || c == 'D') ? 'e' : c;
    }
    if (!digits.empty() && digits.front() == '.') digits.insert(digits.begin(), '0');
    // Measured on the rewritten copy, not on rest, because the added zero may have shifted the
    // characters. What follows the literal is ignored.
    const std::size_t length = NumberLiteralLength(digits);
    if (length == 0) return ErrorCode::None;
    const NumberLiteral literal =
        ReadNumberLiteral(std::string_view(digits).substr(0, length), '#');
    if (literal.error) return ErrorCode::Overflow;
    out = negative ? -literal.real : literal.real;
    return ErrorCode::None;
}

DecimalDigits SignificantDigits(double value, int precision) {
    DecimalDigits result;
    // Zero and values that aren't finite all give the single digit "0", so the code below can
    // count on a first digit other than 0.
    if (value == 0 || !std::isfinite(value)) {
        result.digits.assign(1, '0');
        return result;
    }
    char buffer[64];
    // Scientific form has one digit before the point, hence precision - 1 after it. At precision
    // 15, 1234.5 ends as digits "12345" with exponent 3. The buffer has room for precisions up to
    // 57, counting sign, point and a three-digit exponent.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::scientific, precision - 1);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.front() == '-') {
        result.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') result.digits += c;
    }
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    result.exponent);
    return result;
}

namespace {

std::string Plain(const DecimalDigits& d) {
    std::string text = d.negative ? "-" : "";
    const int digits = static_cast<int>(d.digits.size());
    // The first digit stands at place -exponent after the point: digits "5" with exponent -3 need
    // two zeros and give "0.005".
    if (d.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        text += d.digits;
        return text;
    }
    // A whole number is filled up with zeros: "12" with exponent 4 gets three and gives "12000".
    if (digits <= d.exponent + 1) {
        text += d.digits;
        text.append(static_cast<std::size_t>(d.exponent + 1 - digits), '0');
        return text;
    }
    // The point falls inside the digits: "12345" with exponent 3 gives "1234.5".
    text += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
    text += '.';
    text += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    return text;
}

std::string Scientific(const DecimalDigits& d) {
    std::string text = d.negative ? "-" : "";
    text += d.digits.front();
    if (d.digits.size() > 1) {
        text += '.';
        text += d.digits.substr(1);
    }
    text += d.exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(d.exponent);
    // The exponent has at least two digits, as in "1E-05".
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

std::string FormatReal(double value, int precision) {
    const DecimalDigits d = SignificantDigits(value, precision);
    if (d.digits == "0") return "0";
    const int digits = static_cast<int>(d.digits.size());
    // Plain form is used while it needs no more than precision digits before the point or, for
    // values below 1, after it. At 15, 1E-15 is still plain, but 1.5E-15 would need 16 places and
    // turns scientific.
    const bool plain =
        d.exponent >= 0 ? d.exponent < precision : -d.exponent - 1 + digits <= precision;
    return plain ? Plain(d) : Scientific(d);
}

}  // namespace

std::string FormatDouble(double value) {
    return FormatReal(value, 15);
}

// Widening to double is exact but shows the float's error, and rounding to 7 digits hides it
// again, so 0.1f gives "0.1".
std::string FormatSingle(float value) {
    return FormatReal(value, 7);
}

std::string FormatCurrency(std::int64_t amount) {
    const bool negative = amount < 0;
    // Negating as unsigned also works for the lowest 64-bit amount, whose positive counterpart
    // doesn't fit the signed type.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    // Adding 10000 keeps the leading zeros: for 10050 the rest 50 becomes "10050", then "0050",
    // and the result is "1.005".
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

double RoundHalfEven(double value) {
    const double rounded = std::round(value);  // halves away from zero
    // For an exact half, value / 2 ends in .25 or .75 and so can't tie: 2.5 gives 2 * round(1.25)
    // = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
    return rounded;
}

}  // namespace enable
