#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/server/connection/proxy_settings.h"

// The SOCKS handshake that turns a connection to the proxy into one to the
// own server. The proxy type 4 speaks SOCKS4, any other type SOCKS5.

// The handshake's outcome; every value but kReady closes the connection.
enum class ProxyResult : int32_t {
    kReady = 0,
    kNoConnection = 1,   // the proxy could not be reached or broke off
    kRequestFailed = 2,  // the proxy refused to connect to the server
    kAuthenticationRequired = 3,
    kUnknownAuthorization = 4,
    kAuthorizationFailed = 5,
    kRefusedLogon = 6,  // the proxy wants a password the user did not set up
};

// "No connection is available." ... "Refused logon.", the text the user sees
// for a result in a "Proxy Error" box; empty for kReady.
const char* ProxyErrorText(ProxyResult result);

// The connection to the proxy, as the handshake uses it.
class ProxyChannel {
public:
    virtual ~ProxyChannel() = default;
    // Writes every byte; false when the connection failed or timed out.
    virtual bool Send(const uint8_t* data, size_t size) = 0;
    // Some bytes (at most `size`) as they arrive; 0 when the proxy closed,
    // the connection failed or nothing came in time.
    virtual size_t Receive(uint8_t* buffer, size_t size) = 0;
};

// The server to reach: an IPv4 address with its bytes in network order (as
// ParseDottedIPv4 gives it) and a port.
struct ProxyTarget {
    uint32_t address = 0;
    uint16_t port = 0;
};

// Runs the handshake of the proxy's type towards the target over a
// connected channel. SOCKS4 sends an empty user id; SOCKS5 offers the
// user-name/password method only with `authenticate` set, and a user or
// password longer than its 255-byte field is refused (kAuthorizationFailed)
// before anything is sent. Replies are read in exact counts however the proxy
// splits them; a SOCKS5 connect reply is as long as its address type says.
// The SOCKS4 path explains its failures in `notes` (texts for the user).
ProxyResult RunProxyHandshake(ProxyChannel& channel, const ProxySettings& proxy,
                              const ProxyTarget& target, std::vector<std::string>& notes);
