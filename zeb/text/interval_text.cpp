/*
 * Turns an interval text into one number: a known first letter picks a negative code, and
 * otherwise the leading number gives the minutes, with the default for null, zero or negative
 * readings.
 */
#include "zeb/text/interval_text.h"

#include <climits>

namespace zeb {
namespace {

constexpr int kDefaultMinutes = 5;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// atoi's reading, held at the int range.
long long LeadingNumber(const char* text) {
    while (IsBlank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Digits past the limit are skipped but still consumed; value gains at most one digit
        // beyond INT_MAX, which long long holds easily.
        if (value <= INT_MAX) value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

}  // namespace

int ParseIntervalText(const char* text) {
    if (text == nullptr) return kDefaultMinutes;
    switch (*text) {
        case 'D':
        case 'd':
            return kDaily;
        case 'W':
        case 'w':
            return kWeekly;
        case 'M':
        case 'm':
            return kMonthly;
        case 'Q':
        case 'q':
            return kQuarterly;
        case 'Y':
        case 'y':
            return kYearly;
        default:
            break;
    }
    // Blanks are skipped only here, after the letter check, so " D" reads as 0 and gives 5.
    const long long minutes = LeadingNumber(text);
    if (minutes <= 0) return kDefaultMinutes;
    return minutes > INT_MAX ? INT_MAX : static_cast<int>(minutes);
}

}  // namespace zeb
