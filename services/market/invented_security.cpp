/*
 * Makes up a security from its name alone. InventSecurity accepts a ticker, a blank and the word
 * Stock or Index, then draws a price and a volume from a generator seeded with the hash of the
 * name. The same name thus describes the same security on each call, with nothing stored.
 * DescribeSecurity asks FindSecurity first and invents only when that finds nothing.
 */
#include "services/market/invented_security.h"

#include <cmath>

#include "services/market/random_walk.h"

namespace market {
namespace {

// What fits a 32-byte security slot with its NUL.
constexpr size_t kLongestSecurity = 31;

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsTickerCharacter(char c) {
    return IsLetterOrDigit(c) || std::string_view(".-/&_'$ ").find(c) != std::string_view::npos;
}

bool IsWellFormedTicker(std::string_view ticker) {
    if (ticker.empty() || !IsLetterOrDigit(ticker.front()) || ticker.back() == ' ') return false;
    for (size_t i = 0; i < ticker.size(); ++i) {
        if (!IsTickerCharacter(ticker[i])) return false;
        // The last character is no blank, so a blank always has a successor.
        if (ticker[i] == ' ' && ticker[i + 1] == ' ') return false;
    }
    return true;
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// A value between low and high, evenly spread on a log scale.
double LogBetween(RandomSource& random, double low, double high) {
    // Equal ratios are equally likely: between 5 and 300 a draw of 0.5 gives about 38.7, not the
    // midpoint 152.5.
    return low * std::exp(random.Uniform() * std::log(high / low));
}

}  // namespace

std::optional<SecurityInfo> InventSecurity(std::string_view security) {
    if (security.size() > kLongestSecurity) return std::nullopt;
    // Splitting at the last blank lets a ticker contain blanks: "AB C Stock" has the ticker "AB
    // C".
    const size_t blank = security.rfind(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view ticker = security.substr(0, blank);
    const std::string_view kindWord = security.substr(blank + 1);
    if (kindWord != "Stock" && kindWord != "Index") return std::nullopt;
    if (!IsWellFormedTicker(ticker) || ticker.starts_with(kUnknownTickerPrefix))
        return std::nullopt;
    // The hash covers the text as given, including case and kind word, so "abc Stock" and "ABC
    // Stock" get the same display name but separate seeds.
    RandomSource random(HashText(security));
    SecurityInfo info;
    info.security = std::string(security);
    if (kindWord == "Index") {
        info.kind = SecurityKind::Index;
        info.name = UpperCase(ticker) + " INDEX";
        info.startPrice = std::round(LogBetween(random, 100.0, 5000.0) * 100.0) / 100.0;
        info.dailyVolume = std::llround(LogBetween(random, 1e8, 1e9));
    } else {
        info.name = UpperCase(ticker) + " CORP";
        info.startPrice = std::round(LogBetween(random, 5.0, 300.0) * 100.0) / 100.0;
        info.dailyVolume = std::llround(LogBetween(random, 2e5, 2e7));
    }
    return info;
}

std::optional<SecurityInfo> DescribeSecurity(const std::string& security) {
    if (const SecurityInfo* named = FindSecurity(security)) return *named;
    return InventSecurity(security);
}

}  // namespace market
