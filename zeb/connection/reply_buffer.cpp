#include "zeb/connection/reply_buffer.h"

namespace zeb {

ReplyBuffer::ReplyBuffer()
    : m_bytes(std::make_unique<unsigned char[]>(kInitialSize)), m_size(kInitialSize) {}

bool ReplyBuffer::MakeRoomFor(int needed) {
    if (needed < m_size) return false;
    m_bytes.reset();
    m_bytes = std::make_unique<unsigned char[]>(static_cast<std::size_t>(needed));
    m_size = needed;
    return true;
}

}  // namespace zeb
