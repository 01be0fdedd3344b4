#include <charconv>
#include <cstring>

#include "kqoapi/api/small_exports.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Read as "%lf" would, but in the C locale whatever the process set: a price text has a '.'.
// Text that doesn't read as a number, or whose value leaves the double range, is 0.
double DecimalPrice(const char* text) {
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const auto [next, error] = std::from_chars(text, end, value);
    return error == std::errc() ? value : 0.0;
}

double Digits(const char*& text) {
    double value = 0.0;
    for (; IsDigit(*text); ++text) value = value * 10.0 + (*text - '0');
    return value;
}

// Only codes 128 to 255 are fraction characters: the rule gives them 1/64 to 128/64. Any other
// character (a letter of "N/A", a stray sign) would subtract up to two points, so it just ends
// the number.
double FractionCharacter(char c, double divisor) {
    const unsigned code = static_cast<unsigned char>(c);
    return code > 127 ? (code - 127.0) / (64.0 * divisor) : 0.0;
}

}  // namespace

extern "C" double kqo_pricetodouble(const char* text) {
    if (text == nullptr) return 0.0;
    while (IsBlank(*text) || *text == '+') ++text;
    if (std::strchr(text, '.') != nullptr) return DecimalPrice(text);
    const bool negative = *text == '-';
    if (negative) ++text;
    double value = Digits(text);
    double divisor = 1.0;
    if (*text == '-') {
        ++text;
        value += Digits(text) / 32.0;
        divisor = 32.0;
    }
    value += FractionCharacter(*text, divisor);
    return negative ? -value : value;
}
