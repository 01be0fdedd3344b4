#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/fake_kqo.h"
#include "zeb/tests/status_log.h"

// The adapter after a lost connection, over the scripted library: it connects again with back-off
// until it succeeds, a program's connect takes its attempt instead of opening a context beside
// it, and a disconnect ends it at once wherever it is.
namespace zeb {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;
using testing::FakeKqo;
using testing::StatusLog;
using Calls = std::vector<std::string>;
using Statuses = std::vector<int32_t>;

TEST(BackOff, DoublesUpToItsLongest) {
    const BackOff backOff;
    std::vector<long> waits;
    for (auto wait = backOff.first; waits.size() < 7; wait = backOff.After(wait))
        waits.push_back(static_cast<long>(wait.count()));
    EXPECT_EQ(waits, (std::vector<long>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
}

class AdapterReconnect : public ::testing::Test {
protected:
    AdapterReconnect() : adapter(kqo.Imports()) {
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
        adapter.SetReconnectBackOff({1ms, 4ms});
    }
    void TearDown() override {
        adapter.Disconnect();
        EXPECT_FALSE(adapter.Reconnecting());
        EXPECT_EQ(kqo.Misuses(), 0);
    }

    long Count(const std::string& call) const {
        const Calls calls = kqo.Calls();
        return static_cast<long>(std::count(calls.begin(), calls.end(), call));
    }

    FakeKqo kqo;
    StatusLog statuses;
    CZebAdapter adapter;
};

// Failed attempts aren't reported (the program heard 2 already), the one that succeeds reports 1
// on the reconnector's thread, and each loss is followed the same way.
TEST_F(AdapterReconnect, RetriesUntilTheServiceAnswersAndReportsOnlyTheSuccess) {
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.refuseConnect = true;
    kqo.CloseFromService();
    ASSERT_TRUE(Eventually([&] { return Count("connect 8194") >= 4; }));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2}));
    EXPECT_TRUE(adapter.Reconnecting());
    EXPECT_EQ(adapter.State(), kClosed);

    kqo.refuseConnect = false;
    ASSERT_TRUE(statuses.WaitForCount(3));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 1}));
    EXPECT_NE(statuses.Threads()[2], std::this_thread::get_id());
    EXPECT_EQ(adapter.State(), kConnected);
    // Done once its last step, which reports status 1, has returned.
    EXPECT_TRUE(Eventually([&] { return !adapter.Reconnecting(); }));
    EXPECT_EQ(Count("load_datadictx"), Count("connect 8194"));
    kqo.Queue({64, kHeaderReply, 9});
    kqo.Deliver();
    EXPECT_TRUE(Eventually([&] { return adapter.Counts().replies == 1; }));

    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(5));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 1, 2, 1}));
}

// A program's connect while the adapter waits to connect again makes the attempt at once and
// answers as it ends, reporting a failure as any connect does; the retries go on. Two connects
// at once share one attempt.
TEST_F(AdapterReconnect, AProgramsConnectJoinsTheAttempt) {
    adapter.SetReconnectBackOff({1h, 1h});
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(2));
    kqo.refuseConnect = true;
    EXPECT_EQ(adapter.Connect(), 0);
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 4}));
    EXPECT_EQ(statuses.Threads()[2], std::this_thread::get_id());
    EXPECT_TRUE(adapter.Reconnecting());
    EXPECT_EQ(Count("connect 8194"), 2);

    kqo.refuseConnect = false;
    kqo.HoldConnects();
    int results[2] = {};
    std::thread first([&] { results[0] = adapter.Connect(); });
    std::thread second([&] { results[1] = adapter.Connect(); });
    ASSERT_TRUE(Eventually([&] { return kqo.HeldConnects() == 1; }));
    // Time for a second context to be asked for, were it asked for.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(kqo.HeldConnects(), 1);
    kqo.ReleaseConnects();
    first.join();
    second.join();
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(Count("connect 8194"), 3);
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 4, 1}));
}

