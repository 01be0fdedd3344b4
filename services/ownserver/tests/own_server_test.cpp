#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/testing/eventually.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/tests/block_reader.h"
#include "services/ownserver/tests/server_fixture.h"

namespace ownserver::test {
namespace {

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (!out.empty()) out += ' ';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

std::string NoDataBlockBody(uint32_t id) {
    return std::string{0,
                       static_cast<char>(id >> 16),
                       static_cast<char>(id >> 8),
                       static_cast<char>(id),
                       0x02,
                       0,
                       0,
                       0,
                       0};
}

using platform::testing::Eventually;

TEST_F(ServerTest, LogonAcceptedNewerUnsupportedAndRefused) {
    ServerConfig config;
    config.latestVersion = "2.5.0";
    config.oldestVersion = "1.1.0";
    config.upgradeUrl = "http://127.0.0.1:3991/PlotmereSetup.exe";
    config.statusText = "Stand-in server";
    config.message = "Welcome\nto the stand-in";
    config.users = {{"demo", "demo"}, {"alice", "s:cret"}};
    StartServer(config);

    LineClient demo;
    ASSERT_TRUE(demo.Connect(m_server->Port()));
    ASSERT_TRUE(demo.LogOn());
    const ReceivedReply accepted = demo.Receive();
    EXPECT_EQ(accepted.code, "LRE");
    EXPECT_EQ(accepted.head, "1,1");
    // Fields 9 to 12: the latest and oldest versions (the program tells a
    // newer or unsupported version from them), the upgrade and the status.
    const auto fields = SplitFields(accepted.body);
    ASSERT_EQ(fields.size(), 12u) << accepted.body;
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "demo");
    EXPECT_EQ(fields[3], "12/12/2025");
    EXPECT_EQ(fields[8], "2.5.0");
    EXPECT_EQ(fields[9], "1.1.0");
    EXPECT_EQ(fields[10], "http://127.0.0.1:3991/PlotmereSetup.exe");
    EXPECT_EQ(fields[11], "Stand-in server");
    const ReceivedReply message = demo.Receive();
    EXPECT_EQ(message.code, "XBD");
    EXPECT_EQ(message.body, "0,0,1,0,1,Welcome<NL>to the stand-in");
    EXPECT_EQ(demo.Receive().code, "XZD");

    LineClient alice;
    ASSERT_TRUE(alice.Connect(m_server->Port()));
    ASSERT_TRUE(alice.LogOn("alice", "s:cret"));
    EXPECT_TRUE(alice.Receive().body.starts_with("1,alice,"));

    for (const auto& [user, password] : {std::pair{"demo", "wrong"}, {"nobody", "demo"}}) {
        LineClient refused;
        ASSERT_TRUE(refused.Connect(m_server->Port()));
        ASSERT_TRUE(refused.LogOn(user, password));
        const ReceivedReply reply = refused.Receive();
        EXPECT_EQ(reply.code, "LRE");
        EXPECT_EQ(reply.body, "0,Invalid user name or password");
        EXPECT_TRUE(refused.Closed());
    }
    LineClient malformed;
    ASSERT_TRUE(malformed.Connect(m_server->Port()));
    ASSERT_TRUE(malformed.Request("LIN", "demo"));
    EXPECT_EQ(malformed.Receive().body, "0,Malformed logon request");
    EXPECT_TRUE(malformed.Closed());
}

TEST_F(ServerTest, LinesBeforeALogonAreLoggedNotAnswered) {
    StartServer();
    LineClient client;
    ASSERT_TRUE(client.Connect(m_server->Port()));
    ASSERT_TRUE(client.Request("DBR", "7,SY,PLMT:D,1,close,10"));
    ASSERT_TRUE(client.SendRaw("garbage without commas\r"));
    EXPECT_TRUE(client.Silent());
    ASSERT_TRUE(client.LogOn());
    EXPECT_EQ(client.Receive().code, "LRE");
    const auto log = m_server->Log().Entries();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].line, "DBR,5000/127.0.0.1,3990/127.0.0.1,7,SY,PLMT:D,1,close,10");
    EXPECT_FALSE(log[0].answered);
    EXPECT_FALSE(log[1].answered);
    EXPECT_TRUE(log[2].answered);
}

