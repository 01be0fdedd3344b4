/*
 * Turns a parsed DataRequest into replies: Answer chooses a method by kind, and that method finds
 * the security, gathers its bars or figures and encodes them newest first. Series go out as binary
 * blocks through Blocks, while symbol info and squeeze go out as text lists. A request that is
 * invalid or names an unknown security takes the same encoders with no records or items, so the
 * client reads "no data" in the form it expects. Nothing is kept between calls but the market
 * reference and the block size.
 */
#include "services/ownserver/server/data_answers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "industries/industry_tables.h"
#include "services/market/bar_folding.h"
#include "services/market/calendar.h"
#include "services/market/security_universe.h"
#include "services/ownserver/protocol/nibble_writer.h"
#include "services/ownserver/server/field_values.h"

namespace ownserver {
namespace {

// Seasonality covers whole years ahead of the series; this many records at most.
constexpr size_t kMostSeasonalityRecords = 20000;
// One value for each index SeasonalValue takes, 0 to 8.
constexpr int kSeasonalityValues = 9;
// Squeeze items go in parts of this many.
constexpr size_t kSqueezeItemsPerPart = 200;
// Counts the bar itself, so a bar looks back over 13 others at most.
constexpr size_t kSqueezeWindow = 14;

// Any other letter, 'H' included, folds to daily bars. A caller that must not answer an intraday
// request has to test for 'H' itself, as Squeeze does.
market::BarPeriod PeriodOf(char interval) {
    switch (interval) {
        case 'W':
            return market::BarPeriod::Weekly;
        case 'M':
            return market::BarPeriod::Monthly;
        case 'Q':
            return market::BarPeriod::Quarterly;
        case 'Y':
            return market::BarPeriod::Yearly;
        default:
            return market::BarPeriod::Daily;
    }
}

double FieldOf(const market::DailyBar& bar, BarField field) {
    switch (field) {
        case BarField::Open:
            return bar.open;
        case BarField::High:
            return bar.high;
        case BarField::Low:
            return bar.low;
        case BarField::Close:
            return bar.close;
        case BarField::Volume:
            return static_cast<double>(bar.volume);
    }
    return 0;
}

// Block ids are 24 bits wide: keys beyond that are written as their low bits.
uint32_t BlockId(int64_t key) {
    // The cast keeps the low 32 bits and the mask the low 24, so key 16777217 becomes id 1.
    return static_cast<uint32_t>(key) & 0xFFFFFF;
}

// Where the close stands in the range of the last bars (a 14-bar %K), and
// for how many bars the close has moved the same way (negative: down); for
// bars oldest first.
std::vector<std::pair<double, int>> SqueezeValues(const std::vector<market::DailyBar>& bars) {
    std::vector<std::pair<double, int>> values;
    int run = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        // The window ends at bar i: i = 20 gives first = 7, hence bars 7 to 20. Before i = 13 it
        // starts at bar 0 and is shorter.
        const size_t first = i + 1 >= kSqueezeWindow ? i + 1 - kSqueezeWindow : 0;
        double low = bars[i].low, high = bars[i].high;
        for (size_t j = first; j < i; ++j) {
            low = std::min(low, bars[j].low);
            high = std::max(high, bars[j].high);
        }
        // A window without any range would divide by zero, so it counts as the middle, 50. With
        // low 10, high 20 and close 17.5 the result is 75.
        const double confidence = high > low ? 100.0 * (bars[i].close - low) / (high - low) : 50.0;
        if (i > 0) {
            const int way =
                (bars[i].close > bars[i - 1].close) - (bars[i].close < bars[i - 1].close);
            // A run grows while the close keeps its direction, restarts at 1 or -1 when it turns,
            // and drops to 0 on an equal close. Closes 5, 6, 7, 7, 6 give 0, 1, 2, 0, -1.
            run = (run > 0 && way > 0) || (run < 0 && way < 0) ? run + way : way;
        }
        // Only the value handed out is held to -9 to 9; run itself counts on, so a twelfth rise in
        // a row still reads 9.
        values.emplace_back(std::round(confidence * 100.0) / 100.0, std::clamp(run, -9, 9));
    }
    return values;
}

}  // namespace

