/*
 * Checks the SOCKS4 and SOCKS5 handshakes byte by byte against a proxy held in memory. The message
 * builders are tested first; then RunProxyHandshake runs over a ScriptedChannel that records what
 * is sent and plays back prepared replies. Tests compare the result, the notes and the bytes sent,
 * and also how much of the reply is left unread, since later bytes belong to the server behind the
 * proxy. A final test feeds random replies to the SOCKS4 and SOCKS5 settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

#include "platform/base/net/ipv4_text.h"
#include "plotmere/server/proxy/proxy_handshake.h"
#include "plotmere/server/proxy/socks_messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A proxy in memory: takes what the handshake sends and hands out its
// scripted replies `chunk` bytes at a time, then reports the end.
class ScriptedChannel final : public ProxyChannel {
public:
    // A chunk of 1 splits replies into single bytes, so the handshake has to gather them over
    // several reads. A sendLimit of 0 makes the first non-empty send fail.
    explicit ScriptedChannel(Bytes replies, size_t chunk = 64, size_t sendLimit = SIZE_MAX)
        : m_replies(replies.begin(), replies.end()), m_chunk(chunk), m_sendLimit(sendLimit) {}

    bool Send(const uint8_t* data, size_t size) override {
        // A send is all or nothing: one that would pass the limit leaves `sent` as it was.
        if (sent.size() + size > m_sendLimit) return false;
        sent.insert(sent.end(), data, data + size);
        return true;
    }
    size_t Receive(uint8_t* buffer, size_t size) override {
        // Once the replies are used up this gives 0, which the handshake sees as the end of the
        // connection.
        const size_t n = std::min({size, m_chunk, m_replies.size()});
        std::copy_n(m_replies.begin(), n, buffer);
        m_replies.erase(m_replies.begin(), m_replies.begin() + static_cast<ptrdiff_t>(n));
        return n;
    }
    size_t Unread() const { return m_replies.size(); }

    Bytes sent;

private:
    std::deque<uint8_t> m_replies;
    size_t m_chunk;
    size_t m_sendLimit;
};

ProxyTarget Target() {
    uint32_t address = 0;
    EXPECT_TRUE(platform::ParseDottedIPv4("10.1.2.3", &address));
    // Port 3990 is 0x0F96, the byte pair 0x0F, 0x96 in the expected requests.
    return {address, 3990};
}

ProxySettings Socks5(bool authenticate = false, std::string user = "", std::string password = "") {
    return {1, 5, "proxy", 1080, authenticate ? 1 : 0, std::move(user), std::move(password)};
}

ProxySettings Socks4() {
    // The credentials are filled in on purpose: the SOCKS4 request must still carry an empty user
    // id.
    return {1, 4, "proxy", 1080, 0, "ignored", "ignored"};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kConnectRequest = {5, 1, 0, 1, 10, 1, 2, 3, 0x0F, 0x96};
const Bytes kConnectReplyIPv4 = {5, 0, 0, 1, 127, 0, 0, 1, 0x04, 0x38};

TEST(SocksMessages, RequestsAreLaidOutInNetworkOrder) {
    const ProxyTarget target = Target();
    EXPECT_EQ(socks::Socks4Connect(target.address, target.port),
              (Bytes{4, 1, 0x0F, 0x96, 10, 1, 2, 3, 0}));
    EXPECT_EQ(socks::Socks5Greeting(false), (Bytes{5, 1, 0}));
    // The second byte counts the methods on offer. With authentication that is two, password (2)
    // ahead of none (0).
    EXPECT_EQ(socks::Socks5Greeting(true), (Bytes{5, 2, 2, 0}));
    EXPECT_EQ(socks::Socks5Connect(target.address, target.port), kConnectRequest);
    EXPECT_EQ(socks::Socks5Password("ab", "xyz"), (Bytes{1, 2, 'a', 'b', 3, 'x', 'y', 'z'}));
    // Empty credentials still make a message: the leading 1 and two zero lengths, 3 bytes.
    EXPECT_EQ(socks::Socks5Password("", "")->size(), 3u);
    // Each length travels in one byte, so 255 is the longest that fits. For 256 no message is
    // built.
    EXPECT_TRUE(socks::Socks5Password(std::string(255, 'u'), std::string(255, 'p')));
    EXPECT_FALSE(socks::Socks5Password(std::string(256, 'u'), "p"));
    EXPECT_FALSE(socks::Socks5Password("u", std::string(256, 'p')));
}

TEST(ProxyHandshake, ErrorTextsByResult) {
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kReady), "");
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kNoConnection), "No connection is available.");
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kRequestFailed), "Request Failed.");
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kAuthenticationRequired),
                 "Authentication is required.");
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kUnknownAuthorization),
                 "Authorization type unknown.");
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kAuthorizationFailed), "Authorization failed.");
    EXPECT_STREQ(ProxyErrorText(ProxyResult::kRefusedLogon), "Refused logon.");
}

TEST(ProxyHandshake, Socks4SendsAnEmptyUserIdAndTakesTheGrant) {
    struct Case {
        const char* name;
        Bytes reply;
        size_t sendLimit;
        ProxyResult result;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"granted", {0, 90, 0, 0, 0, 0, 0, 0}, SIZE_MAX, ProxyResult::kReady, {}},
        {"refused", {0, 91, 0, 0, 0, 0, 0, 0}, SIZE_MAX, ProxyResult::kRequestFailed,
         {"SOCKS4: Byte[1] = 91 instead of 90"}},
        {"short", {0, 90, 0}, SIZE_MAX, ProxyResult::kNoConnection,
         {"SOCKS4: Received 3 instead of 8 bytes"}},
        {"unsent", {}, 0, ProxyResult::kNoConnection, {"SOCKS4: Could not send command string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole and byte-by-byte delivery must give the same outcome, down to the byte count named
        // in the note for the short reply.
        for (const size_t chunk : {size_t{1}, size_t{64}}) {
            ScriptedChannel channel(c.reply, chunk, c.sendLimit);
            std::vector<std::string> notes;
            EXPECT_EQ(RunProxyHandshake(channel, Socks4(), Target(), notes), c.result);
            EXPECT_EQ(notes, c.notes);
            // With a limit of 0 nothing is recorded, so there is no request to compare.
            if (c.sendLimit != 0) {
                EXPECT_EQ(channel.sent, (Bytes{4, 1, 0x0F, 0x96, 10, 1, 2, 3, 0}));
            }
        }
    }
}

TEST(ProxyHandshake, Socks5MethodsAndReplies) {
    const Bytes greeting = {5, 1, 0};
    const Bytes greetingWithPassword = {5, 2, 2, 0};
    const Bytes password = {1, 2, 'p', 'u', 2, 'p', 'p'};
    struct Case {
        const char* name;
        ProxySettings proxy;
        Bytes replies;
        ProxyResult result;
        Bytes sent;
    };
    // The replies are the proxy's answers joined in order. In {5, 2, 1, 1} the first pair picks
    // the password method and the second refuses the password. A missing password status counts as
    // failed authorization, whereas a cut method or connect reply counts as no connection.
    const Case cases[] = {
        {"no authentication", Socks5(), Concat({{5, 0}, kConnectReplyIPv4}), ProxyResult::kReady,
         Concat({greeting, kConnectRequest})},
        {"password accepted", Socks5(true, "pu", "pp"), Concat({{5, 2}, {1, 0}, kConnectReplyIPv4}),
         ProxyResult::kReady, Concat({greetingWithPassword, password, kConnectRequest})},
        {"password refused", Socks5(true, "pu", "pp"), {5, 2, 1, 1},
         ProxyResult::kAuthorizationFailed, Concat({greetingWithPassword, password})},
        {"password reply cut", Socks5(true, "pu", "pp"), {5, 2, 1},
         ProxyResult::kAuthorizationFailed, Concat({greetingWithPassword, password})},
        {"no acceptable method", Socks5(), {5, 255}, ProxyResult::kAuthenticationRequired,
         greeting},
        {"password wanted but not set up", Socks5(), {5, 2}, ProxyResult::kRefusedLogon, greeting},
        {"unknown method", Socks5(true, "u", "p"), {5, 1}, ProxyResult::kUnknownAuthorization,
         greetingWithPassword},
        {"method reply cut", Socks5(), {5}, ProxyResult::kNoConnection, greeting},
        {"destination refused", Socks5(), {5, 0, 5, 2, 0, 1, 0, 0, 0, 0, 0, 0},
         ProxyResult::kRequestFailed, Concat({greeting, kConnectRequest})},
        {"connect reply cut", Socks5(), {5, 0, 5, 0, 0, 1, 127, 0}, ProxyResult::kNoConnection,
         Concat({greeting, kConnectRequest})},
        {"unknown address type", Socks5(), {5, 0, 5, 0, 0, 9, 0, 0, 0, 0, 0, 0},
         ProxyResult::kNoConnection, Concat({greeting, kConnectRequest})},
        {"domain reply", Socks5(), Concat({{5, 0}, {5, 0, 0, 3, 5, 'p', 'r', 'o', 'x', 'y', 0, 80}}),
         ProxyResult::kReady, Concat({greeting, kConnectRequest})},
        {"IPv6 reply", Socks5(),
         Concat({{5, 0}, {5, 0, 0, 4}, Bytes(16, 0xAB), {0, 80}}), ProxyResult::kReady,
         Concat({greeting, kConnectRequest})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const size_t chunk : {size_t{1}, size_t{3}, size_t{64}}) {
            ScriptedChannel channel(c.replies, chunk);
            std::vector<std::string> notes;
            EXPECT_EQ(RunProxyHandshake(channel, c.proxy, Target(), notes), c.result);
            // This also shows where a failed handshake stops: after a refused password, for
            // example, no connect request may follow.
            EXPECT_EQ(channel.sent, c.sent);
            EXPECT_TRUE(notes.empty());
            // A successful reply is read to its last byte, and no further:
            // what follows is the server's.
            if (c.result == ProxyResult::kReady) {
                EXPECT_EQ(channel.Unread(), 0u);
            }
        }
    }
}

TEST(ProxyHandshake, ServerBytesAfterTheConnectReplyStayUnread) {
    // The default chunk of 64 could deliver all 15 bytes in one read. The handshake may ask only
    // for the 2 and 10 bytes that are its own, or it would swallow the server's first three.
    ScriptedChannel channel(Concat({{5, 0}, kConnectReplyIPv4, {'L', 'R', 'E'}}));
    std::vector<std::string> notes;
    EXPECT_EQ(RunProxyHandshake(channel, Socks5(), Target(), notes), ProxyResult::kReady);
    EXPECT_EQ(channel.Unread(), 3u);
}

TEST(ProxyHandshake, CredentialsLongerThanTheirFieldsAreRefusedBeforeAnythingIsSent) {
    for (const auto& [user, password] :
         {std::pair{std::string(256, 'u'), std::string("p")},
          std::pair{std::string("u"), std::string(300, 'p')}}) {
        // This script would accept the password, so the failure can come only from the length
        // check made before the greeting.
        ScriptedChannel channel({5, 2, 1, 0});
        std::vector<std::string> notes;
        EXPECT_EQ(RunProxyHandshake(channel, Socks5(true, user, password), Target(), notes),
                  ProxyResult::kAuthorizationFailed);
        EXPECT_TRUE(channel.sent.empty());
    }
    // Without authentication they are never sent, so their length is no matter.
    ScriptedChannel channel(Concat({{5, 0}, kConnectReplyIPv4}));
    std::vector<std::string> notes;
    EXPECT_EQ(RunProxyHandshake(channel, Socks5(false, std::string(400, 'u'), ""), Target(), notes),
              ProxyResult::kReady);
}

TEST(ProxyHandshake, RandomRepliesEndInAResultWithoutHarm) {
    // The fixed seed makes each run repeat the same replies, so a failure can be reproduced.
    std::mt19937 random(62);
    const ProxySettings settings[] = {Socks4(), Socks5(), Socks5(true, "user", "secret")};
    for (int round = 0; round < 20000; ++round) {
        Bytes replies(random() % 40);
        for (uint8_t& byte : replies) {
            // Mostly the bytes a proxy says, so runs get past the first reply.
            const uint32_t pick = random() % 8;
            // Half of the picks give 0, 1, 2 or 5, the last in place of 3; the other half give a
            // fully random byte.
            byte = pick < 4 ? static_cast<uint8_t>(pick == 3 ? 5 : pick) : static_cast<uint8_t>(random());
        }
        ScriptedChannel channel(replies, 1 + random() % 5);
        std::vector<std::string> notes;
        const ProxyResult result =
            RunProxyHandshake(channel, settings[round % 3], Target(), notes);
        EXPECT_LE(static_cast<int32_t>(result), 6);
        // The longest honest exchange is well below this: a greeting of 4, a password message of
        // 13 for "user" and "secret", and a connect request of 10 make 27 bytes.
        EXPECT_LE(channel.sent.size(), 64u);
    }
}

}  // namespace
