/*
 * Talks a SOCKS proxy into connecting to the target, over a channel the caller has already
 * connected. RunProxyHandshake picks the version; each step sends one request built by
 * socks_messages and reads its reply in full before the next goes out. SOCKS5 runs greeting,
 * password if the proxy picks it, then connect, and the first step that fails decides the result.
 * No read asks for more than the current reply still lacks, so bytes the server sends afterwards
 * stay in the channel.
 */
#include "plotmere/server/proxy/proxy_handshake.h"

#include <array>
#include <cstdio>

#include "plotmere/server/proxy/socks_messages.h"

namespace {

// Indexed by the ProxyResult value minus 1, so the order must follow the enum.
constexpr const char* kErrorTexts[] = {
    "No connection is available.", "Request Failed.",       "Authentication is required.",
    "Authorization type unknown.", "Authorization failed.", "Refused logon.",
};

bool Send(ProxyChannel& channel, const socks::Bytes& bytes) {
    return channel.Send(bytes.data(), bytes.size());
}

// Reads until `size` bytes are in or the proxy stops sending; how many came.
size_t ReceiveExactly(ProxyChannel& channel, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        // Receive may return fewer bytes than asked for, so each round asks for the remainder
        // only.
        const size_t got = channel.Receive(buffer + done, size - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

template <class... Args>
std::string Format(const char* format, Args... args) {
    char text[128];
    // snprintf cuts a text longer than 127 characters and still ends it with a zero.
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

ProxyResult RunSocks4(ProxyChannel& channel, const ProxyTarget& target,
                      std::vector<std::string>& notes) {
    if (!Send(channel, socks::Socks4Connect(target.address, target.port))) {
        notes.push_back("SOCKS4: Could not send command string");
        return ProxyResult::kNoConnection;
    }
    std::array<uint8_t, socks::kSocks4ReplySize> reply{};
    const size_t got = ReceiveExactly(channel, reply.data(), reply.size());
    if (got != reply.size()) {
        notes.push_back(Format("SOCKS4: Received %d instead of 8 bytes", static_cast<int>(got)));
        return ProxyResult::kNoConnection;
    }
    // The second byte alone decides: 90 is a grant, and any other code goes into the note and
    // fails the request.
    if (reply[1] == socks::kSocks4Granted) return ProxyResult::kReady;
    notes.push_back(Format("SOCKS4: Byte[1] = %d instead of 90", static_cast<int>(reply[1])));
    return ProxyResult::kRequestFailed;
}

ProxyResult SendPassword(ProxyChannel& channel, const socks::Bytes& request) {
    std::array<uint8_t, socks::kPasswordReplySize> reply{};
    // A failed send, a short reply and a nonzero status all end as kAuthorizationFailed, so the
    // caller can't tell a lost connection from a wrong password here.
    if (!Send(channel, request) || ReceiveExactly(channel, reply.data(), reply.size()) !=
                                       reply.size() ||
        reply[1] != 0) {
        return ProxyResult::kAuthorizationFailed;
    }
    return ProxyResult::kReady;
}

// The connect reply: its head, then the bound address and port, which are
// not needed but must be read off the stream before the server's bytes.
ProxyResult ReadConnectReply(ProxyChannel& channel) {
    std::array<uint8_t, socks::kConnectReplyHeadSize> head{};
    if (ReceiveExactly(channel, head.data(), head.size()) != head.size())
        return ProxyResult::kNoConnection;
    // A refusal returns with the rest of the reply unread, since the connection is closed on any
    // result but kReady.
    if (head[1] != socks::kReplySucceeded) return ProxyResult::kRequestFailed;
    std::optional<size_t> tail = socks::Socks5AddressTailSize(head[3]);
    // A domain's tail has no fixed size: a length byte of 11 means 11 bytes of name and 2 of port,
    // 13 in all.
    if (!tail && head[3] == socks::kAddressDomain) {
        uint8_t length = 0;
        if (ReceiveExactly(channel, &length, 1) != 1) return ProxyResult::kNoConnection;
        tail = size_t{length} + 2;
    }
    if (!tail) return ProxyResult::kNoConnection;
    // Sized for the longest tail, a 255-byte domain and its port; a length byte can't ask for
    // more.
    std::array<uint8_t, socks::kFieldMax + 2> rest{};
    if (ReceiveExactly(channel, rest.data(), *tail) != *tail) return ProxyResult::kNoConnection;
    return ProxyResult::kReady;
}

ProxyResult RunSocks5(ProxyChannel& channel, const ProxySettings& proxy,
                      const ProxyTarget& target) {
    const bool authenticate = proxy.authenticate != 0;
    std::optional<socks::Bytes> password;
    if (authenticate) {
        // Built before the greeting so that an over-long user or password ends the handshake with
        // nothing sent. From here on it holds a value whenever authenticate is set, which the
        // dereference further down relies on.
        password = socks::Socks5Password(proxy.user, proxy.password);
        if (!password) return ProxyResult::kAuthorizationFailed;
    }
    std::array<uint8_t, socks::kMethodReplySize> method{};
    if (!Send(channel, socks::Socks5Greeting(authenticate)) ||
        ReceiveExactly(channel, method.data(), method.size()) != method.size()) {
        return ProxyResult::kNoConnection;
    }
    // The second byte is the method the proxy picked. Even with a password on offer it may pick
    // none, and then the connect follows at once.
    switch (method[1]) {
        case socks::kMethodNone:
            break;
        case socks::kMethodRefused:
            return ProxyResult::kAuthenticationRequired;
        case socks::kMethodPassword:
            // A proxy that picks a method it was not offered.
            if (!authenticate) return ProxyResult::kRefusedLogon;
            if (const ProxyResult result = SendPassword(channel, *password);
                result != ProxyResult::kReady)
                return result;
            break;
        default:
            return ProxyResult::kUnknownAuthorization;
    }
    if (!Send(channel, socks::Socks5Connect(target.address, target.port)))
        return ProxyResult::kNoConnection;
    return ReadConnectReply(channel);
}

}  // namespace

const char* ProxyErrorText(ProxyResult result) {
    const auto index = static_cast<size_t>(result);
    // kReady and values past the table give the empty text; a negative value turns into a huge
    // size_t and is caught by the same test. kRefusedLogon, 6, reads entry 5.
    if (index == 0 || index > std::size(kErrorTexts)) return "";
    return kErrorTexts[index - 1];
}

ProxyResult RunProxyHandshake(ProxyChannel& channel, const ProxySettings& proxy,
                              const ProxyTarget& target, std::vector<std::string>& notes) {
    if (proxy.type == ProxySettings::kSocks4) return RunSocks4(channel, target, notes);
    return RunSocks5(channel, proxy, target);
}
