#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

// A folder of this harness process's own for readers that take a file name,
// in memory where the system offers it, removed at exit. Several harnesses
// (and several runs of one) work side by side without meeting.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm)
                                               ? std::filesystem::path(shm)
                                               : std::filesystem::temp_directory_path();
        m_path = base / ("pm_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string PathOf(const std::string& name) const { return (m_path / name).string(); }

    // Writes the bytes as the file `name` in the folder and gives its path.
    std::string Write(const std::string& name, std::span<const uint8_t> bytes) const {
        const std::string path = PathOf(name);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path m_path;
};
