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
    // A service left running for days keeps only the recent part.
    constexpr size_t kMaxEntries = 100000;
    if (m_entries.size() >= kMaxEntries)
        m_entries.erase(m_entries.begin(), m_entries.begin() + kMaxEntries / 2);
    m_entries.push_back(std::move(entry));
}

std::vector<LoggedRequest> RequestLog::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

}  // namespace kqocomm
