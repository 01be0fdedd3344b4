#pragma once

#include <cstdint>
#include <functional>

namespace platform::ui {

// The program's main loop on the interface thread: the toolkit's event loop,
// which also delivers posted messages and timers. Each time it has nothing
// left to do, onIdle runs with 0, 1, 2, ... until it returns false (the
// application's idle processing); modal loops inside don't run it. Returns
// the code QuitMessageLoop was given.
int32_t RunMessageLoop(const std::function<bool(int32_t count)>& onIdle);
// Ends RunMessageLoop once the events already queued are handled.
void QuitMessageLoop(int32_t code);

}  // namespace platform::ui