// Three daily bars, five values each, in blocks of at most 50 bytes: the two
// newest fill the first block, the oldest goes into a second, last block.
// Hand-encoded: stamp month, day, year (07e9), 00:00; 11.5 is 1 1 a 5 b; the
// last value of a record ends with c; an odd nibble count is filled with f.
TEST_F(ServerTest, TwoBlockHistoryGoldenBytes) {
    StartServer({}, ReplayMarket(), 50);
    LineClient client;
    LogOn(client);
    ASSERT_TRUE(client.Request("DBR", "7,SY,PLMT:D,5,open,high,low,close,volume,3"));
    const std::string expected =
        "DSB,1,3|" +
        std::string(
            "\x00\x2b\x00\x00\x00\x07\x01\x00\x00\x00\x02"
            "\x0c\x0c\x07\xe9\x00\x00\x11\xa5\xb1\x2a\x25\xb1\x1b\x12\xb1\x50\x0c"
            "\x0c\x0b\x07\xe9\x00\x00\x10\xa5\xb1\x2b\x10\xb1\x1a\x5b\x20\x00\xcf",
            45) +
        "DSB,1,4|" +
        std::string(
            "\x00\x18\x00\x00\x00\x07\x03\x00\x00\x00\x01"
            "\x0c\x0a\x07\xe9\x00\x00\x10\xb1\x1b\x9b\x10\xa5\xb1\x00\x0c",
            26);
    EXPECT_EQ(Hex(client.ReceiveRaw(expected.size())), Hex(expected));
    EXPECT_TRUE(client.Silent());
}

TEST_F(ServerTest, WhatCannotBeServedGetsNoData) {
    StartServer();
    LineClient client;
    LogOn(client);
    struct Case {
        const char* payload;
        const char* code;
    };
    const Case blocks[] = {
        {"11,SY,NOPE:D,5,open,high,low,close,volume,10", "DSB"},
        {"12,RID,PLMT:D,1,close,10", "XID"},  // a stock is no index
        {"13,SY,PL\x01MT:D,1,close,10", "DSB"},
        {"14,SY,PL\"MT:D,1,close,10", "DSB"},
        {"15,SY,A,B:D,5,open,high,low,close,volume,300", "DSB"},
        {"16,RSID,99:D,10", "XSID"},
        {"17,RGID,61:D,10", "XGID"},  // the replay has no group index
        {"18,S2K,NOPE:D,1,PowerRank,10", "XS2K"},
        {"19,RSEA,NOPE,,1/3/2025,12/31/2025", "XSEA"},
        {"16777233,SY,NOPE:D,1,close,10", "DSB"},  // the id keeps its low 24 bits
    };
    for (const Case& c : blocks) {
        ASSERT_TRUE(client.Request("DBR", c.payload));
        const ReceivedReply reply = client.Receive();
        EXPECT_EQ(reply.code, c.code) << c.payload;
        const uint32_t key = static_cast<uint32_t>(std::stoll(c.payload));
        EXPECT_EQ(Hex(reply.body), Hex(NoDataBlockBody(key & 0xFFFFFF))) << c.payload;
    }
    ASSERT_TRUE(client.Request("DBR", "20,SGS,NOPE"));
    EXPECT_EQ(client.Receive().body, "20,0,1,0,0,");
    ASSERT_TRUE(client.Request("DBR", "21,RQD,NOPE,D,,10"));
    EXPECT_EQ(client.Receive().body, "21,0,1,0,0,");
    ASSERT_TRUE(client.Request("DBR", "22,SGS,BAD,SYMBOL"));
    EXPECT_EQ(client.Receive().body, "22,0,1,0,0,");
    // Nothing to answer: no key, or a type the server does not know.
    ASSERT_TRUE(client.Request("DBR", "x,SY,PLMT:D,1,close,10"));
    ASSERT_TRUE(client.Request("DBR", "23,XYZ,PLMT"));
    ASSERT_TRUE(client.Request("QQQ", "23"));
    EXPECT_TRUE(client.Silent());
}

TEST_F(ServerTest, BreadthAfterLogonAndEveryMinute) {
    StartServer();
    LineClient client;
    ASSERT_TRUE(client.Connect(m_server->Port()));
    ASSERT_TRUE(client.LogOn());
    EXPECT_EQ(client.Receive().code, "LRE");
    // The replay's one stock closed at 12 after 11.5 on 1500.
    const ReceivedReply breadth = client.Receive();
    EXPECT_EQ(breadth.code, "XZD");
    EXPECT_EQ(breadth.body, "0,0,1,0,7,1,0,0,1,1500,0,0");
    EXPECT_TRUE(client.Silent());
    m_steadyMs += OwnServer::kBreadthIntervalMs;
    EXPECT_EQ(client.Receive().body, breadth.body);
    EXPECT_TRUE(client.Silent());
}

TEST_F(ServerTest, LogoutCloses) {
    StartServer();
    LineClient client;
    LogOn(client);
    ASSERT_TRUE(client.Request("LOU", ""));
    EXPECT_TRUE(client.Closed());
    EXPECT_TRUE(Eventually([&] { return m_server->LoggedOnClients() == 0; }));
}

