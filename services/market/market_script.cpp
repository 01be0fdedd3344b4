/*
 * Turns the text of a replay file into a map from each security to its quote, bars and ticks.
 * LoadMarketScript reads the whole file and hands it to ParseMarketScript, which splits line by
 * line and lets ParseLine choose the parser by the first field and the field count. When all lines
 * are in, CompleteQuote sorts the bars and fills in quotes that were not given. The first bad line
 * ends the parse, empties the script and is quoted in the error.
 */
#include "services/market/market_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "services/market/calendar.h"

namespace market {
namespace {

// The fields are views into the line, so its text must outlive them. Empty fields are kept: "a||b"
// gives three, and there is at least one field for any input.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t bar = line.find('|');
        fields.push_back(line.substr(0, bar));
        if (bar == std::string_view::npos) return fields;
        line.remove_prefix(bar + 1);
    }
}

// Takes a field only when the number fills it apart from blanks around it, so "12x", an empty
// field and a value too large for the type fail.
template <typename Number>
bool Read(std::string_view text, Number* out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Names must match exactly, without blanks or capitals; anything else has to be a number from 0 to
// 255, so "45" and "open" give the same type.
bool ReadTickType(std::string_view text, uint8_t* type) {
    static const std::pair<std::string_view, uint8_t> names[] = {
        {"trade", kTickTrade}, {"bid", kTickBid}, {"ask", kTickAsk},  {"volume", kTickVolume},
        {"high", kTickHigh},   {"low", kTickLow}, {"open", kTickOpen}};
    for (const auto& [name, value] : names)
        if (text == name) return (*type = value), true;
    int number = 0;
    if (!Read(text, &number) || number < 0 || number > 255) return false;
    *type = static_cast<uint8_t>(number);
    return true;
}

// A day that exists: 20250231 would reach clients as a bar of its own.
bool ValidDate(int32_t date) {
    // 20250231 splits into month 2 and day 31 and passes the range checks; it fails at the round
    // trip through the day number, which cannot give back a day that does not exist.
    return date >= 19000101 && date <= 99991231 && date / 100 % 100 >= 1 &&
           date / 100 % 100 <= 12 && date % 100 >= 1 && DateOfDay(DayNumber(date)) == date;
}

bool ParseQuote(const std::vector<std::string_view>& f, QuoteSnapshot* q) {
    // The pointers stand in the order of the file's fields, f[2] to f[8]; ParseLine has checked
    // that there are 15 fields before any is indexed.
    double* prices[] = {&q->open, &q->high, &q->low, &q->last, &q->bid, &q->ask, &q->previousClose};
    for (size_t i = 0; i < 7; ++i)
        if (!Read(f[2 + i], prices[i])) return false;
    return Read(f[9], &q->bidSize) && Read(f[10], &q->askSize) && Read(f[11], &q->tradeSize) &&
           Read(f[12], &q->volume) && Read(f[13], &q->tradeDate) && ValidDate(q->tradeDate) &&
           Read(f[14], &q->tradeTime) && q->tradeTime >= 0 && q->tradeTime < 86400;
}

bool ParseDaily(const std::vector<std::string_view>& f, DailyBar* bar) {
    return Read(f[2], &bar->date) && ValidDate(bar->date) && Read(f[3], &bar->open) &&
           Read(f[4], &bar->high) && Read(f[5], &bar->low) && Read(f[6], &bar->close) &&
           Read(f[7], &bar->volume);
}

bool ParseMinute(const std::vector<std::string_view>& f, IntradayBar* bar) {
    return Read(f[2], &bar->time) && Read(f[3], &bar->open) && Read(f[4], &bar->high) &&
           Read(f[5], &bar->low) && Read(f[6], &bar->close) && Read(f[7], &bar->volume);
}

bool ParseTick(const std::vector<std::string_view>& f, MarketTick* tick) {
    return Read(f[2], &tick->delayMs) && tick->delayMs >= 0 && ReadTickType(f[3], &tick->type) &&
           Read(f[4], &tick->price) && Read(f[5], &tick->size) && Read(f[6], &tick->timeOfDay) &&
           tick->timeOfDay >= 0 && tick->timeOfDay < 86400;
}

bool ParseLine(const std::vector<std::string_view>& f, MarketScript* script) {
    const std::string_view kind = f[0];
    if (f.size() < 3) return false;
    const std::string security(f[1]);
    if (kind == "security") {
        if (f.size() != 3 || security.empty() || security.size() > 31) return false;
        // A repeated security line finds the existing entry and only renames it; bars, ticks and a
        // quote read so far stay.
        ScriptedSecurity& entry = (*script)[security];
        entry.quote.known = true;
        // A long name is cut to 31 bytes, whereas a security text over 31 bytes fails the line,
        // since it is the key clients ask by.
        entry.quote.name = std::string(f[2].substr(0, 31));
        return true;
    }
    const auto found = script->find(security);
    if (found == script->end()) return false;
    ScriptedSecurity& entry = found->second;
    if (kind == "quote" && f.size() == 15) {
        const std::string name = entry.quote.name;
        entry.quoteGiven = ParseQuote(f, &entry.quote);
        entry.quote.name = name;
        return entry.quoteGiven;
    }
    // The bar is parsed straight into its new element. A failure leaves it half filled, which does
    // no harm because ParseMarketScript then clears the whole script.
    if (kind == "daily" && f.size() == 8) return ParseDaily(f, &entry.daily.emplace_back());
    if (kind == "minute" && f.size() == 8) return ParseMinute(f, &entry.minutes.emplace_back());
    if (kind == "tick" && f.size() == 7) {
        MarketTick& tick = entry.ticks.emplace_back();
        tick.security = security;
        return ParseTick(f, &tick);
    }
    return false;
}

void CompleteQuote(ScriptedSecurity& entry) {
    // The sort is stable, so bars of the same date keep their file order and the later line ends
    // up last, where the quote below takes it from.
    std::stable_sort(entry.daily.begin(), entry.daily.end(),
                     [](const DailyBar& a, const DailyBar& b) { return a.date < b.date; });
    std::stable_sort(entry.minutes.begin(), entry.minutes.end(),
                     [](const IntradayBar& a, const IntradayBar& b) { return a.time < b.time; });
    if (entry.quoteGiven || entry.daily.empty()) return;
    const DailyBar& last = entry.daily.back();
    QuoteSnapshot& q = entry.quote;
    q.open = last.open;
    q.high = last.high;
    q.low = last.low;
    q.last = q.bid = q.ask = last.close;
    q.volume = last.volume;
    q.tradeDate = last.date;
    // With closes of 10 and then 11 the quote has last 11 and previous close 10; a single bar has
    // no day before it, so its own open stands in.
    q.previousClose =
        entry.daily.size() > 1 ? entry.daily[entry.daily.size() - 2].close : last.open;
}

}  // namespace

bool ParseMarketScript(std::string_view text, MarketScript* script, std::string* error) {
    script->clear();
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline needs its own case: npos + 1 wraps to 0, which would
        // remove nothing and repeat the line forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (!ParseLine(Split(line), script)) {
            *error =
                "line " + std::to_string(number) + ": \"" + std::string(line.substr(0, 80)) + "\"";
            script->clear();
            return false;
        }
    }
    // Waits for the last line because a quote or further daily bars may come anywhere after the
    // security's declaration.
    for (auto& [security, entry] : *script) CompleteQuote(entry);
    return true;
}

bool LoadMarketScript(const std::string& path, MarketScript* script, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    // Here the script keeps its former contents, unlike after a parse error, which empties it.
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseMarketScript(text.str(), script, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace market
