#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "zeb/adapter/handle_table.h"
#include "zeb/adapter/object_list.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/kqo_requests.h"
#include "zeb/tests/stand_in_service.h"
#include "zeb/tests/status_log.h"

// Run once more under ThreadSanitizer (tools/tsan-tests.sh): the program's threads against the
// receive thread, with KQOAPI's unguarded state behind the API lock.
namespace zeb {
namespace {

using testing::Eventually;
using testing::RequestHeader;
using testing::StatusLog;

class ZebRace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Start());
        adapter.SetServicePort(service.Port());
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    }

    // Runs `body(thread index)` on `count` threads at once and waits for them.
    template <typename Body>
    static void OnThreads(int count, Body body) {
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) threads.emplace_back(body, i);
        for (std::thread& thread : threads) thread.join();
    }

    testing::StandInService service;
    StatusLog statuses;
    CZebAdapter adapter;
};

TEST_F(ZebRace, ConnectAndDisconnect) {
    std::atomic<bool> done{false};
    std::thread requester([&] {
        while (!done.load()) RequestHeader(adapter, "ACME Stock");
    });
    OnThreads(3, [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index));
        for (int i = 0; i < 15; ++i) {
            if (random() % 2 == 0) {
                EXPECT_EQ(adapter.Connect(), 1);
            } else {
                adapter.Disconnect();
            }
        }
    });
    done = true;
    requester.join();
    adapter.Disconnect();
    EXPECT_EQ(adapter.State(), kClosed);
    for (int32_t status : statuses.Statuses()) EXPECT_EQ(status, ZEB_STATUS_CONNECTED);
}

TEST_F(ZebRace, Closure) {
    ASSERT_EQ(adapter.Connect(), 1);
    std::atomic<bool> done{false};
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        service.Kill();
    });
    OnThreads(3, [&](int) {
        while (!done.load()) {
            RequestHeader(adapter, "BOLT Stock");
            if (statuses.Statuses().size() >= 2) done = true;
        }
    });
    killer.join();
    ASSERT_TRUE(statuses.WaitForCount(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{ZEB_STATUS_CONNECTED, ZEB_STATUS_CLOSED}));
    adapter.Disconnect();
}

// Objects released by the program's threads while their replies are being applied, and by
// their own callbacks: each is freed once, by whoever lets go of it last.
struct Tracked {
    static inline std::atomic<int> destroyed{0};

    explicit Tracked(bool releasesItself) : releasesItself(releasesItself) {}
    ~Tracked() { ++destroyed; }

    const bool releasesItself;
    std::atomic<int> requestId{-1};
    std::atomic<std::uint32_t> handle{0};
    std::atomic<int> replies{0};
};

TEST_F(ZebRace, Releases) {
    Tracked::destroyed = 0;
    HandleTable<Tracked> handles;
    ObjectList<Tracked> listed;
    const auto release = [&](std::uint32_t handle) {
        if (const auto object = handles.Remove(handle)) listed.Remove(object.get());
    };
    adapter.Dispatcher().SetRoute(kHeaderReply, [&](const ReplyView& reply) {
        const auto object =
            listed.Find([&](const Tracked& o) { return o.requestId.load() == reply.RequestId(); });
        if (!object) return;
        ++object->replies;
        if (object->releasesItself) release(object->handle.load());
        // Still ours to read, whoever released it meanwhile.
        EXPECT_GE(object->replies.load(), 1);
    });
    ASSERT_EQ(adapter.Connect(), 1);

    constexpr int kThreads = 3;
    constexpr int kObjects = 150;
    OnThreads(kThreads, [&](int index) {
        std::mt19937 random(static_cast<unsigned>(index));
        for (int i = 0; i < kObjects; ++i) {
            // Every other object releases itself from its callback; half of those race
            // the program's release of the same handle.
            const bool releasesItself = i % 2 == 1;
            auto object = std::make_shared<Tracked>(releasesItself);
            const std::uint32_t handle = handles.Add(object);
            ASSERT_NE(handle, 0u);
            object->handle = handle;
            listed.Add(object);
            RequestHeader(adapter, "CRNX Stock", &object->requestId);
            object.reset();
            if (!releasesItself || i % 4 == 1) {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
                release(handle);
            }
        }
    });
    // The objects that release themselves go once their reply is in.
    EXPECT_TRUE(Eventually([&] { return handles.Size() == 0; })) << handles.Size();
    adapter.Disconnect();
    EXPECT_EQ(listed.Size(), 0u);
    EXPECT_EQ(Tracked::destroyed.load(), kThreads * kObjects);
}

}  // namespace
}  // namespace zeb
