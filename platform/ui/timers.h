#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/window_handle.h"

namespace platform::ui {

inline constexpr uint32_t kMinimumTimerPeriodMs = 10;

// Window timers. A window's timer sends it kWmTimer (window_messages.h,
// wParam the timer's id) every period on the interface thread. Time is the
// monotonic clock of platform/base, which tests pin and move: with the
// toolkit's event loop running, timers fire by themselves; headless tests
// call PumpTimers. Call these on the interface thread only.

// Starts the window's timer `id`, or restarts an existing one with the new
// period, counted from now; periods below kMinimumTimerPeriodMs are raised to
// it, as the window system does. False (and no timer) when there is no such
// window.
bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);
// False when the window had no such timer. A timer killed by a handler
// during a pump does not fire in that pump.
bool KillTimer(WindowHandle window, uintptr_t id);
// Every timer of the window goes; a destroyed window's go by themselves.
void KillWindowTimers(WindowHandle window);

// Sends kWmTimer for every timer whose time has come, earliest first (those
// due together in the order they were set), once each however late it is,
// and sets its next time a period after now. Returns how many were sent. A
// timer a handler starts waits for a later pump.
size_t PumpTimers();

// Timers of windows that still exist.
size_t TimerCount();

}  // namespace platform::ui
