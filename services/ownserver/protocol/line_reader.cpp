/*
 * Buffers incoming bytes and cuts them into lines. Append checks line lengths as bytes arrive and
 * moves m_openLine past each ended line, while Next hands lines out from m_start. An overflow is
 * final and also withholds whole lines still waiting.
 */
#include "services/ownserver/protocol/line_reader.h"

namespace ownserver {

bool LineReader::Append(std::span<const uint8_t> bytes) {
    if (m_overflowed) return false;
    // Erasing only once half the buffer is used up keeps the cost of moving bytes low.
    if (m_start > 0 && m_start * 2 >= m_buffer.size()) {
        m_buffer.erase(0, m_start);
        m_openLine -= m_start;
        m_start = 0;
    }
    // Bytes taken earlier were already searched, so the search starts at the new ones.
    const size_t checked = m_buffer.size();
    m_buffer.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (size_t end = m_buffer.find('\r', checked); end != std::string::npos;
         end = m_buffer.find('\r', end + 1)) {
        if (end - m_openLine > m_maxLineBytes) break;
        m_openLine = end + 1;
    }
    // Past the limit: the line that ended too late, or the one still open.
    const size_t end = m_buffer.find('\r', m_openLine);
    m_overflowed = (end == std::string::npos ? m_buffer.size() : end) - m_openLine > m_maxLineBytes;
    return !m_overflowed;
}

std::optional<std::string> LineReader::Next() {
    if (m_overflowed) return std::nullopt;
    const size_t end = m_buffer.find('\r', m_start);
    if (end == std::string::npos) return std::nullopt;
    std::string line = m_buffer.substr(m_start, end - m_start);
    m_start = end + 1;
    return line;
}

}  // namespace ownserver
