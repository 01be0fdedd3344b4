#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// One request line waiting for the sender, with its verb.
struct QueuedLine {
    std::string verb;
    std::string text;  // the whole line, CR included
};

// The connection's outgoing lines, oldest first; any thread queues, the
// sender takes. Thread-safe.
class RequestQueue {
public:
    void Push(QueuedLine line);
    // A logon goes before everything queued, and replaces any logon still
    // waiting (its answer could only be for credentials or a connection that
    // are gone), so the server hears it once and first.
    void PushLogon(QueuedLine line);
    // The next line the sender may write: the oldest while logged on, else
    // only a logon, since the server answers nothing else before one.
    std::optional<QueuedLine> TakeNext(bool loggedOn);
    // A line whose write failed goes back to the head, to be written whole
    // on the next connection.
    void PutBack(QueuedLine line);
    size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::deque<QueuedLine> m_lines;
};
