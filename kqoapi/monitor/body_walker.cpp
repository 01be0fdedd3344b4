/*
 * Steps through a message body and swaps words between host and network order in place. Word and
 * Skip do the bounds checks for the larger steps, which are built from them; Strings makes its own
 * check. They share an offset that stays within the size and a stop flag that is never cleared, so
 * the layout code can make its calls in sequence and test Stopped only where it matters. The two
 * const methods look ahead without moving the offset.
 */
#include "kqoapi/monitor/body_walker.h"

#include <climits>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

constexpr long kWord = 4;
constexpr int kConvertedAreaWords = 4;

}  // namespace

BodyWalker::BodyWalker(unsigned char* body, long size, WordOrder order)
    : m_body(body), m_size(size < 0 ? 0 : size), m_order(order) {}

// Returns the host value in both directions, so callers can use a converted count at once. With
// one to three bytes left it stops without touching them.
std::int32_t BodyWalker::Word() {
    if (m_stopped || Remaining() < kWord) {
        m_stopped = true;
        return 0;
    }
    unsigned char* p = m_body + m_offset;
    m_offset += kWord;
    if (m_order == WordOrder::HostToNetwork) {
        const std::int32_t value = ReadHostWord(p);
        WriteNetworkWord(p, value);
        return value;
    }
    const std::int32_t value = ReadNetworkWord(p);
    WriteHostWord(p, value);
    return value;
}

void BodyWalker::Words(std::int64_t n) {
    if (n < 0) m_stopped = true;
    // Testing the flag on each round ends the loop at the first word that doesn't fit, however
    // large n is.
    for (std::int64_t i = 0; i < n && !m_stopped; ++i) Word();
}

void BodyWalker::Skip(std::int64_t n) {
    if (m_stopped || n < 0 || n > Remaining()) {
        m_stopped = true;
        return;
    }
    m_offset += static_cast<long>(n);
}

void BodyWalker::Records(std::int64_t n, long recordSize, long converted) {
    if (n < 0) m_stopped = true;
    for (std::int64_t i = 0; i < n && !m_stopped; ++i) {
        Words(converted);
        // A recordSize smaller than the converted words makes this negative, which stops the walk.
        Skip(recordSize - converted * kWord);
    }
}

void BodyWalker::Strings(std::int64_t n) {
    if (n < 0) m_stopped = true;
    for (std::int64_t i = 0; i < n && !m_stopped; ++i) {
        const void* end = std::memchr(m_body + m_offset, 0, static_cast<std::size_t>(Remaining()));
        if (end == nullptr) {
            m_stopped = true;
            return;
        }
        // The offset moves one past the NUL, to the start of the next string.
        m_offset = static_cast<long>(static_cast<const unsigned char*>(end) - m_body) + 1;
    }
}

void BodyWalker::LengthPrefixed(std::int64_t n, long mostWords) {
    if (n < 0) m_stopped = true;
    for (std::int64_t i = 0; i < n && !m_stopped; ++i) {
        const std::int32_t length = Word();
        if (length < 0) {
            m_stopped = true;
            return;
        }
        // In an override area, an entry of 20 bytes gives 4 words and 4 bytes skipped; one of 6
        // bytes gives 1 word and 2 bytes.
        const long converted = length / kWord < mostWords ? length / kWord : mostWords;
        Words(converted);
        Skip(length - converted * kWord);
    }
}

void BodyWalker::OverrideArea(std::int64_t n) {
    LengthPrefixed(n, kConvertedAreaWords);
}

void BodyWalker::LengthPrefixedValues(std::int64_t n) {
    LengthPrefixed(n, LONG_MAX);
}

// The result includes the length words: two entries of lengths 16 and 0 take 20 + 4 = 24 bytes.
long BodyWalker::OverrideAreaSize(long offset, std::int64_t n) const {
    if (n < 0 || offset < 0) return -1;
    long size = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const long at = m_offset + offset + size;
        if (at > m_size - kWord) return -1;
        const std::int32_t length = PeekWord(at - m_offset);
        // The length is compared with the space left rather than added to the position first, so a
        // huge length can't overflow the sum.
        if (length < 0 || length > m_size - at - kWord) return -1;
        size += kWord + length;
    }
    return size;
}

// The offset counts from the current position. The word is read in the order it has before
// conversion, so one that was already converted would come out wrong.
std::int32_t BodyWalker::PeekWord(long offset) const {
    const long at = m_offset + offset;
    if (offset < 0 || at > m_size - kWord) return 0;
    const unsigned char* p = m_body + at;
    return m_order == WordOrder::HostToNetwork ? ReadHostWord(p) : ReadNetworkWord(p);
}

}  // namespace kqoapi
