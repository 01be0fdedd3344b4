/*
 * Maps window ids to the objects that handle their messages and delivers each message by a direct
 * call. SendMessage looks up the target under the table's mutex, then runs the handler while
 * counting the nesting depth. DeleteAfterDispatch relies on that count to hold objects back until
 * the outermost handler has returned. The table is shared between threads, but the depth and the
 * waiting objects belong to one thread each.
 */
#include "platform/ui/window_handle.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::ui {
namespace {

struct WindowTable {
    std::mutex mutex;
    WindowHandle next = 1;
    std::unordered_map<WindowHandle, MessageTarget*> targets;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

// The lock covers the lookup only; the returned pointer is usable just as long as its target
// lives.
MessageTarget* FindTarget(WindowHandle window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.targets.find(window);
    return it == table.targets.end() ? nullptr : it->second;
}

// Handlers running on the interface thread, and what waits for them to end.
thread_local int t_dispatchDepth = 0;
thread_local std::vector<std::unique_ptr<MessageTarget>> t_pendingDeletes;

void DeletePending() {
    // A destructor may hand over further objects.
    while (!t_pendingDeletes.empty()) {
        // The list is emptied before any object dies, so a destructor that hands over another
        // object adds to a fresh list, not to the one being destroyed.
        std::vector<std::unique_ptr<MessageTarget>> objects = std::move(t_pendingDeletes);
        t_pendingDeletes.clear();
    }
}

}  // namespace

WindowHandle RegisterWindow(MessageTarget& target) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Taken and advanced under the lock, so two threads cannot get the same id.
    const WindowHandle handle = table.next++;
    table.targets.emplace(handle, &target);
    return handle;
}

void UnregisterWindow(WindowHandle window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.targets.erase(window);
}

bool IsWindow(WindowHandle window) {
    return FindTarget(window) != nullptr;
}

// The handler runs outside the table's lock: it may create, destroy or send
// to other windows.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    MessageTarget* target = FindTarget(window);
    if (target == nullptr) return 0;
    // The destructor lowers the depth even if the handler throws. With a nested send the depth
    // goes 1, 2, 1, 0, and only the last step deletes, after the outer result has been computed.
    struct Depth {
        Depth() { ++t_dispatchDepth; }
        ~Depth() {
            if (--t_dispatchDepth == 0) DeletePending();
        }
    } depth;
    return target->OnMessage(message, wParam, lParam);
}

void DeleteAfterDispatch(std::unique_ptr<MessageTarget> object) {
    if (object == nullptr) return;
    t_pendingDeletes.push_back(std::move(object));
    if (t_dispatchDepth == 0) DeletePending();
}

}  // namespace platform::ui
