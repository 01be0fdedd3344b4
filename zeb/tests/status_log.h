#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/testing/eventually.h"
#include "zeb/zeb.h"

namespace zeb::testing {

// Collects the statuses the adapter reports, with the thread each came on. The callback is a
// plain function, so the log in use is a global one; only one exists at a time.
class StatusLog {
public:
    StatusLog() { Current().store(this); }
    ~StatusLog() { Current().store(nullptr); }
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;

    static constexpr std::uint32_t kUser = 0x5EB;

    static void Callback(int32_t status, uint32_t user) {
        StatusLog* log = Current().load();
        if (log == nullptr || user != kUser) return;
        {
            std::lock_guard lock(log->m_mutex);
            log->m_statuses.push_back(status);
            log->m_threads.push_back(std::this_thread::get_id());
        }
        log->m_changed.notify_all();
    }

    std::vector<int32_t> Statuses() const {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

    // Waits until `count` statuses are in, at most ten seconds (a bound for a loaded machine,
    // not a measure); false if they never came.
    bool WaitForCount(std::size_t count) const {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return m_statuses.size() >= count; });
    }

private:
    static std::atomic<StatusLog*>& Current() {
        static std::atomic<StatusLog*> current{nullptr};
        return current;
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<int32_t> m_statuses;
    std::vector<std::thread::id> m_threads;
};

using platform::testing::Eventually;

}  // namespace zeb::testing
