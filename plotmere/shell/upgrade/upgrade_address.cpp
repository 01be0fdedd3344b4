#include "plotmere/shell/upgrade/upgrade_address.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The parameter is an unsigned char because std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The host of an authority ("user@host:port"), brackets kept for IPv6.
std::string_view HostOf(std::string_view authority) {
    // The last '@' counts, so "localhost@other:80" has the host "other".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) {
        // An unclosed bracket gives an empty host, which the caller refuses.
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view()
                                               : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool IsLoopback(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

bool IsAcceptedUpgradeAddress(std::string_view address) {
    // The views below point into this string, so it must stay unchanged until the return.
    const std::string lower = Lower(address);
    const size_t schemeEnd = lower.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string_view scheme = std::string_view(lower).substr(0, schemeEnd);
    const std::string_view rest = std::string_view(lower).substr(schemeEnd + 3);
    const std::string_view host = HostOf(rest.substr(0, rest.find_first_of("/?#")));
    if (host.empty()) return false;
    for (const char c : address) {
        // Spaces and control characters are refused anywhere in the address.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    if (scheme == "https") return true;
    return scheme == "http" && IsLoopback(host);
}
