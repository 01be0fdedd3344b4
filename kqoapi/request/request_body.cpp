/*
 * Fills a message body through a cursor that starts right behind the header. Each write first
 * claims its bytes with Reserve, which refuses whatever would pass the message's size. The header
 * learns the length only in Close(), so that call must come after the last write and before a
 * trailer is appended. The free functions at the end handle security slots and the header's
 * description.
 */
#include "kqoapi/request/request_body.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

RequestBody::RequestBody(unsigned char* message, long size) : m_message(message), m_size(size) {}

// Once one claim fails, all later ones fail too, so a small field can't land where a dropped
// larger one belonged. In a 112-byte message the cursor starts at 88 and 24 bytes can be claimed.
unsigned char* RequestBody::Reserve(long size) {
    if (m_overflow || size < 0 || size > m_size - m_at) {
        m_overflow = true;
        return nullptr;
    }
    unsigned char* at = m_message + m_at;
    m_at += size;
    return at;
}

void RequestBody::Network(std::int32_t value) {
    if (unsigned char* at = Reserve(4)) WriteNetworkWord(at, value);
}

void RequestBody::Host(std::int32_t value) {
    if (unsigned char* at = Reserve(4)) WriteHostWord(at, value);
}

void RequestBody::Bytes(const void* data, long size) {
    if (unsigned char* at = Reserve(size)) std::memcpy(at, data, static_cast<std::size_t>(size));
}

void RequestBody::Text(const char* text, long maxChars) {
    // The length is bounded by `maxChars`, so text without a NUL is cut there; the extra byte
    // claimed below holds the NUL.
    const long length = static_cast<long>(strnlen(text, static_cast<std::size_t>(maxChars)));
    unsigned char* at = Reserve(length + 1);
    if (at == nullptr) return;
    std::memcpy(at, text, static_cast<std::size_t>(length));
    at[length] = 0;
}

void RequestBody::Security(const char* slots, int index) {
    Text(slots + static_cast<long>(index) * kSecuritySlotSize, kSecuritySlotSize);
}

void RequestBody::SeekBody(long offset) {
    const long target = kMsgHeaderSize + offset;
    // Seeking only goes forward; a target behind the cursor counts as an overflow because it would
    // overwrite written fields.
    if (target < m_at) {
        m_overflow = true;
        return;
    }
    Reserve(target - m_at);
}

void RequestBody::Close() {
    MsgHeader header = LoadMsgHeader(m_message);
    header.length = static_cast<std::int32_t>(m_at);
    StoreMsgHeader(m_message, header);
}

long SecurityLength(const char* slots, int index) {
    return static_cast<long>(strnlen(slots + static_cast<long>(index) * kSecuritySlotSize,
                                     static_cast<std::size_t>(kSecuritySlotSize)));
}

void SetSecurityDescription(unsigned char* message, const char* security) {
    MsgHeader header = LoadMsgHeader(message);
    std::memset(header.description, 0, sizeof header.description);
    // The field was zeroed first, so a shorter security leaves no remains of an earlier
    // description.
    std::memcpy(header.description, security, strnlen(security, sizeof header.description));
    StoreMsgHeader(message, header);
}

void SetMessageDescription(unsigned char* message, const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    MsgHeader header = LoadMsgHeader(message);
    SetDescription(header, text);
    StoreMsgHeader(message, header);
}

}  // namespace kqoapi
