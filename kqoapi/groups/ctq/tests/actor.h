#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace OstraneLP {

// A thread that runs the tasks posted to it one after another, so a test can
// have a lock taken and released by the same thread at moments it chooses.
class Actor {
public:
    Actor() : d_thread([this] { loop(); }) {}
    ~Actor() {
        post({});
        d_thread.join();
    }
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    void post(std::function<void()> task) {
        std::lock_guard<std::mutex> guard(d_mutex);
        d_tasks.push_back(std::move(task));
        d_changed.notify_all();
    }
    // Posts task and waits until it and everything before it has run.
    void run(std::function<void()> task) {
        post(std::move(task));
        std::unique_lock<std::mutex> guard(d_mutex);
        d_changed.wait(guard, [this] { return d_tasks.empty() && !d_busy; });
    }

private:
    void loop() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> guard(d_mutex);
                d_changed.wait(guard, [this] { return !d_tasks.empty(); });
                task = std::move(d_tasks.front());
                d_tasks.pop_front();
                if (!task) return;
                d_busy = true;
            }
            task();
            std::lock_guard<std::mutex> guard(d_mutex);
            d_busy = false;
            d_changed.notify_all();
        }
    }

    std::mutex d_mutex;
    std::condition_variable d_changed;
    std::deque<std::function<void()>> d_tasks;
    bool d_busy = false;
    std::thread d_thread;
};

}  // namespace OstraneLP