// Everything a client sent before it hung up is handled, though it read none
// of the replies: its closing then resets the connection, which the server
// may learn from a failed write, or from the end of the stream, before it has
// taken every line. The logout it sent last is logged, and so is every line
// before it.
TEST_F(ServerTest, EverythingAClientSentBeforeItHungUpIsHandled) {
    const auto history = [](int key) {
        return "DBR,0/,0/," + std::to_string(key) +
               ",SY,PLMT:D,5,open,high,low,close,volume,5000\r";
    };
    const struct {
        const char* what;
        int requests;
    } cases[] = {
        {"nothing", 0},
        // Answered after the client has gone.
        {"one long answer", 1},
        // Far more answers than are ever queued for it, so most of the
        // requests wait unserved; few enough bytes that all reach the
        // server's socket at once (what still waits in the client's own is
        // lost at its close).
        {"more than it is served", 200},
    };
    StartServer({}, LongReplay());
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.what);
        const size_t logged = m_server->Log().Entries().size() + leaving.requests + 2;
        {
            LineClient client;
            ASSERT_TRUE(client.Connect(m_server->Port()));
            std::string all = "LIN,0/,0/,demo,demo,1.0.0,2,QFeed\r";
            for (int key = 0; key < leaving.requests; ++key) all += history(key);
            all += "LOU,0/,0/,\r";
            ASSERT_TRUE(client.SendRaw(all));
        }
        EXPECT_TRUE(Eventually([&] { return m_server->Log().Entries().size() == logged; }))
            << m_server->Log().Entries().size() << " of " << logged;
        const auto log = m_server->Log().Entries();
        EXPECT_TRUE(!log.empty() && log.back().line.starts_with("LOU,"));
        EXPECT_TRUE(Eventually([&] { return m_server->LoggedOnClients() == 0; }));
    }
}

TEST_F(ServerTest, PushesReachEveryLoggedOnClient) {
    StartServer();
    LineClient first, second, stranger;
    LogOn(first);
    LogOn(second);
    ASSERT_TRUE(stranger.Connect(m_server->Port()));
    ASSERT_TRUE(Eventually([&] { return m_server->LoggedOnClients() == 2; }));
    m_server->PushForcedLogout();
    m_server->PushForcedExit();
    m_server->PushMessage("Maintenance at 5\nBack at 6");
    m_server->PushStatus("Busy, very");
    m_server->PushBreadth();
    for (LineClient* client : {&first, &second}) {
        const ReceivedReply logout = client->Receive();
        EXPECT_EQ(logout.code, "FLOU");
        EXPECT_EQ(logout.body, "");
        EXPECT_EQ(client->Receive().code, "FEX");
        EXPECT_EQ(client->Receive().body, "0,0,1,0,1,Maintenance at 5<NL>Back at 6");
        EXPECT_EQ(client->Receive().body, "0,0,1,0,1,Busy, very");
        EXPECT_EQ(client->Receive().body, "0,0,1,0,7,1,0,0,1,1500,0,0");
    }
    EXPECT_EQ(first.Receive(100).code, "");
    EXPECT_TRUE(stranger.Silent());
}

TEST_F(ServerTest, WithheldRepliesAreLoggedAndNeverSent) {
    StartServer();
    LineClient client;
    LogOn(client);
    m_server->WithholdReplies(true);
    ASSERT_TRUE(client.Request("DBR", "7,SY,PLMT:D,1,close,10"));
    ASSERT_TRUE(client.LogOn());
    EXPECT_TRUE(client.Silent());
    EXPECT_EQ(m_server->Log().Entries().size(), 3u);
    m_server->WithholdReplies(false);
    ASSERT_TRUE(client.Request("DBR", "8,SY,PLMT:D,1,close,10"));
    const ReceivedReply reply = client.Receive();
    EXPECT_EQ(reply.code, "DSB");
    EXPECT_EQ(ReadDataBlock(reply.body)->id, 8u);
}

TEST_F(ServerTest, FaultyRepliesAreWhatTheyPromise) {
    StartServer();
    LineClient client;
    LogOn(client);
    m_server->SendFaultyReply(FaultyReply::MalformedText);
    const std::string malformed =
        std::string(40, 'Z') + "," + std::string(40, '9') + ",x|not,numbers,at,all\r";
    EXPECT_EQ(client.ReceiveRaw(malformed.size()), malformed);

    m_server->SendFaultyReply(FaultyReply::OverLongText);
    const ReceivedReply longText = client.Receive();
    EXPECT_EQ(longText.code, "XBD");
    EXPECT_EQ(longText.body, "0,0,1,0,1," + std::string(100000, 'A'));

    // Counts past its length: the head says 100 records, the length holds one.
    m_server->SendFaultyReply(FaultyReply::CountsPastLength, 0x1234);
    const ReceivedReply counts = client.Receive();
    EXPECT_EQ(counts.code, "DSB");
    EXPECT_EQ(Hex(counts.body), "00 00 12 34 03 00 00 00 64 0c 0c 07 e9 00 00 12 a5 cf");
    EXPECT_FALSE(ReadDataBlock(counts.body).has_value());

    // Truncated: a length of 18 and then only the 9 bytes of the head.
    m_server->SendFaultyReply(FaultyReply::TruncatedBlock, 7);
    const std::string truncated = client.ReceiveRaw(100, 2000);
    EXPECT_EQ(Hex(truncated.substr(truncated.find('|') + 1)), "00 12 00 00 00 07 03 00 00 00 01");
    EXPECT_TRUE(client.Closed());
}

