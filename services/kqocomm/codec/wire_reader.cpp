#include "services/kqocomm/codec/wire_reader.h"

#include <algorithm>
#include <cstring>

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {

int32_t WireReader::I32() {
    if (Remaining() < 4) {
        m_ok = false;
        m_position = m_bytes.size();
        return 0;
    }
    const int32_t value = GetI32(m_bytes.data() + m_position);
    m_position += 4;
    return value;
}

std::string WireReader::CText(size_t maxLength) {
    const uint8_t* start = m_bytes.data() + m_position;
    const size_t limit = std::min(Remaining(), maxLength + 1);
    const void* nul = std::memchr(start, 0, limit);
    if (nul == nullptr) {
        m_ok = false;
        m_position = m_bytes.size();
        return {};
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
    m_position += length + 1;
    return std::string(reinterpret_cast<const char*>(start), length);
}

std::string WireReader::FixedText(size_t width) {
    if (Remaining() < width) {
        m_ok = false;
        m_position = m_bytes.size();
        return {};
    }
    const char* start = reinterpret_cast<const char*>(m_bytes.data() + m_position);
    m_position += width;
    return std::string(start, std::find(start, start + width, '\0'));
}

}  // namespace kqocomm
