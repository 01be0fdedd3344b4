#include "services/kqocomm/server/request_log.h"

#include <fstream>

namespace kqocomm {

void RequestLog::Add(LoggedRequest entry) {
    if (!m_path.empty()) {
        std::ofstream out(m_path, std::ios::app);
        out << "client=" << entry.client << " type=" << entry.type << " code=" << entry.serviceCode
            << " id=" << entry.requestId << " body=" << entry.body.size() << " \""
            << entry.description << "\"\n";
    }
    std::lock_guard lock(m_mutex);
    // A service left running for days keeps only the recent part, counted in
    // entries and in body bytes (a body can be 2 MiB).
    constexpr size_t kMaxEntries = 100000;
    constexpr size_t kMaxBodyBytes = 16u << 20;
    while (!m_entries.empty() &&
           (m_entries.size() >= kMaxEntries || m_bodyBytes + entry.body.size() > kMaxBodyBytes))
        DropOlderHalf();
    m_bodyBytes += entry.body.size();
    m_entries.push_back(std::move(entry));
}

void RequestLog::DropOlderHalf() {
    const auto end = m_entries.begin() + static_cast<std::ptrdiff_t>((m_entries.size() + 1) / 2);
    for (auto dropped = m_entries.begin(); dropped != end; ++dropped)
        m_bodyBytes -= dropped->body.size();
    m_entries.erase(m_entries.begin(), end);
}

std::vector<LoggedRequest> RequestLog::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

}  // namespace kqocomm
