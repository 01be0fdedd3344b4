/*
 * Turns the bytes a client sends into a request. FindHttpHeadEnd tells when the head is whole;
 * ParseHttpHead then reads its first line and leaves the header lines unchecked. The path is
 * percent decoded at once, but the query stays as sent until QueryValue has split it, so an
 * encoded '&' inside a value does not cut that value short. No state is kept between calls.
 */
#include "services/ownserver/web/http_request.h"

namespace ownserver {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    size_t start = 0;
    // The min matters: a last segment has no '/' after it, and npos + 1 would wrap to 0 and start
    // the walk again without end.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<size_t> FindHttpHeadEnd(std::string_view received) {
    const size_t crlf = received.find("\r\n\r\n");
    const size_t lf = received.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) return std::nullopt;
    // The earlier blank line wins: in "A\n\nB\r\n\r\n" the LF pair at 1 gives 3, whatever follows
    // it.
    if (lf == std::string_view::npos || (crlf != std::string_view::npos && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

std::optional<HttpRequest> ParseHttpHead(std::string_view head) {
    const std::string_view line = head.substr(0, head.find('\n'));
    const size_t first = line.find(' ');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || second == first + 1) return std::nullopt;
    std::string_view version = line.substr(second + 1);
    if (version.ends_with('\r')) version.remove_suffix(1);
    if (version != "HTTP/1.0" && version != "HTTP/1.1") return std::nullopt;

    HttpRequest request;
    request.method = std::string(line.substr(0, first));
    for (const char c : request.method) {
        if (c < 'A' || c > 'Z') return std::nullopt;
    }
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const size_t mark = target.find('?');
    request.path = PercentDecode(target.substr(0, mark), false);
    if (mark != std::string_view::npos) request.query = std::string(target.substr(mark + 1));
    // Checked after decoding, so "/%2e%2e/x" is refused as the "/../x" it stands for.
    if (!IsSafePath(request.path)) return std::nullopt;
    return request;
}

std::string PercentDecode(std::string_view text, bool plusIsBlank) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsBlank) {
            decoded += ' ';
            continue;
        }
        // Decoded output is not scanned again: "%2541" becomes "%41", not "A".
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
            continue;
        }
        decoded += c;
    }
    return decoded;
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t equals = pair.find('=');
        // Without an '=' the whole pair is the key, so "s" alone yields an empty string rather
        // than nullopt. Keys are compared as sent, undecoded.
        if (pair.substr(0, equals) == key) {
            return equals == std::string_view::npos ? std::string()
                                                    : PercentDecode(pair.substr(equals + 1), true);
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

}  // namespace ownserver
