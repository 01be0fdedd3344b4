/*
 * Turns the characters at the start of a text into a typed number. RadixOf tells base 8 and 16
 * from the rest; ReadRadix takes those, and ReadDecimal takes everything else, cutting the text to
 * the length ShapeOfDecimal finds and picking a reader by suffix, form and size.
 * NumberLiteralLength measures with the same helpers, so both agree on where a number ends. No
 * state is kept between calls, and a fault comes back as a message in the result, not as an
 * exception.
 */
#include "enable/syntax/number_literal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "enable/text/cp1252.h"

namespace enable {

namespace {

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    // A letter may be a digit in one base and not in another: 'F' gives 15 in base 16 but -1 in
    // base 8.
    return value < base ? value : -1;
}

int RadixOf(std::string_view text) {
    if (text.size() < 3 || text[0] != '&') return 0;
    const int base = (text[1] == 'H' || text[1] == 'h')   ? 16
                     : (text[1] == 'O' || text[1] == 'o') ? 8
                                                          : 0;
    // The prefix alone makes no number: in "&Other" the 't' is no octal digit, so the result is 0.
    return base != 0 && DigitValue(text[2], base) >= 0 ? base : 0;
}

std::size_t DigitsFrom(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

struct DecimalShape {
    std::size_t length = 0;
    bool whole = true;  // no fraction and no exponent
};

DecimalShape ShapeOfDecimal(std::string_view text) {
    DecimalShape shape;
    std::size_t i = DigitsFrom(text, 0);
    if (i < text.size() && text[i] == '.') {
        shape.whole = false;
        i = DigitsFrom(text, i + 1);
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // j looks ahead while i stays put, so an 'e' without digits isn't taken: "1e+" has length
        // 1 and stays whole, while "1e+5" has length 4.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            shape.whole = false;
            i = DigitsFrom(text, j);
        }
    }
    shape.length = i;
    return shape;
}

NumberLiteral Failed(std::size_t length, const char* message) {
    NumberLiteral literal;
    literal.length = length;
    literal.error = message;
    return literal;
}

constexpr const char* kOverflow = "Overflow";

// A decimal text whose value is out of a floating type's range is either too large (an error)
// or too small (zero): which one is told by where its first significant digit stands.
bool IsTooSmall(std::string_view text) {
    // For "250" this ends at 3, for "0.004" at -2, one down for each zero between the point and
    // the 4.
    long scale = 0;  // decimal exponent of the first significant digit, roughly
    std::size_t i = 0;
    bool seenSignificant = false;
    bool inFraction = false;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            inFraction = true;
            continue;
        }
        if (!seenSignificant && text[i] != '0') seenSignificant = true;
        if (seenSignificant && !inFraction) ++scale;
        if (!seenSignificant && inFraction) --scale;
    }
    // Digits that are all zero make zero whatever the exponent.
    if (!seenSignificant) return true;
    if (i < text.size()) {  // an exponent follows
        // Reading past the 'e' relies on text having been cut by ShapeOfDecimal, which takes an
        // exponent only if it has a digit.
        const bool negative = text[i + 1] == '-';
        const std::size_t digits = i + 1 + (text[i + 1] == '+' || negative ? 1 : 0);
        long exponent = 0;
        const auto [end, ec] =
            std::from_chars(text.data() + digits, text.data() + text.size(), exponent);
        // An exponent that doesn't even fit a long settles the matter by its sign.
        if (ec == std::errc::result_out_of_range) return negative;
        // "1e-400" gives -400 + 1, so it is too small; "1e400" gives 401, so it is too large.
        return (negative ? -exponent : exponent) + scale < 0;
    }
    return scale < 0;
}

// Real is the type the text is rounded to. Reading a Single directly as float rounds once; going
// through double first could round twice and land on a neighbouring value.
template <class Real>
NumberLiteral ReadReal(std::string_view text, NumberType type) {
    Real value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (!IsTooSmall(text)) return Failed(text.size(), kOverflow);
        value = 0;
    }
    NumberLiteral literal;
    literal.type = type;
    literal.real = static_cast<double>(value);
    literal.length = text.size();
    return literal;
}

