#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kqocomm {

// Collects the bytes of a stream and cuts them into whole messages: each one
// is its length word (bytes 4..7, network order) long, header included.
class FrameReader {
public:
    enum class Result { NeedMore, Frame, Invalid };

    void Append(std::span<const uint8_t> bytes);
    // Frame: frame holds one whole wire message. Invalid: the stream cannot be
    // framed any more (a length below 24, 8 for the second format, below its
    // header's size or above the largest message); the connection must be dropped.
    Result Next(int32_t peerVersion, std::vector<uint8_t>* frame);
    size_t Buffered() const { return m_buffer.size() - m_start; }
    // Bytes the next message takes as its length word says, held at the
    // largest message; 0 until the word is there.
    size_t NextLength() const;
    // Bytes kept in memory, framed ones included.
    size_t Held() const { return m_buffer.size(); }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
};

}  // namespace kqocomm
