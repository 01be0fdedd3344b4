#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// Numbers read from and written as text the same way in every process locale: '.' is the
// decimal point and ',' groups thousands, as the program's files and scripts were written.

// Reads a whole text as a number, as conversions of text to a number do: blanks around it, a
// sign, a "$", commas between the digits of the whole part, a fraction, an exponent (E or D),
// or parentheses for a negative amount; "&H" and "&O" numbers as the literals read them (so
// "&HFFFF" is -1). Gives a Double, or an Integer or Long for "&H" and "&O" numbers.
// TypeMismatch for any other text (also "" and "12abc"), Overflow for a number past a Double.
ErrorCode ParseNumberText(std::string_view text, Variant& out);

// True when ParseNumberText would give a number.
bool IsNumberText(std::string_view text);

// The number at the start of a text as Val reads it: blanks, tabs and line feeds anywhere are
// skipped, reading stops at the first character that can't continue the number, and a text
// without one gives 0. "&H" and "&O" numbers keep their 16- or 32-bit sign. Overflow for a
// number past a Double.
ErrorCode ReadLeadingNumber(std::string_view text, double& out);

// A Double with up to 15 significant digits and a Single with up to 7, in plain notation while
// that needs no more digit places than that, else as "1.5E+20": "0.1", "1E+15", "-2.5E-07".
std::string FormatDouble(double value);
std::string FormatSingle(float value);

// A Currency amount (ten-thousandths) with the decimals it needs: "1.5", "-0.0001".
std::string FormatCurrency(std::int64_t tenThousandths);

// The value rounded to a whole number, halves to the even neighbour (2.5 to 2, 3.5 to 4), as
// conversions to the whole-number types round.
double RoundHalfEven(double value);

// The significant digits of a value rounded to 15 of them, without trailing zeros, and the
// decimal exponent of the first ("1234.5" gives "12345" and 3); "0" and 0 for zero. Format and
// CStr start from these, so 2.675 formats as the 2.675 its user wrote.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};
DecimalDigits SignificantDigits(double value, int precision = 15);

}  // namespace enable
