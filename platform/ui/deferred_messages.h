#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

// Messages the program raises on its own, from places that must not run a
// loop of their own: a series notice, a calculation, a timer step, a feed or
// network callback, anything under a series, cache or sheet lock. A message
// box there would run a nested event loop that delivers the very ticks,
// notices and paints the raiser is in the middle of, or waits for the lock it
// holds. So the message is queued and the caller goes on (it may be gone by
// the time the box shows; nothing of it is kept). Any thread may raise one.
//
// Queued messages show one box at a time through the dialog service's
// MessageBox, in the order raised, from the top of the interface thread's
// event loop: a posted call, which waits while a modal loop (another box, a
// dialog, a menu) is up and runs once the program's loop is back at its top.

// Queues a box with the text, caption and style (kMbOk with an icon; the
// answer is not reported).
void TellUserLater(std::string text, std::string caption, uint32_t style);

// Makes the text of a message that names several items of one kind.
using ComposeMessage = std::function<std::string(const std::vector<std::string>& items)>;

// Queues a message that names an item of a group ("the symbols not found"):
// while a box of the same group waits or is up, the item joins it instead of
// opening another, and that box's text is composed again from all its items,
// so many items raised together ask for one OK. An item the box names already
// is not added twice.
void TellUserLaterJoined(const std::string& group, std::string item, ComposeMessage compose,
                         std::string caption, uint32_t style);

// Shows the queued messages, in order, until none is left, and returns how
// many boxes it showed. Does nothing (0) while one of these boxes or another
// modal loop is up. The event loop calls it by itself (so does
// PumpPostedMessages, which headless tests call); call it on the interface
// thread only.
size_t ShowDeferredMessages();

// Messages waiting to be shown (not counting one that is up).
size_t DeferredMessageCount();

}  // namespace platform::ui
