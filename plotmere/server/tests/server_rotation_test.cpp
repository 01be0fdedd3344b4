/*
 * Covers the choice of server for a logon attempt and the order in which queued requests go out.
 * ParseServerList turns host text into addresses, and ServerRotation steps through those or the
 * built-in defaults. RequestQueue holds data back until logon and remembers which connection a
 * tagged line was taken on, so a series already begun there is not withdrawn halfway.
 */
#include <gtest/gtest.h>

#include "plotmere/server/connection/request_queue.h"
#include "plotmere/server/connection/server_rotation.h"
#include "plotmere/server/protocol/request_lines.h"

namespace {

TEST(ServerRotation, HostListTable) {
    const struct {
        const char* text;
        std::vector<ServerAddress> servers;
    } cases[] = {
        {"a:5000,b", {{"a", 5000}, {"b", 3990}, {"b", 80}}},
        {",,,", {}},
        {"", {}},
        {"host", {{"host", 3990}, {"host", 80}}},
        {",x:1,,", {{"x", 1}}},
        {"10.0.0.1:65535", {{"10.0.0.1", 65535}}},
        // Ports that are no port are skipped, not read as 0.
        {"a:0,b:65536,c:x,d:,:5,e:7", {{"e", 7}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseServerList(c.text), c.servers) << c.text;
}

TEST(ServerRotation, DefaultServersTakeTurnsOnBothPorts) {
    ServerRotation rotation;
    EXPECT_FALSE(rotation.HasList());
    EXPECT_EQ(rotation.AttemptsPerLogon(), 8u);
    for (int32_t n = 1; n <= 9; ++n) {
        // Default positions run from 1 to 8, and the ninth round shows the wrap back to 1.
        EXPECT_EQ(rotation.Position(), n == 9 ? 1 : n);
        const std::string host = DefaultServerHost(n == 9 ? 1 : n);
        EXPECT_EQ(host, "127.0.0.1");
        EXPECT_EQ(rotation.NextAttempt(), (std::vector<ServerAddress>{{host, 3990}, {host, 80}}));
    }
    // Only commas: the defaults stay.
    rotation.SetHostList(",,");
    EXPECT_FALSE(rotation.HasList());
}

TEST(ServerRotation, AListIsTakenInTurnFromItsFirstEntry) {
    ServerRotation rotation;
    // One step with the defaults first, so that the zero position below shows SetHostList starting
    // over.
    rotation.NextAttempt();
    rotation.SetHostList("a:1,b:2");
    EXPECT_EQ(rotation.Position(), 0);
    EXPECT_EQ(rotation.AttemptsPerLogon(), 2u);
    EXPECT_EQ(rotation.NextAttempt(), (std::vector<ServerAddress>{{"a", 1}}));
    EXPECT_EQ(rotation.NextAttempt(), (std::vector<ServerAddress>{{"b", 2}}));
    EXPECT_EQ(rotation.NextAttempt(), (std::vector<ServerAddress>{{"a", 1}}));
}

TEST(RequestQueue, TheLogonGoesFirstOnceAndAloneUntilAnswered) {
    RequestQueue queue;
    queue.Push({"DBR", "1"});
    queue.Push({"LIN", "old"});
    queue.Push({"DAR", "2"});
    // The logon line overtakes the DBR line pushed before it.
    EXPECT_EQ(queue.TakeNext(false, 1)->text, "old");
    EXPECT_EQ(queue.TakeNext(false, 1), std::nullopt) << "data waits for the logon";
    queue.PutBack({"LIN", "old"});
    queue.PushLogon({"LIN", "new"});
    // Two data lines and one logon: the new logon replaced the old one that was put back, where
    // keeping both would give 4.
    EXPECT_EQ(queue.Size(), 3u);
    EXPECT_EQ(queue.TakeNext(false, 1)->text, "new");
    EXPECT_EQ(queue.TakeNext(true, 1)->text, "1");
    queue.PutBack({"DBR", "1"});
    // A line put back returns to the front, ahead of 2, so a failed send keeps the order.
    EXPECT_EQ(queue.TakeNext(true, 1)->text, "1");
    EXPECT_EQ(queue.TakeNext(true, 1)->text, "2");
    EXPECT_EQ(queue.TakeNext(true, 1), std::nullopt);
}

TEST(RequestQueue, RemembersTheConnectionASeriesLineWentOutOn) {
    RequestQueue queue;
    queue.Push({"DBR", "7,SGS,PLMT", 7});
    queue.Push({"DBR", "7,SY,PLMT:D", 7});
    queue.Push({"DBR", "8,SGS,ACME", 8});
    EXPECT_EQ(queue.TakeNext(true, 1)->tag, 7u);
    EXPECT_FALSE(queue.WithdrawUnlessTaken(7, 1)) << "begun on this connection: the rest follows";
    EXPECT_EQ(queue.Size(), 2u);
    EXPECT_TRUE(queue.WithdrawUnlessTaken(7, 2)) << "begun on an older connection";
    // Withdrawing removed the queued remainder of series 7 and left series 8.
    EXPECT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.TakeNext(true, 2)->tag, 8u);
    queue.ForgetTakenBefore(2);
    // The record of 7 on connection 1 is forgotten, so the same call that was refused above now
    // succeeds. Series 8 was taken on connection 2, which is not before 2, so it still counts as
    // begun.
    EXPECT_TRUE(queue.WithdrawUnlessTaken(7, 1));
    EXPECT_FALSE(queue.WithdrawUnlessTaken(8, 2));
}

}  // namespace
