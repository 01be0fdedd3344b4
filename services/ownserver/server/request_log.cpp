/*
 * Records each line a client sends, in memory and, when a path is set, also at the end of a text
 * file. Add writes the file first, then takes the mutex and drops the oldest entries until the new
 * one fits. Entries copies the deque under the same mutex, so a caller can walk the result while
 * others add.
 */
#include "services/ownserver/server/request_log.h"

#include <fstream>

namespace ownserver {
namespace {

constexpr size_t kMostEntries = 100000;
constexpr size_t kMostTextBytes = 16u << 20;

// Lines are a client's bytes: control characters are written as \xNN so the
// file stays one line per request.
std::string Printable(const std::string& line) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F && c != '\\') {
            out += c;
            continue;
        }
        // Byte 0x1B comes out as \x1b. The backslash itself becomes \x5c, so escapes stay
        // unambiguous.
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace

void RequestLog::Add(LoggedLine entry) {
    if (!m_path.empty()) {
        std::ofstream out(m_path, std::ios::app | std::ios::binary);
        out << "connection=" << entry.connection << (entry.answered ? " answered " : " ignored ")
            << Printable(entry.line) << "\n";
    }
    std::lock_guard lock(m_mutex);
    while (!m_entries.empty() &&
           (m_entries.size() >= kMostEntries || m_textBytes + entry.line.size() > kMostTextBytes)) {
        // m_textBytes is the sum of the line sizes held, so each pop and push must adjust it.
        m_textBytes -= m_entries.front().line.size();
        m_entries.pop_front();
    }
    m_textBytes += entry.line.size();
    m_entries.push_back(std::move(entry));
}

std::vector<LoggedLine> RequestLog::Entries() const {
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

}  // namespace ownserver
