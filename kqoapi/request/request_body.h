#pragma once

#include <cstdint>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {

// Securities travel in 32-byte slots; a slot that the caller filled to the brim has no NUL, so
// a text is never read past its slot.
inline constexpr long kSecuritySlotSize = 32;
// A security as a body carries it: at most a slot's bytes and its NUL.
inline constexpr long kSecurityBodyRoom = kSecuritySlotSize + 1;

// Writes the body of a message of BeginRequest behind its header and keeps its length. Writes
// that would pass the room the message was made for are dropped and remembered: an export
// sizes its message first, so an overflow is a fault to refuse, never a write past the buffer.
class RequestBody {
public:
    RequestBody(unsigned char* message, long size);

    void Network(std::int32_t value);
    void Host(std::int32_t value);
    void Bytes(const void* data, long size);
    // The text cut to `maxChars`, then its NUL.
    void Text(const char* text, long maxChars);
    // The security of slot `index` of an array of 32-byte slots, then its NUL.
    void Security(const char* slots, int index);
    // Continues at this body offset; the bytes skipped keep what they hold (a new message is
    // zeroed).
    void SeekBody(long offset);

    long Length() const { return m_at; }
    bool Overflowed() const { return m_overflow; }
    // Stores the length in the header.
    void Close();

private:
    unsigned char* Reserve(long size);

    unsigned char* m_message;
    long m_size;
    long m_at = kMsgHeaderSize;
    bool m_overflow = false;
};

// The text of one security slot: its length without the NUL, at most a slot.
long SecurityLength(const char* slots, int index);

// Puts the first 32 bytes of a security (or fewer, up to its NUL) in the description, without
// the NUL that a full 32-character security has no room for.
void SetSecurityDescription(unsigned char* message, const char* security);

// Sets the description of a message from a formatted text, cut to 31 characters.
void SetMessageDescription(unsigned char* message, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace kqoapi
