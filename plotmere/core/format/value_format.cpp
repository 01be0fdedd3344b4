#include "plotmere/core/format/value_format.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "plotmere/core/series/no_value.h"

namespace {

constexpr int32_t kMaxDecimals = 10;

__attribute__((format(printf, 1, 2))) std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

// "%.*f" of a value: to_chars writes what printf writes for a finite value,
// in one pass and without the format parser, which a live sheet's paint
// spent most of its number formatting in.
std::string Fixed(double value, int32_t decimals) {
    char buffer[400];
    if (std::isfinite(value)) {
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                std::chars_format::fixed, decimals);
        if (error == std::errc()) return std::string(buffer, end);
    }
    return Printf("%.*f", decimals, value);
}

// "%d" of the truncated value without the int conversion, which is undefined
// beyond the int range; the sum with +0.0 keeps -0.5 from printing as "-0".
std::string TruncatedText(double value) {
    if (!std::isfinite(value)) return {};
    return Fixed(std::trunc(value) + 0.0, 0);
}

bool ToInt(double value, int32_t* out) {
    const double t = std::trunc(value);
    if (!(t >= INT32_MIN && t <= INT32_MAX)) return false;
    *out = static_cast<int32_t>(t);
    return true;
}

std::string DateText(double value) {
    int32_t date;
    if (!ToInt(value, &date) || date == 0) return {};
    return Printf("%02d/%02d/%04d", date / 100 % 100, date % 100, date / 10000);
}

StringResourceLookup g_stringResources = nullptr;

std::string ResourceText(double value) {
    int32_t id;
    if (!g_stringResources || !ToInt(value, &id)) return {};
    return g_stringResources(id);
}

}  // namespace

void SetStringResourceLookup(StringResourceLookup lookup) {
    g_stringResources = lookup;
}

void FormatValue(std::string& text, double value, int32_t code) {
    if (IsNoValue(value)) {
        text.clear();
        return;
    }
    if (code >= 0 && code <= kMaxDecimals) {
        text = Fixed(value, code);
        return;
    }
    if (code > kFormatPercent && code <= kFormatPercent + 4) {
        text = Fixed(value, code - kFormatPercent) + "%";
        return;
    }
    switch (code) {
        case kFormatPercent: {
            const std::string number = TruncatedText(value);
            text = number.empty() ? number : number + "%";
            return;
        }
        case kFormatResource:
            text = ResourceText(value);
            return;
        case kFormatTruncated:
            text = TruncatedText(value);
            return;
        case kFormatCount:
            text = value == 0 ? std::string() : TruncatedText(value);
            return;
        case kFormatDate:
            text = DateText(value);
            return;
        case kFormatYesNo:
            text = value != 0 ? "Yes" : "No";
            return;
        default:
            return;
    }
}

double PrecisionToScale(int32_t code) {
    if (code == kFormatCount) code = 0;
    if (code > 99) code -= 100;
    if (code < 1 || code > kMaxDecimals) return 1.0;
    // A division by the exact power of ten: 0.1 multiplied up drifts (0.1 * 0.1
    // is not 0.01) and scale labels are rounded by this step.
    return 1.0 / std::pow(10.0, code);
}
