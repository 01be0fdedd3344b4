/*
 * Reads numbers and texts from a byte view by moving one position forward through it. Each read
 * checks what remains before it touches the bytes, and a failure is never cleared, so a caller can
 * read a whole layout and ask Ok once at the end.
 */
#include "services/kqocomm/codec/wire_reader.h"

#include <algorithm>
#include <cstring>

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {

int32_t WireReader::I32() {
    if (Remaining() < 4) {
        Fail();
        return 0;
    }
    const int32_t value = GetI32(m_bytes.data() + m_position);
    m_position += 4;
    return value;
}

std::vector<int32_t> WireReader::I32s(size_t count) {
    std::vector<int32_t> words;
    // Dividing what remains, instead of multiplying count, can't overflow and bounds the reserve
    // below: 10 octets left allow 10 / 4 = 2 words.
    if (count > Remaining() / 4) {
        Fail();
        return words;
    }
    words.reserve(count);
    for (size_t i = 0; i < count; ++i) words.push_back(I32());
    return words;
}

void WireReader::Fail() {
    m_ok = false;
    // Jumping to the end leaves nothing remaining, so later numbers fail too instead of being read
    // from the wrong place.
    m_position = m_bytes.size();
}

std::vector<std::string> WireReader::CTexts(size_t count, size_t maxLength) {
    std::vector<std::string> texts;
    // Every text takes at least its NUL.
    if (count > Remaining()) {
        Fail();
        return texts;
    }
    for (size_t i = 0; i < count && m_ok; ++i) texts.push_back(CText(maxLength));
    if (!m_ok) texts.clear();
    return texts;
}

std::string WireReader::CText(size_t maxLength) {
    // An empty body may have no storage at all: nothing to search.
    if (Remaining() == 0) {
        Fail();
        return {};
    }
    const uint8_t* start = m_bytes.data() + m_position;
    // One octet more than maxLength leaves room for the NUL itself.
    const size_t limit = std::min(Remaining(), maxLength + 1);
    const void* nul = std::memchr(start, 0, limit);
    if (nul == nullptr) {
        Fail();
        return {};
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
    m_position += length + 1;
    return std::string(reinterpret_cast<const char*>(start), length);
}

std::string WireReader::FixedText(size_t width) {
    if (Remaining() < width) {
        Fail();
        return {};
    }
    const char* start = reinterpret_cast<const char*>(m_bytes.data() + m_position);
    // The whole slot is consumed however short the text is; without a NUL the text is all width
    // characters.
    m_position += width;
    return std::string(start, std::find(start, start + width, '\0'));
}

}  // namespace kqocomm
