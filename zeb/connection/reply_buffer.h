#pragma once

#include <memory>

namespace zeb {

// The record kqo_rcvdata decodes each reply into, reused from reply to reply.
class ReplyBuffer {
public:
    static constexpr int kInitialSize = 32768;

    ReplyBuffer();

    // Makes the buffer ready for a reply that needs `needed` bytes: when that is at least the
    // current size the block is replaced by a zeroed one of exactly `needed` bytes (contents
    // are not kept) and true is returned; a reply of exactly the current size gets a new block
    // too. When memory for it can't be had the old block stays and false is returned: the
    // reply then doesn't fit, and KQOAPI refuses it rather than write past the record.
    bool MakeRoomFor(int needed);

    unsigned char* Data() { return m_bytes.get(); }
    const unsigned char* Data() const { return m_bytes.get(); }
    int Size() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    int m_size;
};

}  // namespace zeb
