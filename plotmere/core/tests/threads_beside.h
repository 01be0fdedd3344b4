#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

namespace lock_testing {

// Runs `step` once on the calling thread (the interface thread) while
// `other` runs again and again on a second thread (the feed's or the
// server's), from before the step starts until it ends. When the two
// deadlock, a watchdog ends the process with a message after `limit`
// instead of letting the run hang.
inline void RunBeside(const std::function<void()>& step, const std::function<void()>& other,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::promise<void> stepEnded;
    std::thread watchdog([limit, ended = stepEnded.get_future()] {
        if (ended.wait_for(limit) == std::future_status::ready) return;
        std::fprintf(stderr, "deadlock: the step still waits after %lld s\n",
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::abort();
    });
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread second([&] {
        while (!stop.load()) {
            other();
            ++rounds;
        }
    });
    while (rounds.load() == 0) std::this_thread::yield();
    step();
    stepEnded.set_value();
    watchdog.join();
    stop = true;
    second.join();
}

}  // namespace lock_testing
