/*
 * Supplies the local date and time, either a pinned value read under a mutex or a fresh conversion
 * of the UTC clock.
 */
#include "platform/base/wall_clock.h"

#include <mutex>

#include "platform/base/local_time.h"

namespace platform {
namespace {

std::mutex g_pinnedMutex;
std::optional<SystemTime> g_pinnedTime;

SystemTime SystemLocalNow() {
    SystemTime st;
    const std::optional<LocalTime> local = ToLocalTime(UtcNowSeconds());
    // When the conversion to local time fails, the caller gets a default-constructed SystemTime.
    if (!local) return st;
    st.year = static_cast<uint16_t>(local->year);
    st.month = static_cast<uint16_t>(local->month);
    st.dayOfWeek = static_cast<uint16_t>(local->weekday);
    st.day = static_cast<uint16_t>(local->day);
    st.hour = static_cast<uint16_t>(local->hour);
    st.minute = static_cast<uint16_t>(local->minute);
    // A leap second can arrive as 60; it is held at 59.
    st.second = static_cast<uint16_t>(local->second < 60 ? local->second : 59);
    return st;
}

}  // namespace

SystemTime LocalNow() {
    {
        std::lock_guard lock(g_pinnedMutex);
        if (g_pinnedTime) return *g_pinnedTime;
    }
    return SystemLocalNow();
}

SystemTime Today() {
    // Going through LocalNow makes a pinned time set the date here too.
    SystemTime st = LocalNow();
    st.hour = st.minute = st.second = st.milliseconds = 0;
    return st;
}

void SetLocalNowForTesting(std::optional<SystemTime> now) {
    std::lock_guard lock(g_pinnedMutex);
    g_pinnedTime = now;
}

}  // namespace platform