const char* SecurityKindText(market::SecurityKind kind) {
    switch (kind) {
        case market::SecurityKind::Fund:
            return "Fund";
        case market::SecurityKind::Index:
            return "Index";
        case market::SecurityKind::Stock:
            break;
    }
    // Stock breaks out of the switch instead of returning, so a kind without a case reads as
    // "Stock" too.
    return "Stock";
}

std::optional<std::string> SymbolSecurity(market::MarketData& market, const std::string& symbol) {
    auto known = [&](std::string security) -> std::optional<std::string> {
        if (!market.Knows(security)) return std::nullopt;
        return security;
    };
    if (symbol.starts_with('$')) return known(market::IndexSecurityText(symbol.substr(1)));
    // The stock text is tried first: where the market holds a stock and an index under one symbol,
    // the bare symbol means the stock, and the index is reached with '$'.
    if (auto stock = known(market::StockSecurityText(symbol))) return stock;
    return known(market::IndexSecurityText(symbol));
}

// IndexBars and SymbolBars look under their own kind alone, without the fallback from stock to
// index. Sectors and groups are found by id in the industry tables, and their code is then looked
// up as an index. The remaining kinds take the symbol as SymbolSecurity reads it.
std::optional<std::string> DataAnswers::SeriesSecurity(const DataRequest& request) {
    auto known = [&](std::string security) -> std::optional<std::string> {
        if (!m_market.Knows(security)) return std::nullopt;
        return security;
    };
    switch (request.kind) {
        case DataKind::IndexBars:
            return known(market::IndexSecurityText(request.symbol));
        case DataKind::SymbolBars:
            return known(market::StockSecurityText(request.symbol));
        case DataKind::SectorBars:
        case DataKind::SectorFields: {
            const industries::Sector* sector = industries::FindSector(request.id);
            if (sector == nullptr) return std::nullopt;
            return known(market::IndexSecurityText(sector->code));
        }
        case DataKind::GroupBars:
        case DataKind::GroupFields: {
            const industries::IndustryGroup* group = industries::FindIndustryGroup(request.id);
            if (group == nullptr) return std::nullopt;
            return known(market::IndexSecurityText(group->code));
        }
        default:
            break;
    }
    return SymbolSecurity(m_market, request.symbol);
}

std::vector<market::DailyBar> DataAnswers::NewestBars(const std::string& security, char interval,
                                                      int32_t count, int64_t utcSeconds) {
    // The dates leave the range open, so the whole history is folded before it is cut to count.
    // Cutting the daily bars first could leave the oldest week or month with some of its days
    // missing.
    const auto daily = m_market.DailyBars(security, 0, 99991231, utcSeconds);
    std::vector<market::DailyBar> bars = market::FoldBars(daily, PeriodOf(interval));
    // Bars are still oldest first here, so 300 bars and a count of 100 lose the first 200. The
    // count must not be negative: the cast would make it huge and nothing would be cut.
    if (bars.size() > static_cast<size_t>(count)) bars.erase(bars.begin(), bars.end() - count);
    std::reverse(bars.begin(), bars.end());
    return bars;
}

// Gives one reply for each encoded block, all under the code of the request's kind and the id made
// from its key. The other methods pass no records to say "no data".
std::vector<Reply> DataAnswers::Blocks(const DataRequest& request,
                                       std::span<const DataRecord> records) {
    std::vector<Reply> replies;
    for (const auto& block : EncodeDataBlocks(BlockId(request.key), records, m_blockBytes))
        replies.push_back({std::string(ReplyCode(request.kind)), {block.begin(), block.end()}});
    return replies;
}

std::vector<Reply> DataAnswers::Answer(const DataRequest& request, int64_t utcSeconds) {
    if (request.valid) {
        switch (request.kind) {
            case DataKind::IndexBars:
            case DataKind::SymbolBars:
            case DataKind::SectorBars:
            case DataKind::GroupBars:
                return BarRecords(request, utcSeconds);
            case DataKind::SymbolFields:
            case DataKind::SectorFields:
            case DataKind::GroupFields:
                return FieldRecords(request, utcSeconds);
            case DataKind::Seasonality:
                return SeasonalityRecords(request);
            case DataKind::SymbolInfo:
                return SymbolInfo(request);
            case DataKind::Squeeze:
                return Squeeze(request, utcSeconds);
        }
    }
    // Reached by an invalid request, whatever its kind. These two kinds are answered in text, so
    // their "no data" is a final list without items; the others get theirs from the block encoder.
    if (request.kind == DataKind::SymbolInfo || request.kind == DataKind::Squeeze)
        return {{std::string(ReplyCode(request.kind)), ListBody(request.key, true, 0, {})}};
    return Blocks(request, {});
}

