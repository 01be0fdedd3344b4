#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/fake_kqo.h"
#include "zeb/tests/status_log.h"
#include "zeb/tests/stderr_pipe.h"

namespace zeb {
namespace {

using testing::Eventually;
using testing::FakeKqo;
using testing::FakeReply;
using testing::StatusLog;
using testing::StderrPipe;
using Calls = std::vector<std::string>;

// The calls the receive thread and the socket checks make all the time.
const Calls kReading = {"getsocket", "sizeof_nextmsg", "rcvdata"};

// An adapter over the scripted library; the fake outlives it, as the library outlives its
// clients.
class AdapterConnection : public ::testing::Test {
protected:
    AdapterConnection() : adapter(kqo.Imports()) {
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    }

    // Waits until the receive thread has read `replies` replies and is idle again.
    bool DrainedTo(std::uint64_t replies) {
        return Eventually([&] {
            return adapter.Counts().replies >= replies && kqo.Calls().back() != "rcvdata c1";
        });
    }

    FakeKqo kqo;
    StatusLog statuses;
    CZebAdapter adapter;
};

TEST_F(AdapterConnection, ConnectsInOrderAndDisconnectsAfterTheThreadEnded) {
    EXPECT_EQ(adapter.State(), kNeverConnected);
    EXPECT_EQ(adapter.HistoryFieldIds(), (std::array<int, 5>{}));
    ASSERT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(adapter.State(), kConnected);
    EXPECT_EQ(statuses.Statuses(), std::vector<int32_t>{ZEB_STATUS_CONNECTED});
    EXPECT_EQ(statuses.Threads().front(), std::this_thread::get_id());
    const Calls calls = kqo.Calls({"sizeof_nextmsg", "rcvdata"});
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 5),
              (Calls{"load_datadictx", "connect 8194", "identify", "setuser c1", "getsocket c1"}));
    EXPECT_EQ(adapter.HistoryFieldIds(), (std::array<int, 5>{1366, 1367, 1368, 1, 1369}));

    ::testing::internal::CaptureStderr();
    adapter.Disconnect();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ReceiveThreadExiting\n");
    EXPECT_EQ(adapter.State(), kClosed);
    const Calls after = kqo.Calls(kReading);
    EXPECT_EQ(Calls(after.end() - 2, after.end()), (Calls{"stopall c1", "disconnect c1"}));
    // The thread was gone before the context was: nothing touched it after the stop.
    EXPECT_EQ(kqo.Misuses(), 0);
    adapter.Disconnect();
    EXPECT_EQ(kqo.Calls(kReading).size(), after.size());
    EXPECT_EQ(statuses.Statuses().size(), 1u);
}

TEST_F(AdapterConnection, OnlyAMissingFieldTableStopsTheConnect) {
    kqo.loadResult = -1915;
    EXPECT_EQ(adapter.Connect(), 1);
    adapter.Disconnect();

    FakeKqo missing;
    StatusLog log;
    CZebAdapter other(missing.Imports());
    other.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    missing.loadResult = -1901;
    EXPECT_EQ(other.Connect(), 0);
    EXPECT_EQ(log.Statuses(), std::vector<int32_t>{ZEB_STATUS_NO_CONNECTION});
    EXPECT_EQ(missing.Calls(), Calls{"load_datadictx"});
    EXPECT_EQ(other.State(), kNeverConnected);
}

struct FailureCase {
    const char* name;
    void (*arrange)(FakeKqo&);
    int32_t status;
    Calls calls;
};

