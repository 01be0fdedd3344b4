#pragma once

#include <cstdint>

namespace kqoapi {

enum class WordOrder { HostToNetwork, NetworkToHost };

// Walks a message body converting the numbers it is told of, in place, and stepping over the
// bytes between them. It never reads or writes past the end of the body: the first step that
// would stops the walk, and every later step does nothing, so a short or lying body ends the
// conversion quietly instead of overrunning it.
class BodyWalker {
public:
    BodyWalker(unsigned char* body, long size, WordOrder order);

    // Converts the next word and returns its host value; 0 once stopped.
    std::int32_t Word();
    // Converts n words (n < 0 stops the walk).
    void Words(std::int64_t n);
    // Steps over n bytes copied as they are (n < 0 stops the walk).
    void Skip(std::int64_t n);
    // n records of recordSize bytes whose first `converted` words are numbers.
    void Records(std::int64_t n, long recordSize, long converted);
    // n NUL-terminated strings.
    void Strings(std::int64_t n);
    // An override area of n entries: each a length word L and L bytes whose first four words
    // are numbers.
    void OverrideArea(std::int64_t n);
    // n values, each a length word and that many bytes of words.
    void LengthPrefixedValues(std::int64_t n);

    // Size of the override area of n entries that starts `offset` bytes ahead, read without
    // converting; -1 when it doesn't fit in the body.
    long OverrideAreaSize(long offset, std::int64_t n) const;
    // Host value of the not yet converted word at a body offset; 0 outside the body.
    std::int32_t PeekWord(long offset) const;

    bool Stopped() const { return m_stopped; }
    long Size() const { return m_size; }

private:
    long Remaining() const { return m_size - m_offset; }
    // n entries, each a length word and that many bytes of which the first mostWords words
    // are numbers.
    void LengthPrefixed(std::int64_t n, long mostWords);

    unsigned char* m_body;
    long m_size;
    long m_offset = 0;
    WordOrder m_order;
    bool m_stopped = false;
};

}  // namespace kqoapi
