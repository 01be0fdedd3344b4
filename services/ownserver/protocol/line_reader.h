#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ownserver {

// Splits what a client sends into lines ended by a carriage return alone, as
// the program writes them. A line feed is an ordinary byte of a line.
class LineReader {
public:
    explicit LineReader(size_t maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // Takes more bytes. False once a line (ended or not) has grown past the
    // limit: the client sends something other than request lines, and nothing
    // it sends is read any more.
    bool Append(std::span<const uint8_t> bytes);
    // The next whole line without its carriage return; nullopt when none is
    // complete yet or the reader has overflowed.
    std::optional<std::string> Next();
    bool Overflowed() const { return m_overflowed; }
    // True when Next would hand out a line.
    bool HoldsLine() const { return !m_overflowed && m_openLine > m_start; }
    // Bytes taken and not yet handed out as lines.
    size_t PendingBytes() const { return m_buffer.size() - m_start; }

private:
    size_t m_maxLineBytes;
    std::string m_buffer;
    // Where the next line to hand out starts.
    size_t m_start = 0;
    // Where the line not yet ended starts: bytes before it are checked.
    size_t m_openLine = 0;
    bool m_overflowed = false;
};

}  // namespace ownserver
