#pragma once

#include <cstdint>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

// The caller's reply record: request id, reply kind, status and item count, then the items.
// Every write is checked against the size the caller gave, so a decoder can't run past it.
class ReplyRecord {
public:
    static constexpr long kHeadSize = 16;
    // The items follow the head.
    static constexpr long kItems = kHeadSize;

    ReplyRecord(unsigned char* bytes, long size) : m_bytes(bytes), m_size(size) {}

    long Size() const { return m_size; }
    unsigned char* Bytes() { return m_bytes; }
    bool Fits(long offset, long count) const {
        return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
    }

    void SetWord(long offset, std::int32_t value) {
        if (Fits(offset, 4)) WriteHostWord(m_bytes + offset, value);
    }
    std::int32_t Word(long offset) const {
        return Fits(offset, 4) ? ReadHostWord(m_bytes + offset) : 0;
    }
    // False, writing nothing, when the bytes don't fit.
    bool Copy(long offset, const void* from, long count) {
        if (!Fits(offset, count)) return false;
        if (count > 0) std::memcpy(m_bytes + offset, from, static_cast<std::size_t>(count));
        return true;
    }

    void SetHead(std::int32_t requestId, std::int32_t kind, std::int32_t status,
                 std::int32_t count) {
        SetWord(0, requestId);
        SetWord(4, kind);
        SetWord(8, status);
        SetWord(12, count);
    }
    std::int32_t Kind() const { return Word(4); }
    void SetKind(std::int32_t kind) { SetWord(4, kind); }
    void SetStatus(std::int32_t status) { SetWord(8, status); }
    void SetCount(std::int32_t count) { SetWord(12, count); }

private:
    unsigned char* m_bytes;
    long m_size;
};

// Statuses -33..-30 answer "no data": the kind's items stay undecoded.
inline bool IsNoDataStatus(std::int32_t status) {
    return status >= -33 && status <= -30;
}

}  // namespace kqoapi
