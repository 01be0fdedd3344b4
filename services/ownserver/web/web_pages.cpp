/*
 * Builds the answers to web requests from fixed texts and the market, and lays out an answer as
 * response bytes. Answer refuses other methods first, then tries the fixed paths, the product
 * table and the help patterns, and ends in a 404. The quote and profile pages look their symbol up
 * afresh for each request. Page escapes its title but takes its body as finished HTML, as Row does
 * with both its cells, so whoever calls them escapes names and request text first.
 */
#include "services/ownserver/web/web_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "industries/industry_tables.h"
#include "services/market/calendar.h"
#include "services/ownserver/protocol/text_replies.h"
#include "services/ownserver/server/data_answers.h"

namespace ownserver {
namespace {

// Recent bars a quote page lists, newest first.
constexpr size_t kQuoteBars = 10;
constexpr const char* kRisingColour = "#007a1f";
constexpr const char* kFallingColour = "#c00000";

// Answer compares these paths with a lowered request path, so an entry holding a capital would not
// be found. The home page links to the same entries.
struct ProductPage {
    const char* path;  // lower case
    const char* title;
    const char* text;
};

constexpr ProductPage kProductPages[] = {
    {"/help/provideos/qsvideos.asp", "Quick Start Videos",
     "Short films that take you from your first logon to a workspace of your own: the control "
     "panel, charts and templates, quote sheets and the library."},
    {"/help/provideos/indicatorvideos.asp", "Indicator Videos",
     "How each of the built-in studies is read, with the settings traders change most."},
    {"/help/provideos/strategyvideos.asp", "Strategy Videos",
     "Trading set-ups built from the templates: trend, momentum, sentiment and seasonality."},
    {"/help/new/newfeatures.asp", "What's New",
     "The browser window follows the current symbol and keeps its pages in the workspace; "
     "upgrades download from within the program."},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The format must take exactly one double. Text beyond 63 characters is cut off, not overrun.
std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Appended digit by digit rather than with insert(): g++ 12 reports a false
// -Wrestrict inside string::insert once this file is inlined into a unity batch.
std::string Volume(int64_t volume) {
    const std::string digits = std::to_string(volume);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (six left) and i = 4 (three left), giving 1,234,567. The i > 0 keeps 123456 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The title is plain text and is escaped in both places it appears; the body goes in unchanged and
// must be HTML already.
std::string Page(std::string_view title, std::string_view body) {
    std::string page = "<html><head><title>";
    page += HtmlEscape(title);
    page +=
        "</title></head><body style=\"font-family: Arial, sans-serif\">"
        "<p style=\"color:#1f3f7f; font-size:small\"><b>QPM</b> &nbsp; "
        "<a href=\"/\">Home</a></p><h2>";
    page += HtmlEscape(title);
    page += "</h2>";
    page += body;
    page += "</body></html>";
    return page;
}

// Escapes the text itself, so callers pass symbols and paths raw; escaping them beforehand would
// show entities on the page.
HttpAnswer Missing(std::string_view text) {
    return {404, "text/html; charset=ISO-8859-1",
            Page("Not Found", "<p>" + HtmlEscape(text) + "</p>")};
}

std::string Row(std::string_view label, std::string_view value) {
    return "<tr><td>" + std::string(label) + "</td><td align=\"right\"><b>" + std::string(value) +
           "</b></td></tr>";
}

// The rest of a path after a lower-case prefix, or nullopt.
std::optional<std::string> After(const std::string& path, std::string_view prefix) {
    // Only the comparison is lowered; the rest is cut from the original path, so it keeps its
    // case. Lower keeps the length, so the prefix's size fits both.
    if (!Lower(path).starts_with(prefix)) return std::nullopt;
    return path.substr(prefix.size());
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Single quotes pass unchanged, so attributes that hold escaped text have to be written in
        // double quotes. Escaping is not idempotent: a second pass would turn "&lt;" into
        // "&amp;lt;".
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string HttpResponseBytes(const HttpAnswer& answer) {
    const char* reason = "OK";
    switch (answer.status) {
        case 400:
            reason = "Bad Request";
            break;
        case 404:
            reason = "Not Found";
            break;
        case 405:
            reason = "Method Not Allowed";
            break;
        case 408:
            reason = "Request Timeout";
            break;
        case 431:
            reason = "Request Header Fields Too Large";
            break;
        // A status without a case above goes out with the reason "OK", so a new error status needs
        // its own case.
        default:
            break;
    }
    std::string bytes = "HTTP/1.0 " + std::to_string(answer.status) + " " + reason + "\r\n";
    bytes += "Server: ownserver\r\n";
    bytes += "Content-Type: " + answer.contentType + "\r\n";
    bytes += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    // HTTP requires a 405 to name the methods that are allowed.
    if (answer.status == 405) bytes += "Allow: GET\r\n";
    bytes += "Connection: close\r\n\r\n";
    bytes += answer.body;
    return bytes;
}

// The market is held by reference and has to outlive the pages; the version is held as a string of
// their own.
WebPages::WebPages(market::MarketData& market, std::string latestVersion)
    : m_market(market), m_latestVersion(std::move(latestVersion)) {}

HttpAnswer WebPages::Answer(const HttpRequest& request, int64_t utcSeconds) {
    if (request.method != "GET")
        return {405, "text/html; charset=ISO-8859-1",
                Page("Method Not Allowed", "<p>Only GET is served here.</p>")};
    // The lowered copy serves matching; request.path keeps its case for the template's name and
    // the 404 text.
    const std::string path = Lower(request.path);
    // A missing "s" and an empty one both become an empty symbol, which the two pages answer with
    // a 404.
    const std::string symbol = Upper(QueryValue(request.query, "s").value_or(""));
    if (path == "/quote" || path == "/q") return QuotePage(symbol, utcSeconds);
    if (path == "/profile") return ProfilePage(symbol);
    if (path == "/upgrade/fetchwell") return {200, "application/octet-stream", UpgraderScript()};
    if (path == "/") {
        std::string body = "<ul><li><a href=\"/quote?s=PLMT\">Quote: PLMT</a></li>";
        for (const ProductPage& page : kProductPages) {
            body += "<li><a href=\"" + std::string(page.path) + "\">" + HtmlEscape(page.title) +
                    "</a></li>";
        }
        return {200, "text/html; charset=ISO-8859-1", Page("QPM", body + "</ul>")};
    }
    for (const ProductPage& page : kProductPages) {
        if (path == page.path) {
            return {200, "text/html; charset=ISO-8859-1",
                    Page(page.title, "<p>" + HtmlEscape(page.text) + "</p>")};
        }
    }
    // Works on request.path, so "/Help/ProTemplates/My%20Chart", decoded by then, is titled
    // "Template: My Chart". An empty name falls through to the 404.
    if (const auto name = After(request.path, "/help/protemplates/"); name && !name->empty()) {
        return {200, "text/html; charset=ISO-8859-1",
                Page("Template: " + *name,
                     "<p>What the template's charts show, how its studies are read, and the "
                     "intervals it suits.</p>")};
    }
    // Whatever stands between the two parts is accepted, and they may share a slash, so
    // "/help/inst/help.htm" matches too.
    if (path.starts_with("/help/") && path.ends_with("/inst/help.htm")) {
        return {200, "text/html; charset=ISO-8859-1",
                Page("Plotmere Help",
                     "<p>The control panel holds the symbol, the interval and the library; charts, "
                     "quote sheets, level 2, seasonality and browser windows open from its "
                     "toolbar and menus, and a workspace keeps them all.</p>")};
    }
    return Missing("There is no page at \"" + request.path + "\".");
}

HttpAnswer WebPages::QuotePage(const std::string& symbol, int64_t utcSeconds) {
    // An empty symbol is not looked up at all. An unresolved symbol and a quote that is not known
    // end in the same 404.
    const auto security = symbol.empty() ? std::nullopt : SymbolSecurity(m_market, symbol);
    if (!security) return Missing("No quote for \"" + symbol + "\".");
    const market::QuoteSnapshot quote = m_market.Quote(*security, utcSeconds);
    if (!quote.known) return Missing("No quote for \"" + symbol + "\".");
    const auto profile = m_market.Profile(*security);
    // The profile's name is preferred; the quote's own serves a security without a profile.
    const std::string name = profile ? profile->name : quote.name;

    const double change = quote.last - quote.previousClose;
    const bool hasChange = quote.previousClose != 0;
    // No change at all counts as rising.
    const char* colour = change < 0 ? kFallingColour : kRisingColour;
    std::string body = "<p style=\"font-size:x-large\"><b>" + HtmlEscape(name) + " (" +
                       HtmlEscape(symbol) + ")</b></p>";
    body += "<p style=\"font-size:xx-large\"><b>" + Number("%.2f", quote.last) + "</b> &nbsp; ";
    // A previous close of 0 leaves the change out, which also avoids dividing by zero. With last
    // 102 and previous close 100 this shows "+2.00 (+2.00%)"; the '+' flag prints the sign of
    // gains as well.
    if (hasChange) {
        body += std::string("<span style=\"color:") + colour + "\"><b>" + Number("%+.2f", change) +
                " (" + Number("%+.2f%%", 100.0 * change / quote.previousClose) + ")</b></span>";
    }
    // A page is a snapshot, while the program's quotes tick on: it says when.
    const market::LocalMoment now = market::ToLocalMoment(utcSeconds);
    char time[40];
    // For example, 3725 seconds of the day print as 01:02:05.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.secondsOfDay / 3600,
                  now.secondsOfDay / 60 % 60, now.secondsOfDay % 60);
    body += "</p><p style=\"font-size:small; color:#606060\">As of " + DateText(now.date) + " " +
            time + "</p><table cellspacing=\"0\" cellpadding=\"3\">";
    body += Row("Previous Close", Number("%.2f", quote.previousClose));
    body += Row("Open", Number("%.2f", quote.open));
    body += Row("Day's Range", Number("%.2f", quote.low) + " - " + Number("%.2f", quote.high));
    body += Row("Bid / Ask", Number("%.2f", quote.bid) + " / " + Number("%.2f", quote.ask));
    body += Row("Volume", Volume(quote.volume));
    body += "</table>";

    std::vector<market::DailyBar> bars = m_market.DailyBars(*security, 0, 99991231, utcSeconds);
    // Relies on the bars coming oldest first: of 25, the first 15 are erased, and the reversal
    // then puts the newest on top. Reversing before trimming would keep the oldest ten instead.
    if (bars.size() > kQuoteBars) bars.erase(bars.begin(), bars.end() - kQuoteBars);
    std::reverse(bars.begin(), bars.end());
    if (!bars.empty()) {
        body +=
            "<h3>Recent Days</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
            "<tr><th>Date</th><th>Open</th><th>High</th><th>Low</th><th>Close</th>"
            "<th>Volume</th></tr>";
        for (const market::DailyBar& bar : bars) {
            body += "<tr><td>" + DateText(bar.date) + "</td>";
            // The order here has to match the table's header cells.
            for (const double value : {bar.open, bar.high, bar.low, bar.close})
                body += "<td align=\"right\">" + Number("%.2f", value) + "</td>";
            body += "<td align=\"right\">" + Volume(bar.volume) + "</td></tr>";
        }
        body += "</table>";
    }
    body += "<p><a href=\"/profile?s=" + HtmlEscape(symbol) + "\">Profile</a></p>";
    // The symbol goes in raw because Page escapes its title.
    return {200, "text/html; charset=ISO-8859-1", Page(symbol + " Quote", body)};
}

HttpAnswer WebPages::ProfilePage(const std::string& symbol) {
    const auto security = symbol.empty() ? std::nullopt : SymbolSecurity(m_market, symbol);
    // An empty symbol, an unknown one and a security without a profile all end up as no profile,
    // so one check covers them.
    const auto profile = security ? m_market.Profile(*security) : std::nullopt;
    if (!profile) return Missing("No profile for \"" + symbol + "\".");
    std::string body = "<p style=\"font-size:x-large\"><b>" + HtmlEscape(profile->name) + " (" +
                       HtmlEscape(symbol) + ")</b></p><table cellpadding=\"3\">";
    body += Row("Kind", SecurityKindText(profile->kind));
    // The sector is reached through the group, so without a group neither row appears; a group
    // whose sector is not found still gets its own row.
    if (const industries::IndustryGroup* group = industries::FindIndustryGroup(profile->groupId)) {
        body += Row("Industry Group", HtmlEscape(group->name));
        if (const industries::Sector* sector = industries::FindSector(group->sectorId))
            body += Row("Sector", HtmlEscape(sector->name));
    }
    body += "</table><p><a href=\"/quote?s=" + HtmlEscape(symbol) + "\">Quote</a></p>";
    return {200, "text/html; charset=ISO-8859-1", Page(symbol + " Profile", body)};
}

// Stands in for the maker's installer: it leaves a note beside itself, where
// the program downloaded it, so a user (or a test) sees that it ran.
std::string WebPages::UpgraderScript() const {
    // The script changes to its own directory first, so Upgrade.txt lands beside it wherever it
    // was started from; if that fails it exits with 1 before writing. The version is fixed when
    // the text is built, while the shell's printf fills %s with the date of the run. Each run
    // overwrites the last note.
    return "#!/bin/sh\n"
           "# Fetchwell: the upgrader of PlotmereRT.\n"
           "cd \"$(dirname \"$0\")\" || exit 1\n"
           "printf 'Upgrade to PlotmereRT " +
           m_latestVersion + " requested on %s\\n' \"$(date)\" > Upgrade.txt\n";
}

}  // namespace ownserver
