#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kqocomm {

// One message a client sent, as the service understood it.
struct LoggedRequest {
    int client = 0;
    int32_t type = 0;
    int32_t serviceCode = 0;
    int32_t requestId = 0;
    std::string description;
    // The body up to the trailer.
    std::vector<uint8_t> body;
};

// Every received message, kept for tests and optionally written as text.
class RequestLog {
public:
    void SetFile(const std::string& path) { m_path = path; }
    void Add(LoggedRequest entry);
    std::vector<LoggedRequest> Entries() const;

private:
    void DropOlderHalf();

    mutable std::mutex m_mutex;
    std::vector<LoggedRequest> m_entries;
    size_t m_bodyBytes = 0;
    std::string m_path;
};

}  // namespace kqocomm
