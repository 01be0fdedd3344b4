// What a browser sends the own server's web side: the request head, found in
// the bytes, its request line read, the query's values decoded, and the page
// made for it from a small replayed market. A found head ends at a blank line
// within what was sent; a parsed path is absolute, holds no control
// character and no ".." segment; every answer's Content-Length is its body's.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "services/market/market_script.h"
#include "services/market/scripted_market.h"
#include "services/ownserver/web/http_request.h"
#include "services/ownserver/web/web_pages.h"

namespace {

market::MarketData& Market() {
    static const std::unique_ptr<market::MarketData> market = [] {
        market::MarketScript script;
        std::string error;
        market::ParseMarketScript(
            "security|PLMT Stock|PLOTMERE LABS\n"
            "daily|PLMT Stock|20251211|10.5|12|10|11.5|2000\n"
            "daily|PLMT Stock|20251212|11.5|12.25|11|12|1500\n",
            &script, &error);
        return std::make_unique<market::ScriptedMarket>(std::move(script));
    }();
    return *market;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data),
                                 std::min(size, ownserver::kMostHttpHeadBytes));
    const auto end = ownserver::FindHttpHeadEnd(bytes);
    if (end) FUZZ_CHECK(*end <= bytes.size());
    const auto request = ownserver::ParseHttpHead(bytes.substr(0, end.value_or(bytes.size())));
    if (!request) return 0;
    FUZZ_CHECK(request->path.starts_with('/'));
    FUZZ_CHECK(request->path.find("/../") == std::string::npos && !request->path.ends_with("/.."));
    for (const char c : request->path) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
    ownserver::QueryValue(request->query, "s");
    static ownserver::WebPages pages(Market(), "1.0.1");
    const ownserver::HttpAnswer answer = pages.Answer(*request, 1765540800 + 3600);
    const std::string response = ownserver::HttpResponseBytes(answer);
    FUZZ_CHECK(response.find("Content-Length: " + std::to_string(answer.body.size()) + "\r\n") !=
               std::string::npos);
    FUZZ_CHECK(response.ends_with(answer.body));
    return 0;
}
