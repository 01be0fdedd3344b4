#pragma once

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

// The windows of one kind that data-feed callbacks may reach. A callback
// carries a window's id as its user value, never its address: the feed
// thread looks the window up and keeps it registered while it works on it,
// so a window being deleted waits for a callback in progress and is then
// found no more.
template <class Window>
class WindowRegistry {
public:
    // A new id (never 0) for the window.
    static uint32_t Add(Window& window) {
        State& state = TheState();
        std::unique_lock guard(state.lock);
        uint32_t id = state.nextId++;
        if (id == 0) id = state.nextId++;
        state.windows[id] = &window;
        return id;
    }
    // Waits until no callback works on the window; afterwards none finds it.
    static void Remove(uint32_t id) {
        State& state = TheState();
        std::unique_lock guard(state.lock);
        state.windows.erase(id);
    }

    // The window of an id, kept registered while the lookup lives; null when
    // there is none. Never held while waiting for Remove on the same thread.
    class Lookup {
    public:
        explicit Lookup(uint32_t id) : m_guard(TheState().lock) {
            const auto& windows = TheState().windows;
            const auto it = windows.find(id);
            if (it != windows.end()) m_window = it->second;
        }
        Window* Get() const { return m_window; }

    private:
        std::shared_lock<std::shared_mutex> m_guard;
        Window* m_window = nullptr;
    };

private:
    struct State {
        std::shared_mutex lock;
        std::unordered_map<uint32_t, Window*> windows;
        uint32_t nextId = 1;
    };
    static State& TheState() {
        static State state;
        return state;
    }
};
