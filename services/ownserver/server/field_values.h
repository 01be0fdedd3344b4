#pragma once

#include <cstdint>
#include <string_view>

#include "services/market/market_types.h"

namespace ownserver {

// Shares short ("SharesShort", "PriorSharesShort") as a share of the float
// ("RealFloat"): from a few percent to some tens, as short interest runs.
inline constexpr double kLeastShortShare = 0.02;
inline constexpr double kMostShortShare = 0.40;

// The figure the server gives for a catalogue key, a subject (a symbol, a
// sector or a group) and a day. Any key answers: the value is made up, the
// same for the same inputs, a slow wave with some day-to-day noise between 0
// and 100, in hundredths. Shares short are the subject's float of the day
// times a share between kLeastShortShare and kMostShortShare that follows
// their own wave, so they stay well below the float.
double FieldValue(std::string_view key, std::string_view subject, int32_t date);

// Whether the catalogue key has a figure for a security of the kind: short
// interest, float, institutional ownership and market value describe a
// company's shares, so an index or a fund has none of them; every other key
// answers for any kind.
bool FieldApplies(std::string_view key, market::SecurityKind kind);

// Value `index` (0 to 8) of a symbol's seasonality on a day: a yearly wave,
// so every year repeats the pattern, with a little noise; 0 to 100 in
// hundredths.
double SeasonalValue(std::string_view symbol, int index, int32_t date);

}  // namespace ownserver
