#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/market/security_universe.h"

namespace market {

// Tickers starting with this stay unknown to the generated market whatever follows, so a
// client can always reach the paths of an unknown security ("NONE Stock", "NONEXIST Index").
inline constexpr std::string_view kUnknownTickerPrefix = "NONE";

// The real service knows every listed security, so the generated market answers any
// well-formed name it does not hold in its tables: "<ticker> Stock" or "<ticker> Index" of at
// most 31 characters, the ticker of letters, digits, single inner blanks and . - / & _ ' $,
// starting with a letter or a digit. The profile (name, kind, typical price and volume) comes
// from the name alone, so every run and both services tell the same story. nullopt for any
// other text and for tickers under kUnknownTickerPrefix.
std::optional<SecurityInfo> InventSecurity(std::string_view security);

// The security of the tables, else an invented one; nullopt when neither.
std::optional<SecurityInfo> DescribeSecurity(const std::string& security);

}  // namespace market
