/*
 * Keeps two records under one mutex: the lines still waiting and, for each tag, the generation its
 * last line was taken for. TakeNext moves a line out of the first and notes it in the second;
 * WithdrawUnlessTaken reads both to decide whether a series is to be asked for again. Lines with
 * tag 0 stay out of the second record.
 */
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

std::optional<QueuedLine> RequestQueue::TakeNext(bool loggedOn, uint64_t generation) {
    std::lock_guard lock(m_mutex);
    const auto it =
        loggedOn ? m_lines.begin()
                 : std::find_if(m_lines.begin(), m_lines.end(),
                                [](const QueuedLine& queued) { return queued.verb == kVerbLogon; });
    if (it == m_lines.end()) return std::nullopt;
    QueuedLine line = std::move(*it);
    m_lines.erase(it);
    // Noted as it leaves the queue, under the same lock, so a line is always
    // either waiting or taken for some connection.
    if (line.tag != 0) m_taken[line.tag] = generation;
    return line;
}

// The tag's entry in m_taken stays as it was. Tag 7, taken for generation 3 and put back, still
// counts as taken for 3, so WithdrawUnlessTaken(7, 4) removes the line and returns true.
void RequestQueue::PutBack(QueuedLine line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_front(std::move(line));
}

size_t RequestQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_lines.size();
}

// The tag must not be 0: that value has no entry in m_taken, so the call would drop every untagged
// line still waiting.
bool RequestQueue::WithdrawUnlessTaken(uint32_t tag, uint64_t generation) {
    std::lock_guard lock(m_mutex);
    const auto taken = m_taken.find(tag);
    if (taken != m_taken.end() && taken->second == generation) return false;
    std::erase_if(m_lines, [tag](const QueuedLine& queued) { return queued.tag == tag; });
    return true;
}

void RequestQueue::ForgetTakenBefore(uint64_t generation) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_taken, [generation](const auto& taken) { return taken.second != generation; });
}
