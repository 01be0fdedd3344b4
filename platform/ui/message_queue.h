#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/window_handle.h"

namespace platform::ui {

// Posted messages: queued from any thread and delivered on the interface
// thread in the order they were posted. A message whose window has gone by
// the time of delivery is dropped. With the window system's application
// object running, delivery happens by itself from its event loop; without one
// (headless tests) the interface thread calls PumpPostedMessages.

// False (and nothing queued) when there is no such window.
bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// On the interface thread: delivers the messages queued when the call began,
// one at a time, and returns how many reached a window. Messages that the
// handlers post meanwhile wait for the next call. Then shows the deferred
// messages (deferred_messages.h) raised so far.
size_t PumpPostedMessages();

// Drops every queued message with this number and lParam: an owner freeing
// the object that lParam names withdraws what it told about it, so a later
// object at the same address is not mistaken for it.
void DiscardPostedMessages(uint32_t message, LPARAM lParam);

size_t PostedMessageCount();

}  // namespace platform::ui
