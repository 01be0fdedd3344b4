/*
 * Drives the web side of an in-process server over real loopback connections, then tests the head
 * parser by direct calls. The fixture starts a fresh server for each web test, with replayed PLMT
 * prices and pinned clocks. Requests go through Get or Exchange, which send one head and read
 * until the server closes the connection, so a server that kept it open would fail the test. The
 * timeout test works on its own socket instead, because it has to leave the head unfinished and
 * move the steady clock.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "platform/base/net/read_until.h"
#include "platform/base/net/tcp_socket.h"
#include "services/ownserver/tests/line_client.h"
#include "services/ownserver/tests/server_fixture.h"
#include "services/ownserver/web/http_request.h"
#include "services/ownserver/web/web_pages.h"

namespace ownserver::test {
namespace {

struct HttpReply {
    // Stays 0 when no complete head with an HTTP/1.0 status line arrived, so a missing answer
    // fails any check for a real status.
    int status = 0;
    std::string head;
    std::string body;
};

// Sends the bytes and reads until the server closes.
HttpReply Exchange(uint16_t port, std::string_view request) {
    platform::TcpSocket socket = platform::TcpSocket::ConnectLoopback(port, 5000);
    EXPECT_TRUE(socket.IsValid());
    EXPECT_TRUE(socket.WriteAll(request.data(), request.size(), 5000));
    std::string received;
    bool gone = false;
    // No reply reaches SIZE_MAX bytes, so reading stops when the server closes or the five seconds
    // run out; the flag tells which.
    platform::ReadUntil(socket, received, SIZE_MAX, 5000, &gone);
    EXPECT_TRUE(gone) << "the server keeps the connection open";
    HttpReply reply;
    const size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos) return reply;
    reply.head = received.substr(0, end);
    reply.body = received.substr(end + 4);
    // "HTTP/1.0 " is nine characters long, so the three digits start at index 9. Requests sent as
    // HTTP/1.1 are answered with a 1.0 status line as well.
    if (reply.head.starts_with("HTTP/1.0 ")) reply.status = std::stoi(reply.head.substr(9, 3));
    return reply;
}

HttpReply Get(uint16_t port, const std::string& target) {
    // The target goes out as given, so callers must percent-encode it themselves.
    return Exchange(port, "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

class WebSiteTest : public ServerTest {
protected:
    void SetUp() override { StartServer(); }
    uint16_t WebPort() const { return m_server->WebPort(); }
};

TEST_F(WebSiteTest, QuotePageHoldsTheSymbolsNameLastAndRecentBars) {
    ASSERT_NE(WebPort(), 0);
    // Path and symbol match in either case, /q is a short form of /quote, and an unknown parameter
    // is ignored.
    for (const char* target : {"/quote?s=PLMT", "/q?s=plmt", "/QUOTE?x=1&s=PLMT"}) {
        const HttpReply reply = Get(WebPort(), target);
        EXPECT_EQ(reply.status, 200) << target;
        EXPECT_NE(reply.head.find("Content-Length: " + std::to_string(reply.body.size())),
                  std::string::npos);
        EXPECT_NE(reply.body.find("PLOTMERE LABS (PLMT)"), std::string::npos) << target;
        EXPECT_NE(reply.body.find("<b>12.00</b>"), std::string::npos);  // last
        // The last close is 12 and the one before it 11.5: the change is 0.50, and 0.50 / 11.5 is
        // 4.35%.
        EXPECT_NE(reply.body.find("+0.50 (+4.35%)"), std::string::npos);
        EXPECT_NE(reply.body.find("11.00 - 12.25"), std::string::npos);
        EXPECT_NE(reply.body.find("12/10/2025"), std::string::npos);  // the oldest bar
        EXPECT_NE(reply.body.find("As of 12/12/2025 "), std::string::npos);
    }
    const HttpReply profile = Get(WebPort(), "/profile?s=PLMT");
    EXPECT_EQ(profile.status, 200);
    EXPECT_NE(profile.body.find("PLOTMERE LABS"), std::string::npos);
}

TEST_F(WebSiteTest, UnknownSymbolsPathsAndMethodsAreRefused) {
    struct Case {
        std::string request;
        int status;
    };
    // Malformed targets get 400, whether by a climbing path, an encoded zero byte or a missing
    // leading slash. A head ended by bare line feeds is still accepted, and one of more than 9000
    // bytes is refused for its size.
    const Case cases[] = {
        {"GET /quote?s=NONE HTTP/1.0\r\n\r\n", 404},
        {"GET /quote HTTP/1.0\r\n\r\n", 404},
        {"GET /nothing/here HTTP/1.1\r\n\r\n", 404},
        {"POST /quote?s=PLMT HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 405},
        {"GET /../etc/passwd HTTP/1.0\r\n\r\n", 400},
        {"GET /a%00b HTTP/1.0\r\n\r\n", 400},
        {"GET relative HTTP/1.0\r\n\r\n", 400},
        {"hello\n\n", 400},
        {"GET / HTTP/1.0\n\n", 200},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.0\r\n\r\n", 431},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exchange(WebPort(), c.request).status, c.status) << c.request.substr(0, 60);
}

TEST_F(WebSiteTest, ShowsTheRequestsTextsEscaped) {
    const HttpReply reply = Get(WebPort(), "/quote?s=%3Cscript%3E");
    EXPECT_EQ(reply.status, 404);
    // The symbol is put in capitals before it is shown, so the search must be in capitals too; one
    // for the lower-case tag could not fail.
    EXPECT_EQ(reply.body.find("<SCRIPT>"), std::string::npos);
    EXPECT_NE(reply.body.find("&lt;SCRIPT&gt;"), std::string::npos);
}

TEST_F(WebSiteTest, ServesTheProgramsProductPagesAndTheUpgrader) {
    for (const char* target :
         {"/help/QFeed/inst/Help.htm", "/Help/ProTemplates/Trend%20Daily",
          "/Help/new/newfeatures.asp", "/Help/provideos/QSVideos.asp",
          "/Help/provideos/IndicatorVideos.asp", "/Help/provideos/StrategyVideos.asp"}) {
        EXPECT_EQ(Get(WebPort(), target).status, 200) << target;
    }
    // The title comes from the last part of the path, with %20 decoded to a space.
    EXPECT_NE(Get(WebPort(), "/Help/ProTemplates/Trend%20Daily").body.find("Template: Trend Daily"),
              std::string::npos);
    const HttpReply upgrader = Get(WebPort(), "/upgrade/Fetchwell");
    EXPECT_EQ(upgrader.status, 200);
    EXPECT_TRUE(upgrader.body.starts_with("#!/bin/sh\n"));
    EXPECT_NE(upgrader.body.find("Upgrade.txt"), std::string::npos);
}

TEST_F(WebSiteTest, LogonsSendTheWebSidesUpgraderUnlessOneIsConfigured) {
    // The fixture's config sets no upgrade address, so the server builds one from the web port it
    // was given at start.
    EXPECT_EQ(m_server->UpgradeUrl(),
              "http://127.0.0.1:" + std::to_string(WebPort()) + "/upgrade/Fetchwell");
    LineClient client;
    ASSERT_TRUE(client.Connect(m_server->Port()));
    ASSERT_TRUE(client.LogOn());
    // The fixture's LogOn is not used because it would consume this first reply, whose body has to
    // be examined.
    EXPECT_NE(client.Receive().body.find(m_server->UpgradeUrl()), std::string::npos);
}

TEST_F(WebSiteTest, AClientThatNeverEndsItsHeadIsTimedOut) {
    platform::TcpSocket socket = platform::TcpSocket::ConnectLoopback(WebPort(), 5000);
    // The 16 bytes are one line with its line end; the blank line that would finish the head is
    // missing.
    ASSERT_TRUE(socket.WriteAll("GET / HTTP/1.0\r\n", 16, 5000));
    std::string received;
    bool gone = false;
    // The clock moves on until the server, whenever it took the connection,
    // has seen its deadline pass.
    for (int i = 0; i < 100 && !gone; ++i) {
        // The server reads this clock, so real waiting alone would never reach the deadline. The
        // 50 ms read gives its thread time to notice, and 100 rounds bound the wait at about five
        // seconds.
        m_steadyMs += WebSite::kHeadTimeoutMs;
        platform::ReadUntil(socket, received, SIZE_MAX, 50, &gone);
    }
    EXPECT_TRUE(gone);
    EXPECT_TRUE(received.starts_with("HTTP/1.0 408 "));
}

// Random heads, some of them close to a request, each on its own connection;
// the server answers every one with a status and goes on serving pages.
TEST_F(WebSiteTest, RandomBytesGetAnAnswerAndHarmNothing) {
    // With a fixed seed the heads are the same in each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(7);
    const std::string pieces[] = {"GET ",      "/",    "quote", "?s=", "%", "..",
                                  " HTTP/1.0", "\r\n", "\n",    "&",   "+", std::string(1, '\0')};
    for (int round = 0; round < 300; ++round) {
        std::string head;
        const int parts = static_cast<int>(random() % 12);
        for (int i = 0; i < parts; ++i) {
            if (random() % 2 == 0) {
                head += pieces[random() % std::size(pieces)];
            } else {
                head += static_cast<char>(random() % 256);
            }
        }
        // The blank line makes the head complete. Without it the server would wait for a timeout
        // that the pinned clock never reaches.
        head += "\r\n\r\n";
        const HttpReply reply = Exchange(WebPort(), head);
        // The lower bound also catches status 0, which is no answer at all.
        EXPECT_GE(reply.status, 200) << round;
        EXPECT_LT(reply.status, 500) << round;
    }
    EXPECT_EQ(Get(WebPort(), "/quote?s=PLMT").status, 200);
}

TEST(HttpRequestTest, ParsesPathsAndQueries) {
    const auto request = ParseHttpHead("GET /a%20b?s=BRK.B&t=x+y HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->path, "/a b");
    EXPECT_EQ(QueryValue(request->query, "s"), "BRK.B");
    // A plus sign in a query value stands for a space.
    EXPECT_EQ(QueryValue(request->query, "t"), "x y");
    EXPECT_EQ(QueryValue(request->query, "u"), std::nullopt);
    EXPECT_EQ(PercentDecode("100%", false), "100%");
    EXPECT_EQ(PercentDecode("%4", false), "%4");
    // A broken escape stays as it is and decoding goes on behind it: %zz is kept while %41 becomes
    // A.
    EXPECT_EQ(PercentDecode("%zz%41", false), "%zzA");
    EXPECT_EQ(FindHttpHeadEnd("GET / HTTP/1.0\r\n"), std::nullopt);
    // The result is the offset just past the first blank line: "a" and two line feeds make 3, and
    // the later blank line is not considered.
    EXPECT_EQ(FindHttpHeadEnd("a\n\nb\r\n\r\n"), 3u);
    // Methods are case-sensitive, so a lower-case get is no valid head.
    EXPECT_EQ(ParseHttpHead("get / HTTP/1.0\r\n\r\n"), std::nullopt);
    EXPECT_EQ(ParseHttpHead("GET / HTTP/2\r\n\r\n"), std::nullopt);
    EXPECT_EQ(ParseHttpHead("GET /x/.. HTTP/1.0\r\n\r\n"), std::nullopt);
}

}  // namespace
}  // namespace ownserver::test
