#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/market/market_data.h"

namespace market {

// Everything a replay serves for one security.
struct ScriptedSecurity {
    QuoteSnapshot quote;
    bool quoteGiven = false;
    std::vector<DailyBar> daily;
    std::vector<IntradayBar> minutes;
    std::vector<MarketTick> ticks;
};

using MarketScript = std::map<std::string, ScriptedSecurity>;

// The data file: text lines, '#' starts a comment, fields split by '|':
//   security|<security text>|<name>
//   quote|<security>|open|high|low|last|bid|ask|previous close|
//       bid size|ask size|trade size|volume|YYYYMMDD|seconds of day
//   daily|<security>|YYYYMMDD|open|high|low|close|volume
//   minute|<security>|seconds since 1970|open|high|low|close|volume
//   tick|<security>|delay ms|type|price|size|seconds of day
// A security must be declared before its other lines. Without a quote line
// the quote is taken from the last daily bar. Tick types are numbers or
// trade, bid, ask, volume, high, low, open.
bool ParseMarketScript(std::string_view text, MarketScript* script, std::string* error);
bool LoadMarketScript(const std::string& path, MarketScript* script, std::string* error);

}  // namespace market
