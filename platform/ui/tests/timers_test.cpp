/*
 * Drives window timers with a clock set by hand: SetTimer counts a due time from the current
 * reading, and PumpTimers sends what is due to OnTimer, where TimerProbe logs it. A second test
 * runs on the real clock and lets the Qt event loop do the pumping. The probes hold the log by
 * reference, so it has to outlive them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <utility>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/window.h"

namespace platform::ui {
namespace {

using Fired = std::vector<std::pair<WindowHandle, uintptr_t>>;

class TimerProbe final : public Window {
public:
    explicit TimerProbe(Fired& log) : m_log(log) {}
    // Destroys the window while this class is still whole; from the base destructor, OnTimer would
    // no longer reach this override.
    ~TimerProbe() override { DestroyWindow(); }
    std::function<void(uintptr_t)> onTimer;

protected:
    void OnTimer(uintptr_t id) override {
        m_log.emplace_back(GetHandle(), id);
        if (onTimer) onTimer(id);
    }

private:
    Fired& m_log;
};

class WindowTimers : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        SetMonotonicMillisecondsForTesting(1000);
    }
    // Gives the real clock back, which the event loop test needs.
    void TearDown() override { SetMonotonicMillisecondsForTesting(std::nullopt); }

    // Returns only what this pump fired, as the log is cleared first, and checks it against the
    // count PumpTimers reports.
    Fired PumpAt(uint64_t now) {
        fired.clear();
        SetMonotonicMillisecondsForTesting(now);
        const size_t sent = PumpTimers();
        EXPECT_EQ(sent, fired.size());
        return fired;
    }

    Fired fired;
};

TEST_F(WindowTimers, FireEarliestFirstOnceHoweverLateAndStopWhenKilled) {
    TimerProbe a(fired), b(fired);
    ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, 0));
    ASSERT_TRUE(b.Create(nullptr, {0, 0, 10, 10}, 0));
    const WindowHandle ha = a.GetHandle(), hb = b.GetHandle();
    ASSERT_TRUE(SetTimer(ha, 1, 100));
    ASSERT_TRUE(SetTimer(hb, 2, 50));
    ASSERT_TRUE(SetTimer(ha, 3, 100));
    EXPECT_EQ(TimerCount(), 3u);

    EXPECT_EQ(PumpAt(1049), Fired{});
    EXPECT_EQ(PumpAt(1050), (Fired{{hb, 2}}));
    // Due together at 1100: in the order they were set.
    EXPECT_EQ(PumpAt(1100), (Fired{{ha, 1}, {hb, 2}, {ha, 3}}));
    // After 1100 the timers were next due at 1150 (hb) and 1200 (both of ha), hence hb first.
    // Missed periods are dropped and the next ones count from 9000, so hb's is due at 9050.
    EXPECT_EQ(PumpAt(9000), (Fired{{hb, 2}, {ha, 1}, {ha, 3}}));  // late: once each
    EXPECT_EQ(PumpAt(9049), Fired{});

    EXPECT_TRUE(KillTimer(ha, 1));
    EXPECT_FALSE(KillTimer(ha, 1));
    EXPECT_EQ(PumpAt(9100), (Fired{{hb, 2}, {ha, 3}}));

    // A restart counts from now; a handler killing a timer due in the same
    // pump keeps it from firing.
    ASSERT_TRUE(SetTimer(hb, 2, 1000));
    // Timer 4 is due at 9150 and timer 3 at 9200, so in the pump at 9200 this handler runs first.
    // Timer 2, restarted at 9100, waits until 10100.
    b.onTimer = [&](uintptr_t) { KillTimer(ha, 3); };
    ASSERT_TRUE(SetTimer(hb, 4, 50));
    EXPECT_EQ(PumpAt(9200), (Fired{{hb, 4}}));
    EXPECT_EQ(TimerCount(), 2u);

    // Below the minimum period the window system's minimum holds.
    ASSERT_TRUE(SetTimer(ha, 5, 0));
    EXPECT_EQ(PumpAt(9209), Fired{});
    EXPECT_EQ(PumpAt(9210), (Fired{{ha, 5}}));

    a.DestroyWindow();
    EXPECT_EQ(TimerCount(), 2u);  // b's two
    EXPECT_FALSE(SetTimer(ha, 1, 10));
    EXPECT_EQ(PumpAt(20000), (Fired{{hb, 4}, {hb, 2}}));
}

// With the toolkit's event loop running, timers fire by themselves on the
// real clock.
TEST(WindowTimerLoop, TheEventLoopFiresDueTimers) {
    EnsureGuiApplication();
    Fired fired;
    TimerProbe window(fired);
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 10, 10}, 0));
    ASSERT_TRUE(SetTimer(window.GetHandle(), 7, 10));
    QElapsedTimer waited;
    waited.start();
    // Two entries show that the timer repeats; the 5-second limit turns a silent loop into a
    // failure.
    while (fired.size() < 2 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(fired, (Fired{{window.GetHandle(), 7}, {window.GetHandle(), 7}}));
}

}  // namespace
}  // namespace platform::ui
