#include "plotmere/core/format/number_parse.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint64_t kMaxBeforeDigit = (UINT64_MAX - 9) / 10;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Digits and commas of the integer part from text[i]: the value, with the
// digits that no longer fit counted as a power of ten.
double ReadInteger(std::string_view text, size_t& i) {
    uint64_t value = 0;
    int32_t dropped = 0;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] == ',') continue;
        if (dropped > 0 || value > kMaxBeforeDigit) {
            ++dropped;
            continue;
        }
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return static_cast<double>(value) * std::pow(10.0, dropped);
}

// Digits after the '.', as many as 64 bits hold; later ones are below any
// precision a double keeps.
double ReadFraction(std::string_view text, size_t& i) {
    uint64_t value = 0;
    int32_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (value > kMaxBeforeDigit) continue;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        ++digits;
    }
    return static_cast<double>(value) / std::pow(10.0, digits);
}

}  // namespace

double ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    double sign = 1.0;
    if (i < text.size() && (text[i] == '(' || text[i] == '-')) {
        sign = -1.0;
        ++i;
    } else if (i < text.size() && text[i] == '+') {
        ++i;
    }
    while (i < text.size() && !IsDigit(text[i]) && text[i] != '.') ++i;
    const double integer = ReadInteger(text, i);
    double fraction = 0.0;
    if (i < text.size() && text[i] == '.') fraction = ReadFraction(text, ++i);
    return sign * (integer + fraction);
}

bool LooksLikeNumber(std::string_view text) {
    if (text.empty()) return false;
    const char c = text[0];
    return c == '$' || c == '(' || c == '+' || c == '-' || IsDigit(c);
}

void RemoveCommas(std::string& out, std::string_view text) {
    out.clear();
    for (const char c : text) {
        if (c != ',') out.push_back(c);
    }
}
