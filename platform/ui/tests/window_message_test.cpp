/*
 * Tests the message layer without any GUI: handles, direct sends, the posted queue and its pump. A
 * WindowRegistration ties a handle to a RecordingWindow for as long as it lives. SendMessage calls
 * the handler at once, whereas PostMessage only queues until PumpPostedMessages delivers on the
 * calling thread and returns how many messages it delivered. The queue is shared between tests, so
 * each one starts by emptying it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ui/message_queue.h"
#include "platform/ui/window_handle.h"

namespace {

using platform::ui::LPARAM;
using platform::ui::LRESULT;
using platform::ui::WindowRegistration;
using platform::ui::WPARAM;

struct Received {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    std::thread::id thread;
};

// Answers ten times wParam, so a result of 40 for wParam 4 proves that the handler's own return
// value came back.
class RecordingWindow : public platform::ui::MessageTarget {
public:
    LRESULT OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam, std::this_thread::get_id()});
        // Runs after the message is recorded, so the hook already finds it counted in received.
        if (onMessage) onMessage();
        return static_cast<LRESULT>(wParam) * 10;
    }
    std::vector<Received> received;
    std::function<void()> onMessage;
};

class WindowMessages : public ::testing::Test {
protected:
    // Messages left by an earlier test would upset the exact counts below.
    void SetUp() override { platform::ui::PumpPostedMessages(); }
};

TEST_F(WindowMessages, SendCallsTheHandlerDirectlyAndGoneWindowsAnswerZero) {
    RecordingWindow target;
    platform::ui::WindowHandle handle = 0;
    {
        WindowRegistration window(target);
        handle = window.Get();
        EXPECT_NE(handle, platform::ui::kNoWindow);
        EXPECT_EQ(platform::ui::SendMessage(handle, 0x8008, 4, 7), 40);
        ASSERT_EQ(target.received.size(), 1u);
        EXPECT_EQ(target.received[0].lParam, 7);
    }
    EXPECT_FALSE(platform::ui::IsWindow(handle));
    EXPECT_EQ(platform::ui::SendMessage(handle, 0x8008, 4, 7), 0);
    EXPECT_EQ(target.received.size(), 1u);
}

// The same target registers twice and still gets a new handle, so an old handle cannot reach a
// later window.
TEST_F(WindowMessages, HandlesAreNeverReused) {
    RecordingWindow target;
    const auto first = platform::ui::RegisterWindow(target);
    platform::ui::UnregisterWindow(first);
    const auto second = platform::ui::RegisterWindow(target);
    EXPECT_NE(first, second);
    platform::ui::UnregisterWindow(second);
}

TEST_F(WindowMessages, PostsFromAnotherThreadArriveInOrderOnThePumpingThread) {
    // Declared before its registration and so destroyed after it: the registration refers to the
    // target.
    RecordingWindow target;
    WindowRegistration window(target);
    std::thread feed([&] {
        for (WPARAM i = 1; i <= 50; ++i) {
            EXPECT_TRUE(platform::ui::PostMessage(window.Get(), 0x81F5, i, 0));
        }
    });
    // Joining before the checks means that the 50 posts are queued by now, and the empty list
    // shows that posting alone delivers nothing.
    feed.join();
    EXPECT_TRUE(target.received.empty());
    EXPECT_EQ(platform::ui::PumpPostedMessages(), 50u);
    ASSERT_EQ(target.received.size(), 50u);
    for (size_t i = 0; i < 50; ++i) {
        // The posts count from 1 and the index from 0.
        EXPECT_EQ(target.received[i].wParam, i + 1);
        EXPECT_EQ(target.received[i].thread, std::this_thread::get_id());
    }
}

TEST_F(WindowMessages, PostsToGoneWindowsAreDropped) {
    RecordingWindow stays;
    RecordingWindow goes;
    WindowRegistration staying(stays);
    // Held by pointer so that the registration can end in mid-test.
    auto leaving = std::make_unique<WindowRegistration>(goes);
    const auto goneHandle = leaving->Get();
    EXPECT_TRUE(platform::ui::PostMessage(goneHandle, 0x81F5, 1, 0));
    EXPECT_TRUE(platform::ui::PostMessage(staying.Get(), 0x81F5, 2, 0));
    leaving.reset();
    EXPECT_FALSE(platform::ui::PostMessage(goneHandle, 0x81F5, 3, 0));
    // The first post was accepted while its window lived but is dropped at delivery and not
    // counted; only the post to the staying window is.
    EXPECT_EQ(platform::ui::PumpPostedMessages(), 1u);
    EXPECT_TRUE(goes.received.empty());
    ASSERT_EQ(stays.received.size(), 1u);
    EXPECT_EQ(stays.received[0].wParam, 2u);
}

TEST_F(WindowMessages, DiscardWithdrawsOnlyTheNamedMessages) {
    RecordingWindow target;
    WindowRegistration window(target);
    platform::ui::PostMessage(window.Get(), 0x81F5, 1, 100);
    platform::ui::PostMessage(window.Get(), 0x81F5, 2, 200);
    platform::ui::PostMessage(window.Get(), 0x81F4, 3, 100);
    // Message and lParam must both match. The first post goes; the second differs in lParam and
    // the third in message, so they stay, in order.
    platform::ui::DiscardPostedMessages(0x81F5, 100);
    EXPECT_EQ(platform::ui::PumpPostedMessages(), 2u);
    ASSERT_EQ(target.received.size(), 2u);
    EXPECT_EQ(target.received[0].wParam, 2u);
    EXPECT_EQ(target.received[1].wParam, 3u);
}

TEST_F(WindowMessages, MessagesPostedWhileDeliveringWaitForTheNextPump) {
    RecordingWindow target;
    WindowRegistration window(target);
    target.onMessage = [&] {
        // Posts for the first message only; otherwise the second pump would leave yet another
        // message behind.
        if (target.received.size() == 1) platform::ui::PostMessage(window.Get(), 0x8009, 9, 0);
    };
    platform::ui::PostMessage(window.Get(), 0x8009, 1, 0);
    EXPECT_EQ(platform::ui::PumpPostedMessages(), 1u);
    EXPECT_EQ(platform::ui::PostedMessageCount(), 1u);
    EXPECT_EQ(platform::ui::PumpPostedMessages(), 1u);
    ASSERT_EQ(target.received.size(), 2u);
    EXPECT_EQ(target.received[1].wParam, 9u);
}

}  // namespace
