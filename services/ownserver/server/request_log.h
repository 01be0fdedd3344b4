#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace ownserver {

// One line a client sent, and what became of it.
struct LoggedLine {
    int connection = 0;
    std::string line;  // without its carriage return
    bool answered = false;
};

// Every received line, kept for tests and optionally appended to a text
// file. Only the newest lines stay in memory (at most 100000 and 16 MiB of
// text), so a server left running for days does not grow.
class RequestLog {
public:
    void SetFile(const std::string& path) { m_path = path; }
    void Add(LoggedLine entry);
    std::vector<LoggedLine> Entries() const;

private:
    mutable std::mutex m_mutex;
    std::deque<LoggedLine> m_entries;
    size_t m_textBytes = 0;
    std::string m_path;
};

}  // namespace ownserver
