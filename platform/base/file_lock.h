#pragma once

#include <string>

namespace platform {

// An exclusive lock on a file that every process of the machine sees; the stand-in for a named
// mutex shared across sessions. The file is created when missing and stays behind.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most timeoutMs for the lock; false on time-out or when the file can't be opened.
    bool Acquire(const std::string& path, int timeoutMs);
    void Release();
    bool Held() const { return m_fd != -1; }

private:
    int m_fd = -1;
};

}  // namespace platform
