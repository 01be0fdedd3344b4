#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/market/market_types.h"

namespace market {

struct SecurityInfo {
    std::string security;  // "XYZ Stock" or "XYZ Index"
    std::string name;
    double startPrice = 0;
    int64_t dailyVolume = 0;
    SecurityKind kind = SecurityKind::Stock;
    // The industry group of a stock or fund (industry_tables.h); 0 for none.
    int32_t groupId = 0;
};

// The securities the generated market trades: stocks, one mutual fund and
// the broad indexes.
const std::vector<SecurityInfo>& SecurityUniverse();
// One index per sector and per industry group, named "<code> Index"
// ("SIDX_FINANCE Index"), each a walk of its own.
const std::vector<SecurityInfo>& IndustryIndexes();
// Either kind; null for a security the market does not know.
const SecurityInfo* FindSecurity(const std::string& security);

// The security a program's symbol names: stocks and funds are
// "<symbol> Stock", indexes (symbols without their '$') "<symbol> Index".
std::string StockSecurityText(std::string_view symbol);
std::string IndexSecurityText(std::string_view symbol);

}  // namespace market
