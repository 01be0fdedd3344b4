/*
 * Holds the one block that replies are decoded into and swaps it for a larger one on demand.
 */
#include "zeb/connection/reply_buffer.h"

#include <new>
#include <utility>

namespace zeb {

ReplyBuffer::ReplyBuffer()
    : m_bytes(std::make_unique<unsigned char[]>(kInitialSize)), m_size(kInitialSize) {}

bool ReplyBuffer::MakeRoomFor(int needed) {
    if (needed < m_size) return false;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow)
                                               unsigned char[static_cast<std::size_t>(needed)]());
    // Returning before either member changes keeps m_size true to the block m_bytes still owns.
    if (!bytes) return false;
    m_bytes = std::move(bytes);
    m_size = needed;
    return true;
}

}  // namespace zeb
