/*
 * Simulates a market from seeded random streams, so a seed, a security and a date lead to the same
 * path again. PastBars walks the daily bars up to yesterday and draws today's as well, DayShape
 * picks the bar for one date, and DayMinutes spreads it over 1440 minutes. LiveState builds
 * today's quote from those minutes on the first look of a day; after that Emit moves it on, driven
 * by AdvanceTo. Quote and DailyBars read that same state, so they agree with the ticks sent.
 */
#include "services/market/generated_market.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "services/market/calendar.h"
#include "services/market/price_steps.h"

namespace market {
namespace {

// This is a Monday. PastBars draws all days of a security from one stream, so moving this date
// changes every later bar.
constexpr int32_t kFirstHistoryDate = 20000103;
// A weak pull towards the security's typical price keeps twenty years of
// walk in a plausible band (about a factor of 1.6 either way) instead of
// drifting to a cent, where rounding would freeze it.
constexpr double kPullToTypical = 0.0008;

bool IsWeekend(int64_t dayNumber) {
    const int weekday = Weekday(dayNumber);
    return weekday == 0 || weekday == 6;
}

double DailyVolatility(const SecurityInfo& info) {
    switch (info.kind) {
        case SecurityKind::Index:
            return 0.010;
        case SecurityKind::Fund:
            return 0.008;
        case SecurityKind::Stock:
            break;
    }
    return 0.018;
}

double MinuteVolatility(const SecurityInfo& info) {
    // The deviation of a sum of independent steps grows with the square root of their number, so a
    // stock's 0.018 a day becomes about 0.00047 a minute.
    return info.kind == SecurityKind::Fund ? 0.0 : DailyVolatility(info) / std::sqrt(1440.0);
}

// The market trades around the clock, so a minute's share of the day.
double MinuteVolume(const SecurityInfo& info) {
    return static_cast<double>(info.dailyVolume) / 1440.0;
}

// Half the live events are trades; a burst (no rate) counts as the default
// rate. The trades of a minute share its volume, so live bars trade what the
// history before them did at any rate.
double TradesPerMinute(double ticksPerSecond) {
    // Half of 60 seconds' events: 2 per second are 120 a minute, 60 of them trades.
    return 30.0 * (ticksPerSecond > 0 ? ticksPerSecond : GeneratedMarketOptions{}.ticksPerSecond);
}

// Takes five normal draws in a fixed order, for funds too. Adding, dropping or reordering a draw
// changes the bars of all following days, because the stream runs on from day to day.
// previousClose must be above zero for the logarithm.
DailyBar MakeDay(RandomSource& random, const SecurityInfo& info, int32_t date,
                 double previousClose) {
    const double sigma = DailyVolatility(info);
    DailyBar bar;
    bar.date = date;
    bar.open = Cents(previousClose * std::exp(0.25 * sigma * random.Normal()));
    // Zero at the typical price and growing with the distance in log price: at twice startPrice it
    // is -0.0008 * ln 2, about -0.055% a day.
    const double pull = -kPullToTypical * std::log(previousClose / info.startPrice);
    // The close moves from the previous close, not from this day's open, so the opening gap does
    // not add to the walk.
    bar.close = Cents(previousClose * std::exp(pull + sigma * random.Normal()));
    // The exponent is never negative, so before rounding the high lies at or above both open and
    // close; the low mirrors this.
    bar.high =
        Cents(std::max(bar.open, bar.close) * std::exp(0.5 * sigma * std::fabs(random.Normal())));
    bar.low =
        Cents(std::min(bar.open, bar.close) * std::exp(-0.5 * sigma * std::fabs(random.Normal())));
    bar.volume =
        std::llround(static_cast<double>(info.dailyVolume) * std::exp(0.35 * random.Normal()));
    if (info.kind == SecurityKind::Fund) bar.open = bar.high = bar.low = bar.close;
    return bar;
}

}  // namespace

bool GeneratedMarket::Knows(const std::string& security) {
    return FindSecurity(security) != nullptr;
}

std::optional<SecurityProfile> GeneratedMarket::Profile(const std::string& security) {
    const auto info = FindSecurity(security);
    if (!info) return std::nullopt;
    return SecurityProfile{info->name, info->kind, info->groupId};
}

std::vector<std::string> GeneratedMarket::Securities() {
    std::vector<std::string> securities;
    for (const SecurityInfo& info : SecurityUniverse()) securities.push_back(info.security);
    return securities;
}

std::vector<std::string> GeneratedMarket::Listed() {
    std::vector<std::string> securities = Securities();
    for (const SecurityInfo& info : IndustryIndexes()) securities.push_back(info.security);
    return securities;
}

// The whole history is rebuilt whenever today differs from the cached day, so switching between
// two dates costs a full walk each time. The reference points into the cache: a later call for the
// same security with another day clears and refills it.
const std::vector<DailyBar>& GeneratedMarket::PastBars(const SecurityInfo& info, int32_t today) {
    History& history = m_history[info.security];
    auto& bars = history.bars;
    if (history.today == today) return bars;
    history.today = today;
    bars.clear();
    // The seed leaves out today, so a later day's history repeats the same bars and merely extends
    // them.
    RandomSource random(MixSeed(m_options.seed, HashText(info.security)));
    double close = info.startPrice;
    const int64_t first = DayNumber(kFirstHistoryDate);
    const int64_t last = DayNumber(today) - 1;
    for (int64_t day = first; day <= last; ++day) {
        // Weekends take no draws and leave close alone, so Monday's bar follows on from Friday's.
        if (IsWeekend(day)) continue;
        bars.push_back(MakeDay(random, info, DateOfDay(day), close));
        close = bars.back().close;
    }
    // The same draw tomorrow's history makes for today, so the day keeps its
    // open and close when it rolls into the history.
    history.todayBar.reset();
    if (!IsWeekend(DayNumber(today)) && DayNumber(today) >= first)
        history.todayBar = MakeDay(random, info, today, close);
    return bars;
}

DailyBar GeneratedMarket::DayShape(const SecurityInfo& info, int32_t date, int32_t today) {
    // This must run before the lookup below: it creates the m_history entry that at() needs, and
    // it sets todayBar for this day.
    const auto& past = PastBars(info, today);
    if (const History& history = m_history.at(info.security); date == today && history.todayBar)
        return *history.todayBar;
    // The last bar on or before the date; for a day without a bar its close,
    // from which the day wanders and to which it comes back.
    const auto after =
        std::upper_bound(past.begin(), past.end(), date,
                         [](int32_t d, const DailyBar& bar) { return d < bar.date; });
    // Dates before the first bar are flat at the typical price.
    if (after == past.begin())
        return {date, info.startPrice, info.startPrice, info.startPrice, info.startPrice, 0};
    // For a Saturday the search stops after Friday's bar; the dates differ, so the result is flat
    // at Friday's close with no volume.
    const DailyBar& bar = *(after - 1);
    if (bar.date == date) return bar;
    return {date, bar.close, bar.close, bar.close, bar.close, 0};
}

std::vector<IntradayBar> GeneratedMarket::DayMinutes(const SecurityInfo& info, int32_t date,
                                                     int32_t utcOffset, const DailyBar& day) {
    // Seeding by security and date lets one day be built without the days before it, and gives
    // MinuteBars and LiveState the same path for that day. The constant sets this stream apart
    // from the daily and live ones.
    RandomSource random(MixSeed(m_options.seed ^ 0x6D696E75ull,
                                HashText(info.security) ^ static_cast<uint64_t>(date)));
    const double sigma = MinuteVolatility(info);
    constexpr int kMinutes = 1440;
    // A free walk in log price, then bent so that it ends at the close: the
    // day's minutes run from its open to its close.
    std::vector<double> walk(kMinutes + 1, 0.0);
    for (int minute = 1; minute <= kMinutes; ++minute)
        walk[minute] = walk[minute - 1] + sigma * random.Normal();
    // What the free walk overshoots is taken back in proportion to time. From 100 to 102 the log
    // move is 0.0198; if the walk ended at 0.05, bend is 0.0302 and minute 720 gives back half of
    // it, 0.0151.
    const double bend = walk[kMinutes] - std::log(day.close / day.open);
    const auto price = [&](int minute) {
        // The two ends are returned as they are, so that no rounding error separates the minutes
        // from the day's bar.
        if (minute == 0) return day.open;
        if (minute == kMinutes) return day.close;
        return Cents(day.open * std::exp(walk[minute] - bend * minute / kMinutes));
    };
    std::vector<IntradayBar> bars;
    bars.reserve(kMinutes);
    // UTC seconds of local midnight: with utcOffset 3600 the day starts at 23:00 UTC the day
    // before. One offset serves the whole day, which has 1440 minutes even when the clocks change.
    const int64_t midnight = DayNumber(date) * 86400 - utcOffset;
    double volumes = 0;
    for (int minute = 0; minute < kMinutes; ++minute) {
        IntradayBar bar;
        bar.time = static_cast<int32_t>(midnight + minute * 60);
        bar.open = price(minute);
        // The close is the next minute's open, which leaves no gaps between bars.
        bar.close = price(minute + 1);
        bar.high =
            Cents(std::max(bar.open, bar.close) * (1 + 0.3 * sigma * std::fabs(random.Normal())));
        bar.low =
            Cents(std::min(bar.open, bar.close) * (1 - 0.3 * sigma * std::fabs(random.Normal())));
        bar.volume = std::llround(MinuteVolume(info) * std::exp(0.5 * random.Normal()));
        volumes += static_cast<double>(bar.volume);
        bars.push_back(bar);
    }
    // A weekend's shape has volume 0, so its minutes keep the volumes drawn around the typical
    // rate. The second test prevents a division by zero.
    if (day.volume <= 0 || volumes <= 0) return bars;
    // The minutes trade the day's volume.
    const double share = static_cast<double>(day.volume) / volumes;
    int64_t traded = 0;
    for (IntradayBar& bar : bars) {
        bar.volume = std::llround(static_cast<double>(bar.volume) * share);
        traded += bar.volume;
    }
    // Rounding each minute can miss the total by a little, and the last minute absorbs it: if 1003
    // were traded of 1000, it loses 3, though it never goes below zero.
    bars.back().volume = std::max<int64_t>(0, bars.back().volume + day.volume - traded);
    return bars;
}

GeneratedMarket::Live& GeneratedMarket::LiveState(const SecurityInfo& info, int64_t utcSeconds) {
    const LocalMoment now = ToLocalMoment(utcSeconds);
    Live& live = m_live[info.security];
    // date starts at 0, so the first look builds the state too. A rebuild leaves carry and
    // announcedDate untouched; AdvanceTo needs the old announcedDate to notice that the day
    // rolled. The reference outlasts insertions for other securities, as std::map does not move
    // its entries.
    if (live.date == now.date) return live;
    // A new day (or the first look): today's quote is rebuilt from the
    // minute bars up to now, so header and bars agree.
    live.date = now.date;
    live.random = RandomSource(MixSeed(m_options.seed ^ 0x7469636Bull,
                                       HashText(info.security) ^ static_cast<uint64_t>(now.date)));
    const auto& past = PastBars(info, now.date);
    QuoteSnapshot& q = live.quote;
    q = QuoteSnapshot{};
    q.known = true;
    q.name = info.name;
    q.previousClose = past.empty() ? info.startPrice : past.back().close;
    live.minutes = DayMinutes(info, now.date, now.utcOffset, DayShape(info, now.date, now.date));
    const std::vector<IntradayBar>& minutes = live.minutes;
    // The minute in progress counts in full: at 09:30:15 that is 34215 / 60 + 1 = 571 bars. The
    // count is at least 1, which the index done - 1 below relies on.
    const size_t done =
        std::min<size_t>(minutes.size(), static_cast<size_t>(now.secondsOfDay / 60 + 1));
    q.open = minutes.front().open;
    q.high = q.low = q.open;
    for (size_t i = 0; i < done; ++i) {
        q.high = std::max(q.high, minutes[i].high);
        q.low = std::min(q.low, minutes[i].low);
        q.volume += minutes[i].volume;
    }
    q.last = minutes[done - 1].close;
    q.tradeSize = 100;
    q.bid = Cents(q.last - QuoteSpread(q.last));
    q.ask = Cents(q.last + QuoteSpread(q.last));
    q.bidSize = q.askSize = 500;
    q.tradeDate = now.date;
    q.tradeTime = now.secondsOfDay;
    return live;
}

QuoteSnapshot GeneratedMarket::Quote(const std::string& security, int64_t utcSeconds) {
    const auto info = FindSecurity(security);
    if (!info) return QuoteSnapshot{};
    return LiveState(*info, utcSeconds).quote;
}

std::vector<DailyBar> GeneratedMarket::DailyBars(const std::string& security, int32_t startDate,
                                                 int32_t endDate, int64_t utcSeconds) {
    const auto info = FindSecurity(security);
    if (!info) return {};
    const int32_t today = ToLocalMoment(utcSeconds).date;
    std::vector<DailyBar> bars;
    for (const DailyBar& bar : PastBars(*info, today))
        if (bar.date >= startDate && bar.date <= endDate) bars.push_back(bar);
    // PastBars ends the day before today, so today's bar is added here, last, which keeps the
    // dates ascending.
    if (today < startDate || today > endDate) return bars;
    // Today's bar is the live quote so far.
    const QuoteSnapshot& q = LiveState(*info, utcSeconds).quote;
    bars.push_back({today, q.open, q.high, q.low, q.last, q.volume});
    return bars;
}

std::vector<IntradayBar> GeneratedMarket::MinuteBars(const std::string& security, int32_t start,
                                                     int32_t end, int64_t utcSeconds) {
    const auto info = FindSecurity(security);
    if (!info || end <= start) return {};
    // No bar starting at or after the present moment is returned. If start itself lies in the
    // future, the range is empty and so is the result.
    const int64_t last = std::min<int64_t>(end, utcSeconds);
    std::vector<IntradayBar> bars;
    const int32_t firstDate = ToLocalMoment(start).date;
    const int32_t lastDate = ToLocalMoment(last).date;
    const int32_t today = ToLocalMoment(utcSeconds).date;
    // Counting in day numbers carries the loop over month and year ends, which YYYYMMDD values
    // could not do.
    for (int64_t day = DayNumber(firstDate); day <= DayNumber(lastDate); ++day) {
        const int32_t date = DateOfDay(day);
        // DayMinutes takes a single offset for the day, and this one is read at 12:00 UTC of the
        // date.
        const int32_t offset = ToLocalMoment(day * 86400 + 43200).utcOffset;
        for (const IntradayBar& bar : DayMinutes(*info, date, offset, DayShape(*info, date, today)))
            if (bar.time >= start && bar.time < last) bars.push_back(bar);
    }
    return bars;
}

void GeneratedMarket::Emit(const SecurityInfo& info, Live& live, int32_t timeOfDay,
                           std::vector<MarketTick>& out) {
    QuoteSnapshot& q = live.quote;
    // 0 and 1 make a trade, 2 a bid and 3 an ask. TradesPerMinute assumes this half share of
    // trades, so the two must change together.
    const uint64_t kind = live.random.Next() % 4;
    if (kind < 2) {
        // The trade lies on today's path: between its minute's open and close
        // by the second, wandering inside the minute's high and low.
        const IntradayBar& minute =
            live.minutes[std::clamp<size_t>(timeOfDay / 60, 0, live.minutes.size() - 1)];
        const double along = (timeOfDay % 60) / 60.0;
        // The spread of the wander is zero at the start of the minute and largest halfway, where
        // the root is 0.5, so prices stay tied to the minute's open and close.
        const double wander = MinuteVolatility(info) * std::sqrt(along * (1 - along));
        // Interpolates by ratio: from 100 to 101, second 30 gives 100 * 1.01^0.5, about 100.50,
        // before the wander.
        const double onPath = minute.open * std::pow(minute.close / minute.open, along) *
                              std::exp(wander * live.random.Normal());
        // The clamp keeps live trades, and with them the quote's high and low, inside the range of
        // the minute bar.
        q.last = Cents(std::clamp(onPath, minute.low, minute.high));
        const double trades = TradesPerMinute(m_options.ticksPerSecond);
        // With 6000 in the minute and 60 trades, the even share is 100 before the random factor.
        // The size is then held to at least 1, so a quiet minute still trades.
        const double size =
            static_cast<double>(minute.volume) / trades * (0.5 + live.random.Uniform());
        q.tradeSize = static_cast<int32_t>(std::clamp(
            std::llround(size), 1LL, static_cast<long long>(std::numeric_limits<int32_t>::max())));
        q.volume += q.tradeSize;
        q.high = std::max(q.high, q.last);
        q.low = std::min(q.low, q.last);
        q.tradeTime = timeOfDay;
        // Each trade is followed by the day's running volume. That is capped to 32 bits in the
        // tick, while the quote goes on counting in 64.
        out.push_back({info.security, kTickTrade, q.last, q.tradeSize, timeOfDay, 0});
        out.push_back(
            {info.security, kTickVolume, 0,
             static_cast<int32_t>(std::min<int64_t>(q.volume, std::numeric_limits<int32_t>::max())),
             timeOfDay, 0});
        return;
    }
    // Sizes run from 100 to 2000 in steps of 100.
    const int32_t size = static_cast<int32_t>(100 * (1 + live.random.Next() % 20));
    if (kind == 2) {
        // The bid lands one, two or three times QuoteSpread below the last trade; the ask does the
        // same above it.
        q.bid =
            Cents(q.last - QuoteSpread(q.last) * (1 + static_cast<double>(live.random.Next() % 3)));
        q.bidSize = size;
        out.push_back({info.security, kTickBid, q.bid, size, timeOfDay, 0});
    } else {
        q.ask =
            Cents(q.last + QuoteSpread(q.last) * (1 + static_cast<double>(live.random.Next() % 3)));
        q.askSize = size;
        out.push_back({info.security, kTickAsk, q.ask, size, timeOfDay, 0});
    }
}

void GeneratedMarket::EmitDayStart(const SecurityInfo& info, const QuoteSnapshot& q,
                                   int32_t timeOfDay, std::vector<MarketTick>& out) {
    const int32_t volume =
        static_cast<int32_t>(std::min<int64_t>(q.volume, std::numeric_limits<int32_t>::max()));
    out.push_back({info.security, kTickOpen, q.open, 0, timeOfDay, 0});
    out.push_back({info.security, kTickHigh, q.high, 0, timeOfDay, 0});
    out.push_back({info.security, kTickLow, q.low, 0, timeOfDay, 0});
    out.push_back({info.security, kTickVolume, 0, volume, timeOfDay, 0});
    out.push_back({info.security, kTickTrade, q.last, q.tradeSize, timeOfDay, 0});
    out.push_back({info.security, kTickBid, q.bid, q.bidSize, timeOfDay, 0});
    out.push_back({info.security, kTickAsk, q.ask, q.askSize, timeOfDay, 0});
}

std::vector<MarketTick> GeneratedMarket::AdvanceTo(int64_t steadyMs, int64_t utcSeconds,
                                                   const std::vector<std::string>& watched) {
    // A negative m_lastSteadyMs marks the first call, which counts as no time passed. Event counts
    // follow the steady clock, so setting the wall clock changes dates and times of day but not
    // the number of ticks.
    const double elapsed =
        m_lastSteadyMs < 0 ? 0.0 : static_cast<double>(steadyMs - m_lastSteadyMs) / 1000.0;
    m_lastSteadyMs = steadyMs;
    std::vector<MarketTick> ticks;
    const int32_t timeOfDay = ToLocalMoment(utcSeconds).secondsOfDay;
    for (const std::string& security : watched) {
        const auto info = FindSecurity(security);
        // Unknown names and funds are passed over without a tick, and no live state is built for
        // them here.
        if (!info || info->kind == SecurityKind::Fund) continue;
        Live& live = LiveState(*info, utcSeconds);
        // A day that rolled while it was watched starts afresh for its followers; the first
        // look only remembers the day.
        if (live.announcedDate != 0 && live.announcedDate != live.date)
            EmitDayStart(*info, live.quote, timeOfDay, ticks);
        live.announcedDate = live.date;
        int events = kBurstEvents;
        if (m_options.ticksPerSecond > 0) {
            // fmin also turns the NaN of an infinite rate times no time into the cap.
            live.carry =
                std::fmin(live.carry + elapsed * m_options.ticksPerSecond, kMostCatchUpEvents);
            // Whole events are sent and the fraction waits for the next call: at 2 per second and
            // 300 ms a call, carry goes 0.6, then 1.2, which sends one and keeps 0.2. What the cap
            // cuts off after a stall is dropped, not sent later.
            events = static_cast<int>(live.carry);
            live.carry -= events;
        }
        for (int i = 0; i < events; ++i) Emit(*info, live, timeOfDay, ticks);
    }
    return ticks;
}

}  // namespace market