std::vector<Reply> DataAnswers::BarRecords(const DataRequest& request, int64_t utcSeconds) {
    const auto security = SeriesSecurity(request);
    if (!security) return Blocks(request, {});
    // Sector and group histories carry one value a bar, the close.
    const std::vector<BarField> fields =
        request.fields.empty() ? std::vector<BarField>{BarField::Close} : request.fields;
    std::vector<DataRecord> records;
    for (const market::DailyBar& bar :
         NewestBars(*security, request.interval, request.barCount, utcSeconds)) {
        DataRecord& record = records.emplace_back();
        record.date = bar.date;
        // Values follow the order of fields, so the list must not be sorted or thinned out on the
        // way here.
        for (const BarField field : fields) record.values.push_back(FieldOf(bar, field));
    }
    return Blocks(request, records);
}

// A key without a figure for the security gets no value; as an empty value
// would shift the values after it onto the wrong keys, each run of keys that
// do have one is answered on its own, under the id of its first key (the id
// counts the request's first key, key * 1000 + sub). Nothing to answer: no data.
std::vector<Reply> DataAnswers::FieldRecords(const DataRequest& request, int64_t utcSeconds) {
    const auto security = SeriesSecurity(request);
    if (!security) return Blocks(request, {});
    // Values depend on what the series is, not on how its name was spelt.
    const bool symbol = request.kind == DataKind::SymbolFields;
    // FieldValue hashes the subject, so two spellings of one security must arrive as the same
    // text. A sector or group is named by its reply code and id, which does not depend on the
    // market's naming.
    const std::string subject =
        symbol ? *security
               : std::string(ReplyCode(request.kind)) + ":" + std::to_string(request.id);
    // Without a profile, as for sectors and groups, applies lets every key through.
    const auto profile = symbol ? m_market.Profile(*security) : std::nullopt;
    const auto applies = [&](size_t k) {
        return !profile || FieldApplies(request.fieldKeys[k], profile->kind);
    };
    const std::vector<market::DailyBar> bars =
        NewestBars(*security, request.interval, request.barCount, utcSeconds);
    const size_t keys = request.fieldKeys.size();
    std::vector<Reply> replies;
    // Takes one run of applicable keys a turn. If the second of four keys does not apply, the runs
    // are [0, 1) and [2, 4), and the later one is answered under the request's key plus 2.
    for (size_t first = 0; first < keys;) {
        if (!applies(first)) {
            ++first;
            continue;
        }
        // The key at first is known to apply, so end moves at least one step and the outer loop
        // always gets on.
        size_t end = first;
        while (end < keys && applies(end)) ++end;
        std::vector<DataRecord> records;
        for (const market::DailyBar& bar : bars) {
            DataRecord& record = records.emplace_back();
            record.date = bar.date;
            for (size_t k = first; k < end; ++k)
                record.values.push_back(FieldValue(request.fieldKeys[k], subject, bar.date));
        }
        // A copy with a shifted key is enough, since Blocks takes the id and the reply code from
        // the request it is given.
        DataRequest run = request;
        run.key += static_cast<int64_t>(first);
        for (Reply& reply : Blocks(run, records)) replies.push_back(std::move(reply));
        first = end;
    }
    // Happens when no key applies to the security or none was asked for.
    if (replies.empty()) return Blocks(request, {});
    return replies;
}

std::vector<Reply> DataAnswers::SeasonalityRecords(const DataRequest& request) {
    const auto security = SeriesSecurity(request);
    if (!security) return Blocks(request, {});
    std::vector<DataRecord> records;
    const int64_t first = market::DayNumber(request.firstDate);
    // Runs from 31 December of lastYear back to firstDate, so when the record limit is reached it
    // is the oldest days that are left out. A lastYear of 2025 starts at 20251231.
    for (int64_t day = market::DayNumber(request.lastYear * 10000 + 1231);
         day >= first && records.size() < kMostSeasonalityRecords; --day) {
        const int weekday = market::Weekday(day);
        // Days numbered 0 and 6 are passed over and do not count towards the limit. Holidays are
        // not looked up, so one that falls on another day still gets a record.
        if (weekday == 0 || weekday == 6) continue;
        DataRecord& record = records.emplace_back();
        record.date = market::DateOfDay(day);
        for (int i = 0; i < kSeasonalityValues; ++i)
            record.values.push_back(SeasonalValue(*security, i, record.date));
    }
    return Blocks(request, records);
}

