#pragma once

#include <cstdint>

#include "services/market/calendar.h"
#include "services/market/market_script.h"

// The replayed market of the bar-series tests: one security with its history and a few trades
// of "today", read in UTC (its minute bars are timed as if local time were UTC).
namespace zeb::testing {

inline constexpr char kAcmeSecurity[] = "ACME Stock";
inline constexpr std::int32_t kToday = 20251211;  // a Thursday

// Weekday bars of 2025 up to the day before kToday, on a grid floats hold exactly (intraday
// replies carry single-precision prices); one-minute bars of the 8th to the 10th from 09:30 to
// 16:00 and of kToday up to 10:00. The quote is of kToday at 10:00 (open 11, high 11.5, low
// 10.75, last 11.25, volume 5000, name "ACME INDUSTRIES"). Trades of kToday after the history,
// each a while after the monitor starts (1.5, 1.7 and 1.9 s): 10:00:30 at 11.75 for 50, which
// opens a bar in a daily and a five-minute series; 10:01:40 at 11 for 30, which moves it; and
// 10:16 at 12 for 20, three five-minute bars on.
inline market::ScriptedSecurity Acme() {
    market::ScriptedSecurity acme;
    acme.quote = {true,   "ACME INDUSTRIES",
                  11,     11.5,
                  10.75,  11.25,
                  11.125, 11.375,
                  11,     300,
                  400,    100,
                  5000,   kToday,
                  36000};
    acme.quoteGiven = true;
    for (std::int64_t day = market::DayNumber(20250101); market::DateOfDay(day) < kToday; ++day) {
        if (market::Weekday(day) == 0 || market::Weekday(day) == 6) continue;
        const double close = 20 + 0.125 * static_cast<double>(day % 37);
        acme.daily.push_back({market::DateOfDay(day), close - 0.25, close + 0.5, close - 0.75,
                              close, 100000 + day % 1000});
    }
    for (std::int32_t date : {20251208, 20251209, 20251210, kToday}) {
        const std::int64_t midnight = market::DayNumber(date) * 86400;
        const std::int32_t end = date == kToday ? 36000 : 57600;
        for (std::int32_t second = 34200; second < end; second += 60) {
            const double close = 10 + 0.0625 * static_cast<double>(second / 60 % 41);
            acme.minutes.push_back({static_cast<std::int32_t>(midnight + second), close - 0.125,
                                    close + 0.25, close - 0.25, close, 10 + second / 60 % 7});
        }
    }
    const auto trade = [&](std::int64_t delay, double price, std::int32_t size,
                           std::int32_t second) {
        acme.ticks.push_back({kAcmeSecurity, market::kTickTrade, price, size, second, delay});
    };
    trade(1500, 11.75, 50, 36030);
    trade(1700, 11.0, 30, 36100);
    trade(1900, 12.0, 20, 36960);
    return acme;
}

}  // namespace zeb::testing
