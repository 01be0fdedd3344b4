/*
 * Repaint requests reach a window directly when made on the interface thread, and through a
 * mutex-guarded table otherwise. Both public entry points reduce to one optional region, where
 * nullopt means the whole client area. The first entry for a window posts kWmPendingUpdate and
 * later ones merge into it; once TakePendingUpdateOf removes the entry, the next request posts
 * again.
 */
#include "platform/ui/window/invalidate.h"

#include <QCoreApplication>
#include <QThread>
#include <mutex>
#include <unordered_map>

#include "platform/ui/message_queue.h"
#include "platform/ui/window/window.h"

namespace platform::ui {
namespace {

struct PendingTable {
    std::mutex mutex;
    std::unordered_map<WindowHandle, PendingUpdate> updates;
};

PendingTable& Pending() {
    static PendingTable table;
    return table;
}

// Without an application object the caller counts as being on the interface thread, so nothing is
// queued.
bool OnInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

// nullopt is the whole client area.
void Join(PendingUpdate& into, const std::optional<Region>& region, bool erase) {
    into.erase = into.erase || erase;
    // Once whole is set, later regions are dropped, so region may hold just the earlier pieces;
    // whole has to be tested first.
    if (into.whole) return;
    if (region) {
        into.region.Add(*region);
    } else {
        into.whole = true;
    }
}

bool Invalidate(WindowHandle window, const std::optional<Region>& region, bool erase) {
    if (OnInterfaceThread()) {
        Window* target = Window::FromHandle(window);
        if (target == nullptr) return false;
        if (!region) {
            target->InvalidateRect(target->GetClientRect(), erase);
            return true;
        }
        for (const Rect& rect : region->Rects()) target->InvalidateRect(rect, erase);
        return true;
    }
    if (!IsWindow(window)) return false;
    bool first = false;
    {
        PendingTable& table = Pending();
        std::lock_guard lock(table.mutex);
        // An existing entry is kept and added comes back false: of three requests before a take,
        // one posts.
        auto [it, added] = table.updates.try_emplace(window);
        first = added;
        Join(it->second, region, erase);
    }
    // One notice carries every request made until the window takes them.
    if (first && !PostMessage(window, kWmPendingUpdate, 0, 0)) DiscardPendingUpdate(window);
    return true;
}

}  // namespace

bool InvalidateRect(WindowHandle window, const std::optional<Rect>& rect, bool erase) {
    return Invalidate(window, rect ? std::optional<Region>(*rect) : std::nullopt, erase);
}

bool InvalidateRgn(WindowHandle window, const Region& region, bool erase) {
    return Invalidate(window, region, erase);
}

std::optional<PendingUpdate> TakePendingUpdateOf(WindowHandle window) {
    PendingTable& table = Pending();
    std::lock_guard lock(table.mutex);
    const auto it = table.updates.find(window);
    if (it == table.updates.end()) return std::nullopt;
    PendingUpdate update = it->second;
    table.updates.erase(it);
    return update;
}

void DiscardPendingUpdate(WindowHandle window) {
    PendingTable& table = Pending();
    std::lock_guard lock(table.mutex);
    table.updates.erase(window);
}

}  // namespace platform::ui