// Each failure reports its status, keeps no context (the one opened is released) and leaves
// the state as it was; a disconnect afterwards touches nothing of the library.
TEST(AdapterConnectFailure, ReleasesTheContextAndReportsTheStatus) {
    const FailureCase cases[] = {
        {"connect", [](FakeKqo& k) { k.refuseConnect = true; }, ZEB_STATUS_NO_CONNECTION,
         {"load_datadictx", "connect 8194"}},
        {"identify", [](FakeKqo& k) { k.identifyResult = -1996; }, ZEB_STATUS_IDENTIFY_FAILED,
         {"load_datadictx", "connect 8194", "identify", "disconnect c1"}},
        {"setuser", [](FakeKqo& k) { k.setuserResult = -1907; }, ZEB_STATUS_IDENTIFY_FAILED,
         {"load_datadictx", "connect 8194", "identify", "setuser c1", "disconnect c1"}},
        {"socket", [](FakeKqo& k) { k.refuseSocket = true; }, ZEB_STATUS_NO_CONNECTION,
         {"load_datadictx", "connect 8194", "identify", "setuser c1", "getsocket c1",
          "disconnect c1"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeKqo kqo;
        StatusLog statuses;
        CZebAdapter adapter(kqo.Imports());
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
        c.arrange(kqo);
        EXPECT_EQ(adapter.Connect(), 0);
        EXPECT_EQ(statuses.Statuses(), std::vector<int32_t>{c.status});
        EXPECT_EQ(adapter.State(), kNeverConnected);
        EXPECT_EQ(adapter.Request([](const KqoImports& k, KqoContext* context) {
                      return k.getheaderx(context, 1, 0, 1, "ACME Stock");
                  }),
                  kNoContext);
        adapter.Disconnect();
        EXPECT_EQ(adapter.State(), kClosed);
        EXPECT_EQ(kqo.Calls(), c.calls);
        EXPECT_EQ(kqo.Misuses(), 0);
    }
}

TEST(AdapterWithoutCallback, FailuresAndSuccessStillChangeTheState) {
    FakeKqo kqo;
    CZebAdapter adapter(kqo.Imports());
    adapter.Disconnect();
    EXPECT_EQ(kqo.Calls(), Calls{});
    EXPECT_EQ(adapter.State(), kClosed);
    kqo.identifyResult = 1;
    EXPECT_EQ(adapter.Connect(), 0);
    EXPECT_EQ(adapter.State(), kClosed);
    kqo.identifyResult = 0;
    EXPECT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(adapter.State(), kConnected);
    kqo.CloseFromService();
    EXPECT_TRUE(Eventually([&] { return adapter.State() == kClosed; }));
}

TEST_F(AdapterConnection, ConnectWhileConnectedReportsNothingMore) {
    ASSERT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(statuses.Statuses().size(), 1u);
    EXPECT_EQ(kqo.Calls({"sizeof_nextmsg", "rcvdata", "getsocket"}).size(), 4u);
}

// One delivery drains everything waiting: replies that match nothing or that the library
// couldn't decode are passed over and the pass reads on until nothing is left.
TEST_F(AdapterConnection, APassDrainsEveryWaitingReplyAndTheThreadThenSleeps) {
    std::vector<std::pair<int, int>> routed;
    for (int kind : {kTickReply, kTimeSeriesReply, kHeaderReply, kTickMonitorReply,
                     kFullHistoryReply, kExtendedHistoryReply}) {
        adapter.Dispatcher().SetRoute(kind, [&routed, kind](const ReplyView& reply) {
            EXPECT_EQ(reply.Kind(), kind);
            routed.emplace_back(kind, reply.RequestId());
        });
    }
    // Kind 28 has no route in the adapter; this one only shows it is reached like any other.
    adapter.Dispatcher().SetRoute(kExtendedHistoryReply, nullptr);
    ASSERT_EQ(adapter.Connect(), 1);
    // The first pass, before anything arrived, found nothing.
    ASSERT_TRUE(Eventually([&] { return adapter.Counts().idlePasses == 1; }));
    EXPECT_EQ(adapter.Counts().passes, 1u);

    for (const FakeReply& reply : {FakeReply{64, kTimeSeriesReply, 1}, FakeReply{64, 28, 2},
                                   FakeReply{64, kFullHistoryReply, 3}, FakeReply{64, -1908, 4},
                                   FakeReply{64, kHeaderReply, 5}, FakeReply{64, 0, 6},
                                   FakeReply{64, kTickReply, 7}})
        kqo.Queue(reply);
    kqo.Deliver();
    ASSERT_TRUE(DrainedTo(7));
    const ReceiveCounts drained = adapter.Counts();
    EXPECT_EQ(drained.passes, 2u);
    EXPECT_EQ(drained.idlePasses, 1u);
    EXPECT_EQ(routed, (std::vector<std::pair<int, int>>{
                          {kTimeSeriesReply, 1}, {kFullHistoryReply, 3}, {kHeaderReply, 5},
                          {kTickReply, 7}}));

    // Nothing arrives, nothing runs: the thread sleeps instead of spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(adapter.Counts().passes, drained.passes);
    // A delivery with nothing complete to read is one idle pass.
    kqo.Deliver();
    ASSERT_TRUE(Eventually([&] { return adapter.Counts().idlePasses == 2; }));
    EXPECT_EQ(adapter.Counts().passes, 3u);
    adapter.Disconnect();
    EXPECT_EQ(kqo.Misuses(), 0);
}

// A reply that needs at least the buffer's size gets a new buffer of exactly that size;
// smaller ones reuse it.
TEST_F(AdapterConnection, ReplyBufferIsReplacedForARecordOfAtLeastItsSize) {
    ASSERT_EQ(adapter.Connect(), 1);
    for (int size : {100, 32768, 40000, 39999, 40000})
        kqo.Queue({size, kHeaderReply, size});
    kqo.Deliver();
    ASSERT_TRUE(DrainedTo(5));
    EXPECT_EQ(kqo.RecordSizes(), (std::vector<int>{32768, 32768, 40000, 40000, 40000}));
    const std::vector<const void*> buffers = kqo.RecordBuffers();
    EXPECT_EQ(buffers[3], buffers[2]);
    adapter.Disconnect();
}

TEST(ReplyBuffer, ReplacedWhenAReplyNeedsAtLeastItsSize) {
    ReplyBuffer buffer;
    EXPECT_EQ(buffer.Size(), 32768);
    EXPECT_FALSE(buffer.MakeRoomFor(32767));
    EXPECT_TRUE(buffer.MakeRoomFor(32768));
    EXPECT_EQ(buffer.Size(), 32768);
    EXPECT_TRUE(buffer.MakeRoomFor(50000));
    EXPECT_EQ(buffer.Size(), 50000);
    EXPECT_EQ(buffer.Data()[49999], 0);
    EXPECT_FALSE(buffer.MakeRoomFor(100));
    EXPECT_EQ(buffer.Size(), 50000);
}

// The lost context is released at once; the next attempt waits for the back-off (an hour here),
// and a disconnect cuts the wait short: it returns at once and nothing more is tried.
TEST_F(AdapterConnection, ServiceClosingReportsStatusTwoOnceOnTheReceiveThread) {
    adapter.SetReconnectBackOff({std::chrono::hours(1), std::chrono::hours(1)});
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(2));
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{1, 2}));
    EXPECT_NE(statuses.Threads()[1], std::this_thread::get_id());
    EXPECT_EQ(adapter.State(), kClosed);
    EXPECT_TRUE(Eventually([&] { return adapter.Reconnecting(); }));
    ASSERT_TRUE(Eventually([&] { return kqo.Calls(kReading).back() == "disconnect c1"; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(statuses.Statuses().size(), 2u);

    adapter.Disconnect();
    EXPECT_FALSE(adapter.Reconnecting());
    EXPECT_EQ(kqo.Calls(kReading).back(), "disconnect c1");
    EXPECT_EQ(kqo.Misuses(), 0);
    EXPECT_EQ(statuses.Statuses().size(), 2u);
}

// The library drops the peer inside a request on a program thread: the receive thread, which
// would otherwise wait on a connection nothing will ever signal again, is woken and sees it.
TEST_F(AdapterConnection, PeerDroppedByARequestOnAnotherThreadWakesTheReceiveThread) {
    ASSERT_EQ(adapter.Connect(), 1);
    ASSERT_TRUE(Eventually([&] { return adapter.Counts().idlePasses == 1; }));
    kqo.dropOnRequest = true;
    EXPECT_EQ(adapter.Request([](const KqoImports& k, KqoContext* context) {
                  return k.getheaderx(context, 1, 0, 1, "ACME Stock");
              }),
              -1999);
    ASSERT_TRUE(statuses.WaitForCount(2));
    EXPECT_EQ(statuses.Statuses().back(), ZEB_STATUS_CLOSED);
    adapter.Disconnect();
    EXPECT_EQ(kqo.Misuses(), 0);
}

// The program's connect after a closure takes the reconnector's attempt at once (its wait is an
// hour here) rather than opening a second context beside it; the old one went down first.
TEST_F(AdapterConnection, ConnectAfterAClosureJoinsTheReconnectorsAttempt) {
    adapter.SetReconnectBackOff({std::chrono::hours(1), std::chrono::hours(1)});
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(2));
    ASSERT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{1, 2, 1}));
    EXPECT_FALSE(adapter.Reconnecting());
    const Calls calls = kqo.Calls(kReading);
    const Calls reconnect(calls.end() - 6, calls.end());
    EXPECT_EQ(reconnect, (Calls{"stopall c1", "disconnect c1", "load_datadictx", "connect 8194",
                                "identify", "setuser c2"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "connect 8194"), 2);
    kqo.Queue({64, kHeaderReply, 9});
    kqo.Deliver();
    EXPECT_TRUE(Eventually([&] { return adapter.Counts().replies == 1; }));
    adapter.Disconnect();
    EXPECT_EQ(kqo.Misuses(), 0);
}

