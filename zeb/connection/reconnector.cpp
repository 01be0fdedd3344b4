/*
 * Retries a connection on a thread of its own, while callers hurry, stop or query it through one
 * block of state under a mutex. The thread holds its own reference to that state and its own
 * steps, so once detached it can finish after the object is gone. The steps and the opening run
 * with the mutex released.
 */
#include "zeb/connection/reconnector.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "zeb/zeb.h"

namespace zeb {

struct Reconnector::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    bool hurried = false;  // Join wants an attempt now
    bool opening = false;  // in OpenContext: Stop doesn't wait
    bool connected = false;
    bool done = false;
    std::uint64_t attempts = 0;  // attempts ended
    int lastFailure = 0;
};

Reconnector::Reconnector(BackOff backOff, Steps steps) : m_shared(std::make_shared<Shared>()) {
    m_thread = std::thread([shared = m_shared, backOff, steps = std::move(steps)] {
        Run(shared, backOff, steps);
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->changed.notify_all();
    });
}

Reconnector::~Reconnector() {
    Stop();
}

void Reconnector::Run(const std::shared_ptr<Shared>& shared, BackOff backOff, const Steps& steps) {
    steps.begin();
    std::chrono::milliseconds delay = backOff.first;
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            // The predicate is tested before sleeping, so a stop or hurry signalled earlier isn't
            // missed.
            shared->changed.wait_for(lock, delay,
                                     [&] { return shared->stopped || shared->hurried; });
            if (shared->stopped) return;
            shared->hurried = false;
        }
        Prepared prepared = steps.prepare();
        int status = prepared.failureStatus;
        if (prepared.connection) {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->stopped) return;
                shared->opening = true;
            }
            status = prepared.connection->OpenContext(prepared.port);
            std::lock_guard lock(shared->mutex);
            shared->opening = false;
            // Nobody waits for this thread any more, nor wants what it opened: the connection
            // takes its context down as it goes.
            if (shared->stopped) return;
        }
        if (status == 0) {
            // Called without the mutex, because a callback from here may call Stop, which locks
            // it.
            steps.install(prepared.connection);
            std::lock_guard lock(shared->mutex);
            shared->connected = true;
            ++shared->attempts;
            return;
        }
        std::lock_guard lock(shared->mutex);
        shared->lastFailure = status;
        ++shared->attempts;
        shared->changed.notify_all();
        // With the default back-off the waits run 1, 2, 4, 8, 16 and then 30 seconds, since 32 is
        // cut to the limit.
        delay = backOff.After(delay);
    }
}

int Reconnector::Join() {
    std::unique_lock lock(m_shared->mutex);
    const std::uint64_t ended = m_shared->attempts;
    m_shared->hurried = true;
    m_shared->changed.notify_all();
    // Comparing counts ties the wake-up to an attempt that ends after this call began, not to an
    // earlier failure.
    m_shared->changed.wait(lock, [&] { return m_shared->done || m_shared->attempts != ended; });
    // Tested before done, which is also set after a success.
    if (m_shared->connected) return ZEB_STATUS_CONNECTED;
    return m_shared->done ? 0 : m_shared->lastFailure;
}

void Reconnector::Stop() {
    bool wait;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopped = true;
        // Read under the same lock that sets stopped: Run checks stopped before it sets opening,
        // so no opening can begin once this is true.
        wait = !m_shared->opening;
    }
    m_shared->changed.notify_all();
    if (!m_thread.joinable()) return;
    if (wait && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

bool Reconnector::Done() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->done || m_shared->connected;
}

}  // namespace zeb
