#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "enable/syntax/token.h"

namespace enable {

// A number literal read from the start of a text.
struct NumberLiteral {
    NumberType type = NumberType::Integer;
    std::int64_t integer = 0;     // Integer and Long; Currency scaled by 10,000
    double real = 0.0;            // Single (held exactly as a double) and Double
    std::size_t length = 0;       // bytes read, without the suffix
    const char* error = nullptr;  // a message when the literal has no value, else null
};

// Reads the number at the start of text: decimal digits with an optional fraction and exponent,
// ".5", or "&H"/"&O" followed by hexadecimal or octal digits. suffix is the type character the
// lexer found after it (0 for none); it decides the type, else the form and size do:
// - a whole decimal number is an Integer up to 32767, a Long up to 2147483647, else a Double
//   (so 4294967295 is a Double);
// - "&H"/"&O" numbers are Integer up to &HFFFF and Long up to &HFFFFFFFF, with the top bit as
//   the sign (&HFFFF is -1), "&" making them Long (&HFFFF& is 65535);
// - a fraction or exponent makes a Double.
// Decimals are correctly rounded, so "2.2250738585072014e-308" is the smallest normal double;
// a value below the smallest the type holds reads as 0. Values the type can't hold and
// fractions with an Integer or Long suffix give an error.
// text must start with a digit, '.' and a digit, or '&' with 'H' or 'O' and a digit of its base.
NumberLiteral ReadNumberLiteral(std::string_view text, char suffix);

// The length of the number at the start of text, as ReadNumberLiteral reads it; 0 when the text
// doesn't start with one.
std::size_t NumberLiteralLength(std::string_view text);

}  // namespace enable
