/*
 * Holds an exclusive flock on a file from Acquire until Release or destruction. Acquire polls
 * without blocking, because flock has no timeout of its own. The file stays in place after
 * release.
 */
#include "platform/base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

}  // namespace

FileLock::~FileLock() {
    Release();
}

bool FileLock::Acquire(const std::string& path, int timeoutMs) {
    Release();
    // Readable and writable by everyone, as a mutex with a null access list is.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd == -1) return false;
    ::fchmod(fd, 0666);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held elsewhere or an interrupted call is worth another try. The deadline is
        // checked after an attempt, so a timeout of 0 still tries once.
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    m_fd = fd;
    return true;
}

void FileLock::Release() {
    if (m_fd == -1) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace platform
