/*
 * Answers list requests: Answer picks a builder by request type, the builder makes items of
 * '/'-joined fields, and Parts cuts them into replies. A report takes two steps, FindReport
 * turning its id into a Report and Definition filtering, sorting and laying out the stocks for it.
 * The ids that Reports, IndexMembers and Etfs hand out come back later in report requests, so
 * their numbering has to agree with FindReport. Lists are built afresh for each request.
 */
#include "services/ownserver/server/list_answers.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "industries/industry_tables.h"
#include "services/market/calendar.h"
#include "services/ownserver/protocol/text_replies.h"

namespace ownserver {
namespace {

constexpr size_t kTopCount = 10;
// In percent, and to be exceeded: a rise of exactly 2 does not qualify.
constexpr double kGainerThreshold = 2.0;
// A sector's reports are numbered from here by sector id times 10 plus the type, so sector 3 has
// 1031 and 1034. FindReport tries these before the index and fund lists, so a sector id large
// enough to reach those ranges would hide some of them.
constexpr int64_t kFirstHiddenId = 1000;
// Index lists count from 1, so the first is 3001. More than 1000 indexes would run into the ids of
// the fund lists.
constexpr int64_t kFirstIndexListId = 3000;
constexpr int64_t kFirstFundListId = 4000;
constexpr const char* kFundFamily = "Plotmere Funds";

std::string FixedPlaces(double value, int places) {
    // Holds 63 characters and the closing zero; snprintf cuts a longer text.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// Shares outstanding, invented from the ticker alone, so a stock's market
// value moves only with its price.
double SharesOf(const std::string& ticker) {
    // The multiplication is meant to wrap, as unsigned arithmetic does. The cast to uint8_t gives
    // the same hash whether or not char is signed.
    uint64_t hash = 1469598103934665603ull;
    for (const char c : ticker) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Between 50 and 1999 million shares, in whole millions.
    return 50e6 + static_cast<double>(hash % 1950) * 1e6;
}

// Cuts at the last blank, so a ticker with a blank of its own survives: "AB C Stock" gives "AB C".
// Without a blank, rfind gives npos and the text stays whole.
std::string TickerOf(const std::string& security) {
    return security.substr(0, security.rfind(' '));
}

std::vector<Reply> Parts(std::string_view code, int64_t id, const std::vector<std::string>& items,
                         size_t itemsPerPart, char itemEnd = ',') {
    std::vector<Reply> replies;
    for (std::string& body : ListParts(id, items, itemsPerPart, itemEnd))
        replies.push_back({std::string(code), std::move(body)});
    return replies;
}

// Escapes each field before joining, so a '/' inside a name cannot add a field: "A/B" goes out as
// "A_B". A tag such as "DAT/" therefore has to be put in front of the result.
std::string Item(std::initializer_list<std::string> fields) {
    std::vector<std::string> escaped;
    for (const std::string& field : fields) escaped.push_back(ListField(field));
    return ListItem(escaped);
}

// The search is case-sensitive and finds the word in capitals alone.
const char* IndexFamily(const std::string& name) {
    return name.find("VOLATILITY") != std::string::npos ? "Volatility Indexes" : "Market Indexes";
}

}  // namespace

// What a report id stands for. The kind decides which stocks Definition keeps and how it sorts
// them, sectorId matters to the two sector kinds alone, and an empty heading lets the category
// take its place.
struct ListAnswers::Report {
    enum class Kind {
        Gainers,
        Losers,
        Volume,
        NewHighs,
        NewLows,
        GainersOver,
        SectorFalling,
        SectorRising,
        IndexMembers,
        FundHoldings,
    };
    int64_t id = 0;
    std::string title;
    std::string category;
    // Set, the report is sent as XRND with a line feed after each item, and Reports flags it "1".
    bool custom = false;
    Kind kind = Kind::Gainers;
    int32_t sectorId = 0;
    std::string caption;
    std::string heading;
};

// Keeps the order of Securities(). A ticker's place in this list decides its index or fund list
// id, so sorting or filtering here would change ids that clients already hold.
std::vector<std::string> ListAnswers::Tickers(market::SecurityKind kind) {
    std::vector<std::string> tickers;
    for (const std::string& security : m_market.Securities()) {
        const auto profile = m_market.Profile(security);
        if (profile && profile->kind == kind) tickers.push_back(TickerOf(security));
    }
    return tickers;
}

std::vector<ListAnswers::Stock> ListAnswers::Stocks(int64_t utcSeconds) {
    std::vector<Stock> stocks;
    for (const std::string& security : m_market.Securities()) {
        const auto profile = m_market.Profile(security);
        if (!profile || profile->kind != market::SecurityKind::Stock) continue;
        Stock stock;
        stock.ticker = TickerOf(security);
        stock.profile = *profile;
        stock.quote = m_market.Quote(security, utcSeconds);
        const double previous = stock.quote.previousClose;
        // In percent: from 50 to 51 is 2. Without a previous close the change is 0, which makes
        // the stock neither a gainer nor a loser.
        stock.change = previous > 0 ? (stock.quote.last - previous) / previous * 100.0 : 0.0;
        // In millions: a price of 20 and 100 million shares give 2000.
        stock.marketCap = stock.quote.last * SharesOf(stock.ticker) / 1e6;
        stocks.push_back(std::move(stock));
    }
    return stocks;
}

std::optional<ListAnswers::Report> ListAnswers::FindReport(int64_t id) {
    using Kind = Report::Kind;
    // The rows are filled by position, so a field added to Report anywhere but at its end shifts
    // the values here.
    const Report scans[] = {
        {101, "Top Gainers", "Market Movers", false, Kind::Gainers, 0, "Top Gainers", ""},
        {102, "Top Losers", "Market Movers", false, Kind::Losers, 0, "Top Losers", ""},
        {103, "Volume Leaders", "Volume", false, Kind::Volume, 0, "Volume Leaders", ""},
        {104, "New 52-Week Highs", "Highs_Lows", false, Kind::NewHighs, 0, "New Highs", ""},
        {105, "New 52-Week Lows", "Highs_Lows", false, Kind::NewLows, 0, "New Lows", ""},
        {201, "Gainers Over 2%", "My Scans", true, Kind::GainersOver, 0, "Gainers Over 2%", ""},
    };
    for (const Report& scan : scans) {
        if (scan.id == id) return scan;
    }
    for (const industries::Sector& sector : industries::Sectors()) {
        // Type 1 lists the sector's falling stocks and type 4 its rising ones; Reports goes
        // through the same two types.
        for (const int type : {1, 4}) {
            if (id != kFirstHiddenId + sector.id * 10 + type) continue;
            Report report;
            report.id = id;
            report.title = "~TYPESEC~" + std::to_string(type) + "~" + std::to_string(sector.id);
            report.category = "~TYPESEC";
            report.kind = type == 1 ? Kind::SectorFalling : Kind::SectorRising;
            report.sectorId = sector.id;
            report.caption = "Sector Type " + std::to_string(type) + "s";
            report.heading = std::string(sector.name);
            return report;
        }
    }
    // Reading all profiles for the two ticker lists is left until the scans and sector ids have
    // failed to match.
    const std::vector<std::string> indexes = Tickers(market::SecurityKind::Index);
    const std::vector<std::string> funds = Tickers(market::SecurityKind::Fund);
    for (const auto& [list, first, kind] :
         {std::tuple{&indexes, kFirstIndexListId, Kind::IndexMembers},
          std::tuple{&funds, kFirstFundListId, Kind::FundHoldings}}) {
        // Counts from 1: id 3002 gives n = 2 and the ticker at place 1. Measured from the fund
        // lists the same id gives -998, which the range check turns away.
        const int64_t n = id - first;
        if (n < 1 || n > static_cast<int64_t>(list->size())) continue;
        Report report;
        report.id = id;
        report.kind = kind;
        report.caption = (*list)[n - 1] + (kind == Kind::IndexMembers ? " Members" : " Holdings");
        report.heading = report.caption;
        return report;
    }
    return std::nullopt;
}

std::vector<std::string> ListAnswers::Reports() {
    std::vector<std::string> items;
    // FindReport must know each id here, because its result is dereferenced without a test. A new
    // scan needs its row there first.
    for (int64_t id : {101, 102, 103, 104, 105, 201}) {
        const Report report = *FindReport(id);
        items.push_back(
            Item({std::to_string(id), report.title, report.category, report.custom ? "1" : "0"}));
    }
    // Index and fund lists do not appear among the reports; clients get their ids from
    // IndexMembers and Etfs.
    for (const industries::Sector& sector : industries::Sectors()) {
        for (const int type : {1, 4}) {
            const Report report = *FindReport(kFirstHiddenId + sector.id * 10 + type);
            items.push_back(Item({std::to_string(report.id), report.title, report.category, "0"}));
        }
    }
    return items;
}

bool ListAnswers::MadeNewExtreme(const std::string& security, int64_t utcSeconds, bool high) {
    const int32_t today = market::ToLocalMoment(utcSeconds).date;
    // Taking 10000 from a YYYYMMDD date goes back one year: 20250307 becomes 20240307.
    const std::vector<market::DailyBar> bars =
        m_market.DailyBars(security, today - 10000, today, utcSeconds);
    // A single bar has no earlier one to beat, so it makes no new extreme.
    if (bars.size() < 2) return false;
    // The newest bar is the one judged, even when it is not today's.
    const market::DailyBar& last = bars.back();
    for (size_t i = 0; i + 1 < bars.size(); ++i) {
        // The comparisons are strict, so a bar that merely equals the earlier high or low still
        // counts.
        if (high ? bars[i].high > last.high : bars[i].low < last.low) return false;
    }
    return true;
}

// Works in a fixed order: filter, sort, cut to the top, then write the items. The cut relies on
// the sort, and the closing count on the cut.
std::vector<std::string> ListAnswers::Definition(const Report& report, int64_t utcSeconds) {
    using Kind = Report::Kind;
    std::vector<Stock> all = Stocks(utcSeconds);
    std::vector<Stock> rows;
    for (Stock& stock : all) {
        // May be null for a stock whose group is not in the tables. The sector kinds test for that
        // and leave the stock out; the others do not use it.
        const industries::IndustryGroup* group =
            industries::FindIndustryGroup(stock.profile.groupId);
        bool keep = true;
        switch (report.kind) {
            case Kind::Gainers:
                keep = stock.change > 0;
                break;
            case Kind::Losers:
                keep = stock.change < 0;
                break;
            case Kind::NewHighs:
            case Kind::NewLows:
                // Stocks took the suffix off the security's text, so it is put back for the
                // lookup.
                keep = MadeNewExtreme(stock.ticker + " Stock", utcSeconds,
                                      report.kind == Kind::NewHighs);
                break;
            case Kind::GainersOver:
                keep = stock.change > kGainerThreshold;
                break;
            case Kind::SectorFalling:
            case Kind::SectorRising:
                keep = group != nullptr && group->sectorId == report.sectorId &&
                       (report.kind == Kind::SectorFalling ? stock.change < 0 : stock.change > 0);
                break;
            // Volume, index and fund reports start from all stocks and differ in sorting and
            // cutting alone.
            default:
                break;
        }
        if (keep) rows.push_back(stock);
    }
    // Makes a comparison that puts the largest key first and settles equal keys by ticker, so the
    // order does not depend on how std::sort treats ties. Losers pass the negated change: -5
    // becomes 5 and comes before -3.
    const auto by = [](auto key) {
        return [key](const Stock& a, const Stock& b) {
            const double ka = key(a), kb = key(b);
            return ka != kb ? ka > kb : a.ticker < b.ticker;
        };
    };
    switch (report.kind) {
        case Kind::Losers:
        case Kind::SectorFalling:
            std::sort(rows.begin(), rows.end(), by([](const Stock& s) { return -s.change; }));
            break;
        case Kind::Volume:
            std::sort(rows.begin(), rows.end(),
                      by([](const Stock& s) { return static_cast<double>(s.quote.volume); }));
            break;
        case Kind::IndexMembers:
        case Kind::FundHoldings:
            std::sort(rows.begin(), rows.end(), by([](const Stock& s) { return s.marketCap; }));
            break;
        default:
            std::sort(rows.begin(), rows.end(), by([](const Stock& s) { return s.change; }));
            break;
    }
    // The sort is done, so the cut keeps the leading rows. The other kinds send each stock that
    // passed the filter.
    const bool top = report.kind == Kind::Gainers || report.kind == Kind::Losers ||
                     report.kind == Kind::Volume || report.kind == Kind::FundHoldings;
    if (top && rows.size() > kTopCount) rows.resize(kTopCount);

    const market::LocalMoment now = market::ToLocalMoment(utcSeconds);
    char time[16];
    // The hour has no leading zero: 34260 seconds give "9:31".
    std::snprintf(time, sizeof time, "%d:%02d", now.secondsOfDay / 3600,
                  now.secondsOfDay / 60 % 60);
    // The 6 after CCT is the number of COL items, and the DAT items below give their fields in the
    // same order. A new column has to be added in all three places.
    std::vector<std::string> items = {
        "CAP/" + ListField(report.caption),
        "LSH/" + ListField(DateText(now.date)),
        "CSH/" + ListField(report.heading.empty() ? report.category : report.heading),
        "RSH/" + ListField(std::string("as of ") + time),
        "CCT/6",
        "COL/Symbol/1/",
        "COL/Name/0/",
        "COL/Last/0/N/$",
        "COL/Change %/0/N",
        "COL/Volume/0/NX",
        "COL/Mkt Cap ($M)/0/N",
    };
    for (const Stock& stock : rows) {
        items.push_back(
            "DAT/" + Item({stock.ticker, stock.profile.name, "$" + FixedPlaces(stock.quote.last, 2),
                           FixedPlaces(stock.change, 2), std::to_string(stock.quote.volume),
                           FixedPlaces(stock.marketCap, 1)}));
    }
    // Counts the rows after the cut, against all stocks and not against those that passed the
    // filter. "10 of 120 stocks" can thus stand for more than ten that qualified.
    items.push_back("BRK/" + ListField(rows.empty() ? std::string("No stock qualifies today")
                                                    : std::to_string(rows.size()) + " of " +
                                                          std::to_string(all.size()) + " stocks"));
    items.push_back("EOR");
    return items;
}

std::vector<std::string> ListAnswers::Groups(int64_t sectorId) {
    std::vector<std::string> items;
    // The switch that empties the sector list in Answer empties the groups too.
    if (!m_sendSectors) return items;
    for (const industries::IndustryGroup& group : industries::IndustryGroups()) {
        if (group.sectorId == sectorId)
            items.push_back(Item(
                {std::to_string(group.id), std::string(group.name), "", std::string(group.code)}));
    }
    return items;
}

std::vector<std::string> ListAnswers::Members(int64_t groupId, int64_t utcSeconds) {
    std::vector<std::string> items;
    // The id has 64 bits and the lookup takes 32. Id 4294967297 would shrink to 1 and find group
    // 1, so an id that the cast changes is answered without items.
    if (industries::FindIndustryGroup(static_cast<int32_t>(groupId)) == nullptr ||
        groupId != static_cast<int32_t>(groupId))
        return items;
    // Names the columns in the order of the fields below. A known group without stocks still sends
    // this item, unlike an unknown group.
    items.push_back("Symbol/Name/Last:N/Change %:N/Volume:N/Mkt Cap ($M):N");
    for (const Stock& stock : Stocks(utcSeconds)) {
        if (stock.profile.groupId != groupId) continue;
        items.push_back(Item({stock.ticker, stock.profile.name, FixedPlaces(stock.quote.last, 2),
                              FixedPlaces(stock.change, 2), std::to_string(stock.quote.volume),
                              FixedPlaces(stock.marketCap, 1)}));
    }
    return items;
}

std::vector<std::string> ListAnswers::Indexes() {
    std::vector<std::string> items;
    for (const std::string& ticker : Tickers(market::SecurityKind::Index)) {
        const auto profile = m_market.Profile(ticker + " Index");
        // The ticker stands in for the name when there is no profile.
        const std::string name = profile ? profile->name : ticker;
        items.push_back(Item({ticker, name, IndexFamily(name)}));
    }
    return items;
}

std::vector<std::string> ListAnswers::IndexMembers() {
    std::vector<std::string> items;
    const std::vector<std::string> tickers = Tickers(market::SecurityKind::Index);
    for (size_t i = 0; i < tickers.size(); ++i) {
        const auto profile = m_market.Profile(tickers[i] + " Index");
        // Place i becomes id 3001 + i, which FindReport turns back with n - 1. Both sides have to
        // see the tickers in the same order.
        items.push_back(Item({tickers[i], profile ? profile->name : tickers[i],
                              std::to_string(kFirstIndexListId + static_cast<int64_t>(i) + 1)}));
    }
    return items;
}

std::vector<std::string> ListAnswers::Etfs() {
    std::vector<std::string> items;
    const std::vector<std::string> tickers = Tickers(market::SecurityKind::Fund);
    for (size_t i = 0; i < tickers.size(); ++i) {
        // Funds are looked up with the same suffix as stocks; it is the profile's kind that tells
        // them apart.
        const auto profile = m_market.Profile(tickers[i] + " Stock");
        items.push_back(Item({tickers[i], kFundFamily, profile ? profile->name : tickers[i],
                              std::to_string(kFirstFundListId + static_cast<int64_t>(i) + 1)}));
    }
    return items;
}

std::vector<Reply> ListAnswers::Answer(const ListRequest& request, int64_t utcSeconds) {
    const std::string code = ListReplyCode(request.type);
    const std::string& type = request.type;
    std::vector<std::string> items;
    if (type == "RRL") {
        items = Reports();
    } else if (type == "RSL") {
        if (m_sendSectors) {
            for (const industries::Sector& sector : industries::Sectors())
                items.push_back(Item({std::to_string(sector.id), std::string(sector.name), "",
                                      std::string(sector.code)}));
        }
    } else if (type == "RGL") {
        items = Groups(request.id);
    } else if (type == "RYL") {
        items = Members(request.id, utcSeconds);
    } else if (type == "RIL") {
        items = Indexes();
    } else if (type == "RICL") {
        items = IndexMembers();
    } else if (type == "REL") {
        items = Etfs();
    } else if (type == "RRD") {
        if (const std::optional<Report> report = FindReport(request.id)) {
            // The custom scan comes as XRND, whose items end with a line feed.
            if (report->custom)
                return Parts("XRND", request.id, Definition(*report, utcSeconds), kItemsPerPart,
                             '\n');
            items = Definition(*report, utcSeconds);
        }
    }
    // An unknown type, a report id without a report and a list that came out empty all arrive here
    // without items, and ListParts makes one final part of that, so the client still gets an
    // answer.
    return Parts(code, request.id, items, kItemsPerPart);
}

}  // namespace ownserver