// Callbacks on the receive thread may disconnect, or connect again after a closure: the
// thread can't wait for itself, so it ends as soon as the callback returns and never touches
// the released context.
TEST_F(AdapterConnection, CallbacksOnTheReceiveThreadMayDisconnectOrReconnect) {
    std::atomic<int> routed{0};
    adapter.Dispatcher().SetRoute(kHeaderReply, [&](const ReplyView&) {
        ++routed;
        adapter.Disconnect();
    });
    // Before the replies are queued: a pass the connection already woke for may read them.
    StderrPipe stderrPipe;
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.Queue({64, kHeaderReply, 1});
    kqo.Queue({64, kHeaderReply, 2});
    kqo.Deliver();
    ASSERT_TRUE(Eventually([&] { return adapter.State() == kClosed; }));
    EXPECT_TRUE(Eventually([&] { return kqo.Calls().back() == "disconnect c1"; }));
    // The thread detached itself: its line is waited for, then a moment more for a second one.
    stderrPipe.WaitFor("ReceiveThreadExiting\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stderrPipe.Restore(), "ReceiveThreadExiting\n");
    // The second reply was never read.
    EXPECT_EQ(routed.load(), 1);
    EXPECT_EQ(kqo.Misuses(), 0);
    adapter.Dispatcher().SetRoute(kHeaderReply, nullptr);

    static CZebAdapter* reconnecting = nullptr;
    reconnecting = &adapter;
    adapter.SetStatusCallback(
        [](int32_t status, uint32_t) {
            if (status == ZEB_STATUS_CLOSED) reconnecting->Connect();
        },
        0);
    ASSERT_EQ(adapter.Connect(), 1);
    kqo.CloseFromService();
    EXPECT_TRUE(Eventually([&] {
        const Calls calls = kqo.Calls(kReading);
        return calls.back() == "setuser c3";
    }));
    EXPECT_TRUE(Eventually([&] { return adapter.State() == kConnected; }));
    adapter.Disconnect();
    EXPECT_EQ(kqo.Misuses(), 0);
}

}  // namespace
}  // namespace zeb
