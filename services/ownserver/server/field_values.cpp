/*
 * Makes figures up from hashes: the key or index and the subject give a seed, which fixes a sine
 * wave, and the date picks the point on it and the noise. No state is kept, so equal inputs give
 * equal figures across calls and restarts. Changing a seed, a constant or the subject's text
 * changes the figures clients see.
 */
#include "services/ownserver/server/field_values.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "services/market/calendar.h"
#include "services/market/random_walk.h"

namespace ownserver {
namespace {

// Clamps before rounding, so 45.678 gives 45.68 and -3 gives 0.
double Hundredths(double value) {
    return std::round(std::clamp(value, 0.0, 100.0) * 100.0) / 100.0;
}

// A fraction in [0, 1) that depends on the seed alone.
double Fraction(uint64_t seed) {
    return market::RandomSource(seed).Uniform();
}

// From -1 up to, but not including, 1.
double Noise(uint64_t seed, int32_t date) {
    return 2.0 * Fraction(market::MixSeed(seed, static_cast<uint64_t>(date))) - 1.0;
}

// The key's own slow wave with day-to-day noise, unrounded.
double Wave(std::string_view key, std::string_view subject, int32_t date) {
    const uint64_t seed = market::MixSeed(market::HashText(key), market::HashText(subject));
    const double period = 30.0 + 200.0 * Fraction(seed);
    // The xor gives the phase its own seed; sharing one would tie it to the period.
    const double phase = 2.0 * std::numbers::pi * Fraction(seed ^ 0x9E37u);
    const double day = static_cast<double>(market::DayNumber(date));
    const double wave = std::sin(2.0 * std::numbers::pi * day / period + phase);
    // Stays within 5 to 95.
    return 50.0 + 35.0 * wave + 10.0 * Noise(seed, date);
}

bool IsSharesShort(std::string_view key) {
    return key == "SharesShort" || key == "PriorSharesShort";
}

}  // namespace

double FieldValue(std::string_view key, std::string_view subject, int32_t date) {
    if (!IsSharesShort(key)) return Hundredths(Wave(key, subject, date));
    // A wave of their own beside the float's put shares short at several
    // times the float; their wave sets their share of it instead.
    const double share = kLeastShortShare + (kMostShortShare - kLeastShortShare) *
                                                std::clamp(Wave(key, subject, date), 0.0, 100.0) /
                                                100.0;
    // The inner call goes one level deep, as "RealFloat" is no shares-short key. A wave of 50
    // gives a share of 0.21, so a float of 60 gives 12.6.
    return Hundredths(FieldValue("RealFloat", subject, date) * share);
}

bool FieldApplies(std::string_view key, market::SecurityKind kind) {
    static constexpr std::string_view kCompanyKeys[] = {
        "SharesShort",      "ShortRank",     "ShortRatio", "PriorSharesShort",
        "PriorShortRank",   "PriorShortRatio", "InstOwnership", "MarketCap",
        "SFloat",           "RealFloat"};
    if (kind == market::SecurityKind::Stock) return true;
    return std::find(std::begin(kCompanyKeys), std::end(kCompanyKeys), key) ==
           std::end(kCompanyKeys);
}

double SeasonalValue(std::string_view symbol, int index, int32_t date) {
    const uint64_t seed =
        market::MixSeed(market::HashText(symbol), static_cast<uint64_t>(index) + 1);
    const int64_t day = market::DayNumber(date);
    // Days since 1 January: 20250307 is measured from 20250101 and gives 65.
    const double dayOfYear =
        static_cast<double>(day - market::DayNumber(date / 10000 * 10000 + 101));
    const double phase = 2.0 * std::numbers::pi * Fraction(seed);
    const double wave = std::sin(2.0 * std::numbers::pi * dayOfYear / 365.25 + phase);
    return Hundredths(50.0 + 40.0 * wave + 5.0 * Noise(seed, date));
}

}  // namespace ownserver
