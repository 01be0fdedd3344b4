/*
 * Keeps the timers of all windows in one table and drives them from a single Qt timer. SetTimer
 * and the kill functions edit the table and re-arm the Qt timer for the earliest due entry; when
 * it fires, PumpTimers sends the due messages and arms it again. Nothing here locks the table, so
 * the calls belong on one thread.
 */
#include "platform/ui/timers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/window/window_messages.h"

namespace platform::ui {
namespace {

struct TimerKey {
    WindowHandle window;
    uintptr_t id;
    auto operator<=>(const TimerKey&) const = default;
};

struct TimerState {
    uint32_t periodMs = 0;
    uint64_t dueMs = 0;
    uint64_t order = 0;  // when it was set, for timers due together
};

struct TimerTable {
    std::map<TimerKey, TimerState> timers;
    uint64_t nextOrder = 0;
};

TimerTable& Table() {
    static TimerTable table;
    return table;
}

// Entries are not removed at the moment a window goes; pumping and counting sweep them out first.
void DropGoneWindows() {
    std::erase_if(Table().timers, [](const auto& entry) { return !IsWindow(entry.first.window); });
}

// One single-shot timer of the event loop, always set for the earliest due
// window timer; without an application nothing fires by itself.
void Reschedule() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    // A child of the application, so it goes with it; a later application
    // gets a new one.
    static QPointer<QTimer> driver;
    if (driver.isNull()) {
        driver = new QTimer(app);
        driver->setSingleShot(true);
        QObject::connect(driver, &QTimer::timeout, driver, [] { PumpTimers(); });
    }
    if (Table().timers.empty()) {
        driver->stop();
        return;
    }
    uint64_t earliest = UINT64_MAX;
    for (const auto& [key, state] : Table().timers) earliest = std::min(earliest, state.dueMs);
    const uint64_t now = MonotonicMilliseconds();
    // An overdue timer gives a wait of 0; a plain unsigned subtraction would wrap to a huge value.
    const uint64_t wait = earliest > now ? earliest - now : 0;
    // QTimer takes an int. A wait cut short here does no harm: the pump finds nothing due and
    // schedules again.
    driver->start(static_cast<int>(std::min<uint64_t>(wait, INT32_MAX)));
}

}  // namespace

bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    if (!IsWindow(window)) return false;
    TimerTable& table = Table();
    const uint32_t period = std::max(periodMs, kMinimumTimerPeriodMs);
    // A restart overwrites the entry and gives it a new order number, by which a running pump
    // notices the change.
    table.timers[{window, id}] = {period, MonotonicMilliseconds() + period, table.nextOrder++};
    Reschedule();
    return true;
}

bool KillTimer(WindowHandle window, uintptr_t id) {
    const bool killed = Table().timers.erase({window, id}) != 0;
    if (killed) Reschedule();
    return killed;
}

void KillWindowTimers(WindowHandle window) {
    const size_t killed = std::erase_if(
        Table().timers, [window](const auto& entry) { return entry.first.window == window; });
    if (killed != 0) Reschedule();
}

size_t PumpTimers() {
    DropGoneWindows();
    const uint64_t now = MonotonicMilliseconds();
    struct Due {
        TimerKey key;
        uint64_t dueMs;
        uint64_t order;
    };
    // The due timers are copied because handlers may add or erase table entries while the messages
    // are being sent.
    std::vector<Due> due;
    for (const auto& [key, state] : Table().timers) {
        if (state.dueMs <= now) due.push_back({key, state.dueMs, state.order});
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return std::tie(a.dueMs, a.order) < std::tie(b.dueMs, b.order);
    });
    size_t sent = 0;
    for (const Due& timer : due) {
        // An earlier handler may have killed or restarted this timer.
        const auto it = Table().timers.find(timer.key);
        if (it == Table().timers.end() || it->second.order != timer.order) continue;
        // Set before sending, since the handler may erase this entry. With a period of 30, a timer
        // due at 100 but pumped at 175 fires once and is next due at 205.
        it->second.dueMs = now + it->second.periodMs;
        SendMessage(timer.key.window, kWmTimer, timer.key.id, 0);
        ++sent;
    }
    Reschedule();
    return sent;
}

size_t TimerCount() {
    DropGoneWindows();
    return Table().timers.size();
}

}  // namespace platform::ui
