#pragma once

#include <cstdint>

namespace platform {

// For tests of what a writer does when the disk takes no more: while it lives,
// a write that would make any file of the process longer than `bytes` fails
// (as a full disk fails it) instead of ending the process. Restores the limit
// it found on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool Set() const { return m_set; }

private:
    uint64_t m_savedLimit = 0;
    void (*m_savedHandler)(int) = nullptr;
    bool m_set = false;
};

}  // namespace platform