std::vector<Reply> DataAnswers::SymbolInfo(const DataRequest& request) {
    const auto security = SeriesSecurity(request);
    const auto profile = security ? m_market.Profile(*security) : std::nullopt;
    std::vector<std::string> items;
    if (profile) {
        // The symbol goes back as the request spelt it, not as the security's text.
        std::vector<std::string> fields = {ListField(request.symbol), ListField(profile->name)};
        const industries::IndustryGroup* group = industries::FindIndustryGroup(profile->groupId);
        const industries::Sector* sector =
            group ? industries::FindSector(group->sectorId) : nullptr;
        // Group, sector and kind are added together or not at all: an item has seven fields, or
        // just the symbol and the name when the group or its sector is not in the tables.
        if (group != nullptr && sector != nullptr)
            fields.insert(fields.end(), {std::to_string(group->id), std::string(group->name),
                                         std::to_string(sector->id), std::string(sector->name),
                                         SecurityKindText(profile->kind)});
        items.push_back(ListItem(fields));
    }
    // An unknown symbol leaves items empty, and the reply is a final list without any.
    return {{"XGS", ListBody(request.key, true, 0, items)}};
}

std::vector<Reply> DataAnswers::Squeeze(const DataRequest& request, int64_t utcSeconds) {
    const auto security = SeriesSecurity(request);
    std::vector<std::string> items;
    // Squeeze figures are daily or longer: intraday series (H) get none.
    if (security && request.interval != 'H') {
        // These bars stay oldest first, unlike those of NewestBars, because SqueezeValues looks
        // back from each bar. It also runs over the whole history, so the oldest bar sent has its
        // window and run worked out from the bars before it.
        std::vector<market::DailyBar> bars = market::FoldBars(
            m_market.DailyBars(*security, 0, 99991231, utcSeconds), PeriodOf(request.interval));
        const auto values = SqueezeValues(bars);
        const size_t count = std::min(bars.size(), static_cast<size_t>(request.barCount));
        // Goes newest first, with i one past the bar it uses so that the unsigned counter can stop
        // at 0. Five bars and a count of 2 give i = 5 and 4, hence bars 4 and 3.
        for (size_t i = bars.size(); i > bars.size() - count; --i)
            items.push_back(ListItem(
                std::vector<std::string>{DateText(bars[i - 1].date), ValueText(values[i - 1].first),
                                         std::to_string(values[i - 1].second)}));
    }
    std::vector<Reply> replies;
    size_t at = 0;
    // The body runs once even without items, so there is a final part in any case. 450 items make
    // parts of 200, 200 and 50, and the last is final because its end reaches items.size().
    do {
        const size_t end = std::min(items.size(), at + kSqueezeItemsPerPart);
        const std::span<const std::string> part(items.data() + at, end - at);
        replies.push_back({"XQD", ListBody(request.key, end == items.size(), 0, part)});
        at = end;
    } while (at < items.size());
    return replies;
}

Breadth DataAnswers::MarketBreadth(int64_t utcSeconds) {
    Breadth breadth;
    for (const std::string& security : m_market.Securities()) {
        const auto profile = m_market.Profile(security);
        // Funds and indexes are left out, as is a security without a profile.
        if (!profile || profile->kind != market::SecurityKind::Stock) continue;
        const market::QuoteSnapshot quote = m_market.Quote(security, utcSeconds);
        ++breadth.total;
        // Each stock counts in total and in exactly one direction, so the three directions add up
        // to total. Its whole volume goes to that same direction.
        if (quote.last > quote.previousClose) {
            ++breadth.advancing;
            breadth.upVolume += quote.volume;
        } else if (quote.last < quote.previousClose) {
            ++breadth.declining;
            breadth.downVolume += quote.volume;
        } else {
            ++breadth.unchanged;
            breadth.unchangedVolume += quote.volume;
        }
    }
    return breadth;
}

}  // namespace ownserver
