#include "platform/ui/window_handle.h"

#include <mutex>
#include <unordered_map>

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

MessageTarget* FindTarget(WindowHandle window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.targets.find(window);
    return it == table.targets.end() ? nullptr : it->second;
}

}  // namespace

WindowHandle RegisterWindow(MessageTarget& target) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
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
    return target ? target->OnMessage(message, wParam, lParam) : 0;
}

}  // namespace platform::ui
