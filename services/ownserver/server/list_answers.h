#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/market/market_data.h"
#include "services/ownserver/protocol/requests.h"
#include "services/ownserver/server/data_answers.h"

namespace ownserver {

// The lists the server offers, from the market at the request's time:
// - RRL, its reports: scans in three categories ("Market Movers", "Volume",
//   "Highs_Lows"), one custom scan, and a hidden category "~TYPESEC" whose
//   reports "~TYPESEC~1~n" and "~TYPESEC~4~n" list the falling and rising
//   stocks of sector n;
// - RRD, a report's definition and rows (XRD, the custom scan's XRND): the
//   caption, headings, the columns (the symbol column of role 1 and
//   "Mkt Cap ($M)" among them), a row per stock and a closing break row,
//   then EOR, in parts of a few items;
// - RSL and RGL, its sector and group tables; RYL, a group's members (the
//   columns first, as "title:T" items);
// - RIL, its indexes by family; RICL, a member list of each index; REL, one
//   ETF family of its funds (RRD on their ids lists their holdings).
// Unknown ids get an empty final list.
class ListAnswers {
public:
    // Items a part of a list holds, so that answers come in several parts.
    static constexpr size_t kItemsPerPart = 8;

    // Without `sendSectors` the sector directory is empty, so the program
    // falls back on its built-in tables.
    ListAnswers(market::MarketData& market, bool sendSectors)
        : m_market(market), m_sendSectors(sendSectors) {}

    std::vector<Reply> Answer(const ListRequest& request, int64_t utcSeconds);

private:
    struct Stock {
        std::string ticker;
        market::SecurityProfile profile;
        market::QuoteSnapshot quote;
        double change = 0;     // percent
        double marketCap = 0;  // millions
    };
    struct Report;

    std::vector<Stock> Stocks(int64_t utcSeconds);
    // The market's securities of a kind, as tickers, in the market's order.
    std::vector<std::string> Tickers(market::SecurityKind kind);
    std::vector<std::string> Reports();
    std::optional<Report> FindReport(int64_t id);
    std::vector<std::string> Definition(const Report& report, int64_t utcSeconds);
    std::vector<std::string> Groups(int64_t sectorId);
    std::vector<std::string> Members(int64_t groupId, int64_t utcSeconds);
    std::vector<std::string> Indexes();
    std::vector<std::string> IndexMembers();
    std::vector<std::string> Etfs();
    bool MadeNewExtreme(const std::string& security, int64_t utcSeconds, bool high);

    market::MarketData& m_market;
    bool m_sendSectors;
};

}  // namespace ownserver
