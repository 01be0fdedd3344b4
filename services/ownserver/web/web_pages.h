#pragma once

#include <cstdint>
#include <string>

#include "services/market/market_data.h"
#include "services/ownserver/web/http_request.h"

namespace ownserver {

// What the web side sends back for one request.
struct HttpAnswer {
    int status = 200;
    std::string contentType = "text/html; charset=ISO-8859-1";
    std::string body;
};

// The whole response as it goes on the wire: an HTTP/1.0 status line, the
// content type, Content-Length and "Connection: close", then the body.
std::string HttpResponseBytes(const HttpAnswer& answer);

// The own server's web pages, made from the market at the request's time:
// - "/quote?s=SYM" (also "/q?s=SYM"): name, last, change, the day's range,
//   volume and the recent daily bars;
// - "/profile?s=SYM": name, kind, industry group and sector;
// - the product pages the program opens: "/help/<service>/inst/Help.htm",
//   "/Help/ProTemplates/<name>", the three video pages under
//   "/Help/provideos/", "What's New" at "/Help/new/newfeatures.asp";
// - "/upgrade/Fetchwell": the upgrader, a shell script that leaves
//   "Upgrade.txt" beside itself;
// - "/": the list of the above.
// Paths are matched without regard to case, as the maker's site did.
// Anything else is 404; a method other than GET is 405. Texts from
// the request are escaped wherever a page shows them.
class WebPages {
public:
    // `latestVersion`: the version the upgrader says it brings.
    WebPages(market::MarketData& market, std::string latestVersion);

    HttpAnswer Answer(const HttpRequest& request, int64_t utcSeconds);

    // The upgrader's text.
    std::string UpgraderScript() const;

private:
    HttpAnswer QuotePage(const std::string& symbol, int64_t utcSeconds);
    HttpAnswer ProfilePage(const std::string& symbol);

    market::MarketData& m_market;
    std::string m_latestVersion;
};

// "&", "<", ">" and '"' as entities.
std::string HtmlEscape(std::string_view text);

}  // namespace ownserver