// KQOAPI may take seconds in kqo_connect (it starts the service and waits for it): a disconnect
// meanwhile doesn't wait for it. The attempt ends on its own once the library returns, takes down
// what it opened and reports nothing.
TEST_F(AdapterReconnect, DisconnectDuringAConnectInTheLibraryReturnsAtOnce) {
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.HoldConnects();
    kqo.CloseFromService();
    ASSERT_TRUE(Eventually([&] { return kqo.HeldConnects() == 1; }));
    adapter.Disconnect();
    EXPECT_EQ(kqo.HeldConnects(), 1);
    EXPECT_FALSE(adapter.Reconnecting());
    EXPECT_EQ(adapter.State(), kClosed);

    kqo.ReleaseConnects();
    ASSERT_TRUE(Eventually([&] { return kqo.Calls().back() == "disconnect c2"; }));
    const Calls calls = kqo.Calls({"sizeof_nextmsg", "rcvdata", "getsocket"});
    EXPECT_EQ(Calls(calls.end() - 5, calls.end()),
              (Calls{"connect 8194", "identify", "setuser c2", "stopall c2", "disconnect c2"}));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2}));
}

// A stream KQOAPI can't frame any more answers every read the same, with its socket readable: the
// connection is lost, not waited on for ever.
TEST_F(AdapterReconnect, AStreamThatCantBeFramedIsALostConnection) {
    ASSERT_EQ(adapter.Connect(), 1);
    ASSERT_TRUE(Eventually([&] { return adapter.Counts().idlePasses == 1; }));
    // The new connection's first pass reads at once: it must not find the old stream's fault.
    kqo.HoldConnects();
    kqo.unframeable = true;
    kqo.Deliver();
    ASSERT_TRUE(statuses.WaitForCount(2));
    kqo.unframeable = false;
    kqo.ReleaseConnects();
    ASSERT_TRUE(statuses.WaitForCount(3));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 1}));
    EXPECT_EQ(Count("disconnect c1"), 1);
    EXPECT_EQ(adapter.State(), kConnected);
}

// A program's connect from the status callback takes the lost connection's place itself; when it
// fails, the retries take over all the same.
TEST_F(AdapterReconnect, AFailedConnectInPlaceOfTheLostOneLeavesTheRetriesGoing) {
    static CZebAdapter* connecting = nullptr;
    connecting = &adapter;
    ASSERT_EQ(adapter.Connect(), 1);
    adapter.SetStatusCallback(
        [](int32_t status, uint32_t user) {
            StatusLog::Callback(status, user);
            if (status == ZEB_STATUS_CLOSED) {
                EXPECT_EQ(connecting->Connect(), 0);
            }
        },
        StatusLog::kUser);
    kqo.refuseConnect = true;
    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(3));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 4}));
    EXPECT_TRUE(Eventually([&] { return adapter.Reconnecting(); }));
    kqo.refuseConnect = false;
    ASSERT_TRUE(statuses.WaitForCount(4));
    EXPECT_EQ(statuses.Statuses(), (Statuses{1, 2, 4, 1}));
    EXPECT_EQ(adapter.State(), kConnected);
}

// The status callback may disconnect from the reconnector's thread: nothing is left running and
// the new connection goes down at once.
TEST_F(AdapterReconnect, TheConnectedStatusMayDisconnect) {
    static CZebAdapter* disconnecting = nullptr;
    disconnecting = &adapter;
    ASSERT_EQ(adapter.Connect(), 1);
    adapter.SetStatusCallback(
        [](int32_t status, uint32_t user) {
            StatusLog::Callback(status, user);
            if (status == ZEB_STATUS_CONNECTED) disconnecting->Disconnect();
        },
        StatusLog::kUser);
    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(3));
    EXPECT_TRUE(Eventually([&] { return kqo.Calls().back() == "disconnect c2"; }));
    EXPECT_EQ(adapter.State(), kClosed);
    EXPECT_FALSE(adapter.Reconnecting());
}

}  // namespace
}  // namespace zeb
