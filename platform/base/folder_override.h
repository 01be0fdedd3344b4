#pragma once

#include <mutex>
#include <string>

namespace platform {

// A folder that tests point elsewhere; the empty path means the default.
// Guarded, as any thread may ask for the folder while a test sets it.
class FolderOverride {
public:
    std::string Get() const {
        std::lock_guard lock(m_mutex);
        return m_path;
    }
    // Returns the path that was in place, for a scope to restore.
    std::string Exchange(const std::string& path) {
        std::lock_guard lock(m_mutex);
        std::string previous = m_path;
        m_path = path;
        return previous;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_path;
};

}  // namespace platform
