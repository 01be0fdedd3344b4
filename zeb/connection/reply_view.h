#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zeb {

// A reply record as kqo_rcvdata left it in the reply buffer: request id, reply kind, status and
// item count, then the kind's items, every value in host byte order. Reads are bounded by the
// record: a value that doesn't lie wholly inside reads as 0.
class ReplyView {
public:
    ReplyView(const unsigned char* bytes, int size) : m_bytes(bytes), m_size(size) {}

    int Size() const { return m_size; }
    const unsigned char* Bytes() const { return m_bytes; }

    bool Fits(int offset, int count) const {
        return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
    }
    std::int32_t Word(int offset) const { return Read<std::int32_t>(offset); }
    double Double(int offset) const { return Read<double>(offset); }
    // The text in a slot of `width` bytes at offset, up to its first NUL (a slot that is full
    // holds no terminator); the part of the slot past the record is left out.
    std::string_view Text(int offset, int width) const {
        if (offset < 0 || offset >= m_size || width <= 0) return {};
        const int inside = width < m_size - offset ? width : m_size - offset;
        const char* text = reinterpret_cast<const char*>(m_bytes + offset);
        const void* end = std::memchr(text, '\0', static_cast<std::size_t>(inside));
        return {text, end != nullptr
                          ? static_cast<std::size_t>(static_cast<const char*>(end) - text)
                          : static_cast<std::size_t>(inside)};
    }

    std::int32_t RequestId() const { return Word(0); }
    std::int32_t Kind() const { return Word(4); }
    std::int32_t Status() const { return Word(8); }
    std::int32_t Count() const { return Word(12); }

private:
    template <typename Value>
    Value Read(int offset) const {
        Value value{};
        if (Fits(offset, static_cast<int>(sizeof value)))
            std::memcpy(&value, m_bytes + offset, sizeof value);
        return value;
    }

    const unsigned char* m_bytes;
    int m_size;
};

}  // namespace zeb
