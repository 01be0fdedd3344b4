#include "services/kqocomm/codec/frame_reader.h"

#include <algorithm>

#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {

void FrameReader::Append(std::span<const uint8_t> bytes) {
    // Framed bytes go before new ones come in: a client that never pauses on
    // a message boundary would otherwise have all it ever sent kept.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

namespace {

size_t SmallestHeader(const uint8_t* p, size_t buffered, int32_t peerVersion) {
    if (IsNewFormat(std::span(p, 1))) return 8;
    const bool compact =
        (GetU32(p + 12) & kCompactFlag) != 0 && peerVersion >= kFirstCompactVersion;
    if (!compact) return kFullHeaderSize;
    // The service code sits at 20 in every compact header; 24 bytes are there
    // once the length has passed its first test.
    return buffered >= 24 ? CompactHeaderSize(GetI32(p), GetI32(p + 20)) : 24;
}

}  // namespace

size_t FrameReader::NextLength() const {
    if (Buffered() < 8) return 0;
    const int32_t length = GetI32(m_buffer.data() + m_start + 4);
    return length < 0 ? 0 : std::min(static_cast<size_t>(length), size_t{kMaxMessageLength});
}

FrameReader::Result FrameReader::Next(int32_t peerVersion, std::vector<uint8_t>* frame) {
    const size_t buffered = Buffered();
    if (buffered < 8) return Result::NeedMore;
    const uint8_t* p = m_buffer.data() + m_start;
    const int32_t length = GetI32(p + 4);
    // A length is checked before any buffer grows for it: a bad or hostile
    // peer must not make the service reserve gigabytes.
    const int32_t shortest = IsNewFormat(std::span(p, 1)) ? 8 : 24;
    if (length < shortest || length > kMaxMessageLength) return Result::Invalid;
    const size_t size = static_cast<size_t>(length);
    if (buffered < size) return Result::NeedMore;
    if (size < SmallestHeader(p, buffered, peerVersion)) return Result::Invalid;
    frame->assign(p, p + size);
    m_start += size;
    return Result::Frame;
}

}  // namespace kqocomm
