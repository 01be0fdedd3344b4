#include "platform/base/wake_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

WakeEvent::WakeEvent() : m_handle(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent() {
    if (m_handle >= 0) ::close(m_handle);
}

void WakeEvent::Signal() {
    if (m_handle < 0) return;
    const std::uint64_t one = 1;
    // A full counter is already signalled; nothing else can fail on a valid descriptor.
    while (::write(m_handle, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool WakeEvent::Consume() {
    if (m_handle < 0) return false;
    std::uint64_t count = 0;
    ssize_t n;
    do {
        n = ::read(m_handle, &count, sizeof count);
    } while (n < 0 && errno == EINTR);
    return n == sizeof count && count != 0;
}

}  // namespace platform
