/*
 * Queues window messages from any thread and hands them over in posting order. PostMessage appends
 * under the mutex, then schedules a single pump on the application's thread. The pump takes out
 * one message at a time and sends it with the mutex released, so a handler may post, discard or
 * pump again without deadlock. Sequence numbers mark where a pump must stop.
 */
#include "platform/ui/message_queue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/ui/deferred_messages.h"

namespace platform::ui {
namespace {

struct Posted {
    WindowHandle window;
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    // Grows along the queue, so comparing the front one is enough to know whether anything older
    // remains.
    uint64_t sequence;
};

struct PostQueue {
    std::mutex mutex;
    std::deque<Posted> messages;
    uint64_t nextSequence = 0;
    // Set while a pump is scheduled but has not started.
    std::atomic<bool> wakePending{false};
};

PostQueue& Queue() {
    static PostQueue queue;
    return queue;
}

// The oldest message posted before `end`.
std::optional<Posted> PopBefore(uint64_t end) {
    PostQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    if (queue.messages.empty() || queue.messages.front().sequence >= end) return std::nullopt;
    Posted posted = queue.messages.front();
    queue.messages.pop_front();
    return posted;
}

// One queued pump on the application's thread covers every post made before
// it runs; later posts schedule the next.
void WakeEventLoop() {
    QCoreApplication* app = QCoreApplication::instance();
    // The application is checked first: setting the flag without one would keep later posts from
    // ever scheduling a pump.
    if (!app || Queue().wakePending.exchange(true)) return;
    QMetaObject::invokeMethod(
        app,
        [] {
            // Cleared before pumping, so that a post made by a handler schedules a new pump.
            // Cleared afterwards, that post would find the flag set and could be left waiting.
            Queue().wakePending = false;
            PumpPostedMessages();
        },
        Qt::QueuedConnection);
}

}  // namespace

bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return false;
    {
        PostQueue& queue = Queue();
        std::lock_guard lock(queue.mutex);
        queue.messages.push_back({window, message, wParam, lParam, queue.nextSequence++});
    }
    WakeEventLoop();
    return true;
}

size_t PumpPostedMessages() {
    uint64_t end = 0;
    {
        PostQueue& queue = Queue();
        std::lock_guard lock(queue.mutex);
        // With messages 5, 6 and 7 queued, end is 8; one posted by a handler gets number 8 and
        // stays for the next pump.
        end = queue.nextSequence;
    }
    size_t delivered = 0;
    while (const std::optional<Posted> posted = PopBefore(end)) {
        // Checked again at delivery, since an earlier handler may have destroyed the window.
        if (!IsWindow(posted->window)) continue;
        SendMessage(posted->window, posted->message, posted->wParam, posted->lParam);
        ++delivered;
    }
    // The handlers have returned: what they had to tell shows now.
    ShowDeferredMessages();
    return delivered;
}

void DiscardPostedMessages(uint32_t message, LPARAM lParam) {
    PostQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    // The window is not compared, so matching messages to different windows all go.
    std::erase_if(queue.messages,
                  [&](const Posted& p) { return p.message == message && p.lParam == lParam; });
}

size_t PostedMessageCount() {
    PostQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    return queue.messages.size();
}

}  // namespace platform::ui
