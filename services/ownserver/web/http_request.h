#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ownserver {

// The longest request head (request line and header lines) the web side
// reads; a client that sends more without ending its head is answered 431
// and closed.
constexpr size_t kMostHttpHeadBytes = 8192;

// One request as the web side serves it: the method, the path (percent
// decoded) and the query (as sent, without its '?').
struct HttpRequest {
    std::string method;
    std::string path;
    std::string query;
};

// Where the head ends in what a client sent: the index just past its blank
// line (CR LF CR LF, or LF LF as lenient clients send), nullopt while it is
// not complete.
std::optional<size_t> FindHttpHeadEnd(std::string_view received);

// The request line of a head: "METHOD target HTTP/1.x". Nullopt for a head
// that is no HTTP request, a target that is not an absolute path, or a
// path holding a NUL, a control character or a ".." segment once decoded.
std::optional<HttpRequest> ParseHttpHead(std::string_view head);

// "%41" becomes 'A' and, in queries, '+' a blank; a '%' without two hex
// digits stays as it is.
std::string PercentDecode(std::string_view text, bool plusIsBlank);

// The decoded value of the first "key=value" of a query; nullopt when the
// key is not there.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key);

}  // namespace ownserver
