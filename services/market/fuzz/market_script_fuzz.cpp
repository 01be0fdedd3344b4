// The replay data file a user gives the stand-in services. Any text is read or refused with a
// reason; a script that reads serves every security it names without fault, over any range.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "services/market/market_script.h"
#include "services/market/scripted_market.h"

using namespace market;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int32_t from = static_cast<int32_t>(input.Word());
    const int32_t to = static_cast<int32_t>(input.Word());
    const std::string text = input.RestText();
    MarketScript script;
    std::string error;
    if (!ParseMarketScript(text, &script, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    ScriptedMarket market(std::move(script));
    for (const std::string& security : market.Securities()) {
        FUZZ_CHECK(market.Knows(security));
        (void)market.Profile(security);
        (void)market.Quote(security, 1781000000);
        for (const DailyBar& bar : market.DailyBars(security, from, to, 1781000000)) (void)bar;
        for (const IntradayBar& bar : market.MinuteBars(security, from, to, 1781000000)) (void)bar;
        (void)market.TicksForNewMonitor(security);
    }
    return 0;
}
