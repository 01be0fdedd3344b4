/*
 * Checks that a WakeEvent put into a PollSet works as a lasting flag: signalling makes it readable
 * until Consume clears it, whichever thread signals.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/net/poll_set.h"
#include "platform/base/wake_event.h"

namespace platform {
namespace {

TEST(WakeEventTest, StaysSignalledUntilConsumedOnce) {
    WakeEvent event;
    ASSERT_TRUE(event.IsValid());
    PollSet poll;
    const size_t index = poll.Add(event);
    EXPECT_EQ(poll.Wait(0), 0);
    EXPECT_FALSE(event.Consume());

    // Two signals before a Consume merge into one, so a single Consume clears both.
    event.Signal();
    event.Signal();
    EXPECT_EQ(poll.Wait(0), 1);
    EXPECT_TRUE(poll.IsReadable(index));
    // Still signalled on a second look: nothing resets it but Consume.
    EXPECT_EQ(poll.Wait(0), 1);
    EXPECT_TRUE(event.Consume());
    EXPECT_EQ(poll.Wait(0), 0);
    EXPECT_FALSE(event.Consume());
}

TEST(WakeEventTest, SignalFromAnotherThreadEndsAnEndlessWait) {
    WakeEvent event;
    PollSet poll;
    poll.Add(event);
    // The signal may come before the wait begins; since it lasts, the endless wait still ends.
    std::thread signaller([&] { event.Signal(); });
    EXPECT_EQ(poll.Wait(-1), 1);
    signaller.join();
    EXPECT_TRUE(event.Consume());
}

}  // namespace
}  // namespace platform