TEST_F(ServerTest, DropsConnectionsAndRestartsOnItsPort) {
    StartServer();
    LineClient first;
    LogOn(first);
    m_server->DropConnections();
    EXPECT_TRUE(first.Closed());
    LineClient second;
    LogOn(second);  // still listening

    const uint16_t port = m_server->Port();
    m_server->Stop();
    EXPECT_TRUE(second.Closed());
    EXPECT_FALSE(platform::TcpSocket::ConnectLoopback(port, 500).IsValid());
    ASSERT_TRUE(m_server->Restart());
    EXPECT_EQ(m_server->Port(), port);
    LineClient third;
    LogOn(third);
    ASSERT_TRUE(third.Request("DBR", "9,SY,PLMT:D,1,close,1"));
    EXPECT_EQ(ReadDataBlock(third.Receive().body)->records.at(0).values.at(0), 12);
}

// A client sending a line past the limit is closed; others go on.
TEST_F(ServerTest, OverLongLineClosesOnlyItsClient) {
    StartServer();
    LineClient bad, good;
    LogOn(bad);
    LogOn(good);
    ASSERT_TRUE(bad.SendRaw("DBR,0/,0/," + std::string(kMostLineBytes, 'x')));
    EXPECT_TRUE(bad.Closed());
    ASSERT_TRUE(good.Request("DBR", "9,SGS,PLMT"));
    EXPECT_EQ(good.Receive().body, "9,0,1,0,1,PLMT/PLOTMERE LABS,");
}

// A client that sends history requests and never reads costs the others
// nothing: its requests wait unread once its replies pile up.
TEST_F(ServerTest, AClientThatDoesNotReadCostsOthersNothing) {
    StartServer({}, LongReplay());
    LineClient hog, other;
    LogOn(hog);
    LogOn(other);
    constexpr int kBurstRequests = 200;
    std::string burst;
    for (int i = 0; i < kBurstRequests; ++i)
        burst +=
            "DBR,0/,0/," + std::to_string(i) + ",SY,PLMT:D,5,open,high,low,close,volume,5000\r";
    // The socket to the server fills too: the writes stop short, not the test.
    for (int round = 0; round < 40; ++round)
        if (!hog.Socket().WriteAll(burst.data(), burst.size(), 200)) break;
    ASSERT_TRUE(other.Request("DBR", "9,SGS,PLMT"));
    // Each of the hog's replies takes long to build in a sanitizer build on a loaded machine:
    // the wait is a bound, not a measure. What shows the other's request didn't queue behind
    // the hog's is how many of them the server took first: fewer than one burst holds.
    EXPECT_EQ(other.Receive(30000).body, "9,0,1,0,1,PLMT/PLOTMERE LABS,");
    const auto log = m_server->Log().Entries();
    const auto others = std::find_if(log.begin(), log.end(), [](const auto& entry) {
        return entry.line.ends_with("9,SGS,PLMT");
    });
    ASSERT_NE(others, log.end());
    EXPECT_LT(std::count_if(log.begin(), others,
                            [](const auto& entry) { return entry.line.starts_with("DBR,0/,0/,"); }),
              kBurstRequests);
}

// Random bytes from many clients, logged on or not, never break the server.
TEST_F(ServerTest, RandomBytesNeverBreakTheServer) {
    StartServer();
    std::mt19937 random(5);
    const std::string pieces[] = {
        "LIN",   "DBR",  "DAR",      "LOU",    ",", "0/",   "\r",    "\n", "demo",
        "1.0.0", "SY",   "RID",      "PLMT:D", "5", "open", "close", "-1", "99999999999999999999",
        "S2K",   "RSEA", "3/7/2010", ":",      "/"};
    for (int round = 0; round < 60; ++round) {
        LineClient client;
        ASSERT_TRUE(client.Connect(m_server->Port()));
        if (round % 2 == 0) client.LogOn();
        std::string bytes;
        const int count = static_cast<int>(random() % 200);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
        for (int i = 0; i < 20; ++i) bytes += static_cast<char>(random());
        client.SendRaw(bytes);
        client.ReceiveRaw(1 << 20, 20);
    }
    LineClient after;
    LogOn(after);
}

}  // namespace
}  // namespace ownserver::test
