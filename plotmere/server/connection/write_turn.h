#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Who may write on the socket now: one line is written at a time, by the
// sender or by a logout. Waiting for the turn can be bounded, so a logout
// gives up on a sender stuck on a server that stopped reading. (A condition
// rather than a timed mutex, whose timed lock not every race checker
// follows.)
class WriteTurn {
public:
    void Take() {
        std::unique_lock lock(m_mutex);
        m_free.wait(lock, [this] { return !m_busy; });
        m_busy = true;
    }
    // False when the turn did not come within the time.
    bool TakeWithin(std::chrono::milliseconds wait) {
        std::unique_lock lock(m_mutex);
        if (!m_free.wait_for(lock, wait, [this] { return !m_busy; })) return false;
        m_busy = true;
        return true;
    }
    void Give() {
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    bool m_busy = false;
};
