#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// One request line waiting for the sender, with its verb and, for the lines
// of a cached series, the series-cache entry's id as its tag (0: none).
struct QueuedLine {
    std::string verb;
    std::string text;  // the whole line, CR included
    uint32_t tag = 0;
};

// The connection's outgoing lines, oldest first; any thread queues, the
// sender takes. It also remembers, for each tag, the connection its last
// line was taken for, so that a series asked for again after a logon isn't
// asked twice on one connection. Thread-safe.
class RequestQueue {
public:
    void Push(QueuedLine line);
    // A logon goes before everything queued, and replaces any logon still
    // waiting (its answer could only be for credentials or a connection that
    // are gone), so the server hears it once and first.
    void PushLogon(QueuedLine line);
    // The next line the sender may write on the connection `generation`:
    // the oldest while logged on, else only a logon, since the server answers
    // nothing else before one.
    std::optional<QueuedLine> TakeNext(bool loggedOn, uint64_t generation);
    // A line whose write failed goes back to the head, to be written whole
    // on the next connection.
    void PutBack(QueuedLine line);
    size_t Size() const;

    // Removes the tag's lines still waiting, unless a line of the tag was
    // taken for the connection `generation` already; returns whether none
    // was, and so whether the tag's lines are to be queued again. One step
    // under the lock: a line the sender takes between a check and a removal
    // would go out twice.
    bool WithdrawUnlessTaken(uint32_t tag, uint64_t generation);
    // Forgets what was taken for other connections than `generation`: only
    // the current connection's lines can be doubled.
    void ForgetTakenBefore(uint64_t generation);

private:
    mutable std::mutex m_mutex;
    std::deque<QueuedLine> m_lines;
    std::map<uint32_t, uint64_t> m_taken;
};