// Currency from the decimal text itself, so that 922337203685477.5807@ is exact; digits past the
// fourth decimal round half to even, as the type's conversions do.
NumberLiteral ReadCurrency(std::string_view text, bool whole) {
    constexpr std::int64_t kScale = 10000;
    // An exponent moves the point, so the digits can't be taken one by one as below; the value
    // goes through a double and has only its precision.
    if (text.find_first_of("eE") != std::string_view::npos) {
        const NumberLiteral real = ReadReal<double>(text, NumberType::Double);
        if (real.error) return real;
        const double scaled = std::nearbyint(real.real * kScale);
        // As a double this bound is 2 to the power 63, the first value the integer can't hold, so
        // it must be refused before the cast.
        if (!(std::fabs(scaled) < 9.2233720368547758e18)) return Failed(text.size(), kOverflow);
        NumberLiteral literal;
        literal.type = NumberType::Currency;
        literal.integer = static_cast<std::int64_t>(scaled);
        literal.length = text.size();
        return literal;
    }
    const std::size_t point = whole ? text.size() : text.find('.');
    std::uint64_t value = 0;
    // Adds one digit to value and returns false if the result no longer fits. Behind "fits &&" it
    // isn't called again after a failure.
    auto append = [&value](char digit) {
        return !__builtin_mul_overflow(value, 10u, &value) &&
               !__builtin_add_overflow(value, static_cast<unsigned>(digit - '0'), &value);
    };
    bool fits = true;
    for (std::size_t i = 0; i < point; ++i) fits = fits && append(text[i]);
    const std::string_view fraction = point < text.size() ? text.substr(point + 1) : "";
    // Taking exactly four decimals, with '0' for those not written, does the scaling: "1.5"
    // becomes 15000.
    for (std::size_t i = 0; i < 4; ++i)
        fits = fits && append(i < fraction.size() ? fraction[i] : '0');
    if (fraction.size() > 4) {
        const char first = fraction[4];
        const bool moreThanHalf = fraction.find_first_not_of('0', 5) != std::string_view::npos;
        // "0.00005" stays 0 because 0 is even, "0.00015" goes from 1 to 2, and "0.000051" is over
        // the half and becomes 1.
        const bool roundUp = first > '5' || (first == '5' && (moreThanHalf || value % 2 == 1));
        if (roundUp) fits = fits && !__builtin_add_overflow(value, 1u, &value);
    }
    // Checked after rounding, since rounding up can itself step over the limit.
    if (!fits || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Failed(text.size(), kOverflow);
    NumberLiteral literal;
    literal.type = NumberType::Currency;
    literal.integer = static_cast<std::int64_t>(value);
    literal.length = text.size();
    return literal;
}

NumberLiteral Whole(std::uint64_t value, NumberType type, std::size_t length) {
    NumberLiteral literal;
    literal.type = type;
    literal.integer = static_cast<std::int64_t>(value);
    literal.length = length;
    return literal;
}

NumberLiteral ReadRadix(std::string_view text, int base, char suffix) {
    std::size_t i = 2;
    std::uint64_t value = 0;
    bool fits = true;
    for (; i < text.size() && DigitValue(text[i], base) >= 0; ++i) {
        // Digits after an overflow are still passed over, so the error's length covers the whole
        // number. Before each step value is at most 0xFFFFFFFF, so the product can't wrap.
        if (!fits) continue;
        value = value * base + DigitValue(text[i], base);
        fits = value <= 0xFFFFFFFFu;
    }
    if (!fits) return Failed(i, kOverflow);
    // The top bit of the word is the sign, so &HFFFF is -1 and &H8000 is -32768.
    std::int64_t signedValue = 0;
    NumberType natural = NumberType::Long;
    if (suffix == '%' && value > 0xFFFF) return Failed(i, kOverflow);
    // The value decides, not the number of digits written, so &H0000FFFF is also an Integer of -1.
    if (value <= 0xFFFF && suffix != '&') {
        natural = NumberType::Integer;
        signedValue = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    } else {
        signedValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    NumberLiteral literal;
    literal.length = i;
    // The sign is settled before the suffix sets the type, so &HFFFF# is -1.0 and &HFFFF@ is
    // stored as -10000.
    switch (suffix) {
        case '!':
            literal.type = NumberType::Single;
            literal.real = static_cast<double>(signedValue);
            break;
        case '#':
            literal.type = NumberType::Double;
            literal.real = static_cast<double>(signedValue);
            break;
        case '@':
            literal.type = NumberType::Currency;
            literal.integer = signedValue * 10000;
            break;
        default:
            literal.type = natural;
            literal.integer = signedValue;
            break;
    }
    return literal;
}

NumberLiteral ReadDecimal(std::string_view text, char suffix) {
    const DecimalShape shape = ShapeOfDecimal(text);
    text = text.substr(0, shape.length);
    if (suffix == '@') return ReadCurrency(text, shape.whole);
    if (suffix == '!') return ReadReal<float>(text, NumberType::Single);
    if (suffix == '#' || !shape.whole) {
        if (!shape.whole && (suffix == '%' || suffix == '&'))
            return Failed(text.size(), "Invalid number");
        return ReadReal<double>(text, NumberType::Double);
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars leaves value at 0, so the range tests below must look at huge as
    // well.
    const bool huge = ec == std::errc::result_out_of_range;
    if (suffix == '%') {
        if (huge || value > 32767) return Failed(text.size(), kOverflow);
        return Whole(value, NumberType::Integer, text.size());
    }
    if (suffix == '&') {
        if (huge || value > 2147483647) return Failed(text.size(), kOverflow);
        return Whole(value, NumberType::Long, text.size());
    }
    if (!huge && value <= 32767) return Whole(value, NumberType::Integer, text.size());
    if (!huge && value <= 2147483647) return Whole(value, NumberType::Long, text.size());
    // The digits are read again from the text, because value holds nothing useful when huge is
    // set.
    return ReadReal<double>(text, NumberType::Double);
}

}  // namespace

NumberLiteral ReadNumberLiteral(std::string_view text, char suffix) {
    const int base = RadixOf(text);
    return base != 0 ? ReadRadix(text, base, suffix) : ReadDecimal(text, suffix);
}

std::size_t NumberLiteralLength(std::string_view text) {
    if (text.empty()) return 0;
    const int base = RadixOf(text);
    if (base != 0) {
        std::size_t i = 2;
        while (i < text.size() && DigitValue(text[i], base) >= 0) ++i;
        return i;
    }
    const bool startsNumber =
        IsDigit(text[0]) || (text[0] == '.' && text.size() > 1 && IsDigit(text[1]));
    return startsNumber ? ShapeOfDecimal(text).length : 0;
}

}  // namespace enable
