/*
 * Converts bar interval codes to and from text, and derives from them default bar counts and the
 * entries of a chooser. Positive codes are minutes, and the named intervals run from -1 down to
 * -6, which lets one expression index the name and letter tables. Whether the feed has intraday
 * bars decides how minutes are shown, parsed and offered.
 */
#include "plotmere/core/series/bar_interval.h"

#include <cstdlib>
#include <limits>

#include "plotmere/core/series/default_bar_counts.h"
#include "plotmere/core/series/feed_services.h"

namespace {

// Indexed by -code - 1, as is kLetters: -1 gives entry 0 and -6 gives entry 5. Test with
// IsNamedCode first, since other codes fall outside the tables.
constexpr const char* kNames[] = {"Daily", "Weekly", "Monthly", "Quarterly", "Yearly", "Daily"};
constexpr char kLetters[] = {'D', 'W', 'M', 'Q', 'Y', 'D'};
// Nobody offers yearly bars in a chooser; about a century of them is plenty.
constexpr int32_t kYearlyBarCount = 100;
// A trading day of 390 minutes.
constexpr int64_t kTradingDayMinutes = 390;

bool IsNamedCode(int32_t code) {
    return code <= kIntervalDaily && code >= kIntervalDaily2;
}

int32_t ParseMinutes(const char* text) {
    // Reads leading digits only: "15 min" gives 15, and text without digits gives 0, which becomes
    // 5.
    const long value = std::strtol(text, nullptr, 10);
    // Clamped before the cast, which could otherwise change the value where long is wider than 32
    // bits.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return value <= 0 ? 5 : static_cast<int32_t>(value);
}

}  // namespace

void FormatInterval(int32_t code, std::string& text) {
    if (IsNamedCode(code)) {
        text = kNames[-code - 1];
    } else if (code == kIntervalDefault) {
        text = "*(Default)";
    } else if (FeedHasIntradayBars()) {
        text = std::to_string(code);
    } else {
        text = "Hourly";
    }
}

std::optional<int32_t> ParseIntervalLetter(char letter) {
    switch (letter) {
        case 'D':
        case 'd':
            return kIntervalDaily;
        case 'W':
        case 'w':
            return kIntervalWeekly;
        case 'M':
        case 'm':
            return kIntervalMonthly;
        case 'Q':
        case 'q':
            return kIntervalQuarterly;
        default:
            return std::nullopt;
    }
}

int32_t ParseInterval(const char* text) {
    if (!text) text = "";
    // Tests the first character only, so both "*" and FormatInterval's "*(Default)" are accepted.
    if (text[0] == '*') return kIntervalDefault;
    if (const std::optional<int32_t> named = ParseIntervalLetter(text[0])) return *named;
    return FeedHasIntradayBars() ? ParseMinutes(text) : kIntervalDaily;
}

char GetIntervalLetter(int32_t code) {
    return IsNamedCode(code) ? kLetters[-code - 1] : 'H';
}

int32_t GetDefaultBarCount(int32_t code) {
    const DefaultBarCounts counts = GetDefaultBarCounts();
    switch (code) {
        case kIntervalWeekly:
            return counts.weekly;
        case kIntervalMonthly:
            return counts.monthly;
        case kIntervalQuarterly:
            return counts.quarterly;
        case kIntervalYearly:
            return kYearlyBarCount;
        case kIntervalDaily2:
            return 2;
        default:
            break;
    }
    // The default interval and unknown codes have no minutes to divide by.
    if (code <= 0) return counts.daily;
    // k bars make a trading day; as many whole days as fit in the intraday count.
    const int64_t k = (code + kTradingDayMinutes - 1) / code;
    // For 60 minutes k is 449 / 60 = 7; an intraday count of 500 then gives 7 * 71 = 497 bars.
    // Intervals of 390 minutes or more have k = 1 and keep the full count.
    return static_cast<int32_t>(k * (counts.intraday / k));
}

void FillIntervalCombo(CIntervalCombo& combo, bool withDefault) {
    const auto add = [&combo](const std::string& text, int32_t code) {
        // The code is attached at the index AddString returns, so it stays with its text wherever
        // the control puts the item.
        combo.SetItemData(combo.AddString(text), code);
    };
    if (withDefault) add("*", kIntervalDefault);
    if (FeedHasIntradayBars()) {
        for (const int32_t minutes : {1, 3, 5, 10, 15, 30, 60, 150})
            add(std::to_string(minutes), minutes);
    }
    // Counts down from -1 to -4, leaving out yearly and the second daily code.
    for (int32_t code = kIntervalDaily; code >= kIntervalQuarterly; --code)
        add(kNames[-code - 1], code);
}
