#include "plotmere/server/connection/request_queue.h"

#include <algorithm>
#include <utility>

#include "plotmere/server/protocol/request_lines.h"

void RequestQueue::Push(QueuedLine line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
}

void RequestQueue::PushLogon(QueuedLine line) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_lines, [](const QueuedLine& queued) { return queued.verb == kVerbLogon; });
    m_lines.push_front(std::move(line));
}

std::optional<QueuedLine> RequestQueue::TakeNext(bool loggedOn) {
    std::lock_guard lock(m_mutex);
    const auto it =
        loggedOn ? m_lines.begin()
                 : std::find_if(m_lines.begin(), m_lines.end(),
                                [](const QueuedLine& queued) { return queued.verb == kVerbLogon; });
    if (it == m_lines.end()) return std::nullopt;
    QueuedLine line = std::move(*it);
    m_lines.erase(it);
    return line;
}

void RequestQueue::PutBack(QueuedLine line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_front(std::move(line));
}

size_t RequestQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_lines.size();
}
