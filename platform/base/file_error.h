#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failed file operation (open, read, write, seek, close); what() names the
// operation, the path and the system's reason.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
