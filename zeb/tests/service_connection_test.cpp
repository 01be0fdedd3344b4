#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/kqo_requests.h"
#include "zeb/tests/stand_in_service.h"
#include "zeb/tests/status_log.h"
#include "zeb/zeb.h"

namespace zeb {
namespace {

using testing::Eventually;
using testing::RequestHeader;
using testing::StatusLog;

class ServiceConnection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Start()); }

    testing::StandInService service;
    StatusLog statuses;
};

TEST_F(ServiceConnection, RepliesAreDrainedAndTheThreadSleepsWhenIdle) {
    CZebAdapter adapter;
    adapter.SetServicePort(service.Port());
    adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    std::mutex mutex;
    std::vector<int> answered;
    adapter.Dispatcher().SetRoute(kHeaderReply, [&](const ReplyView& reply) {
        std::lock_guard lock(mutex);
        answered.push_back(reply.RequestId());
    });
    ASSERT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(statuses.Statuses(), std::vector<int32_t>{ZEB_STATUS_CONNECTED});

    std::vector<int> requested;
    for (const char* security : {"ACME Stock", "BOLT Stock", "NONE Stock"})
        requested.push_back(RequestHeader(adapter, security));
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(mutex);
        return answered.size() == requested.size();
    }));
    EXPECT_EQ(answered, requested);

    // Nothing is monitored, so nothing more comes, and the thread makes no more passes.
    const ReceiveCounts drained = adapter.Counts();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(adapter.Counts().passes, drained.passes);
    EXPECT_EQ(drained.replies, 3u);
    adapter.Disconnect();
}

// The exported functions over the process's adapter, put back as they were afterwards.
TEST_F(ServiceConnection, KillingTheServiceReportsClosedOnceAndDisconnectJoins) {
    ZEBSetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    TheAdapter().SetServicePort(service.Port());
    ASSERT_EQ(ZEBConnect(), 1);
    EXPECT_EQ(TheAdapter().State(), kConnected);

    service.Kill();
    ASSERT_TRUE(statuses.WaitForCount(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{ZEB_STATUS_CONNECTED, ZEB_STATUS_CLOSED}));
    EXPECT_EQ(TheAdapter().State(), kClosed);

    ::testing::internal::CaptureStderr();
    ZEBDisconnect();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ReceiveThreadExiting\n");
    EXPECT_EQ(TheAdapter().State(), kClosed);
    ZEBSetStatusCallback(nullptr, 0);
    TheAdapter().SetServicePort(CZebAdapter::kServicePort);
}

}  // namespace
}  // namespace zeb
