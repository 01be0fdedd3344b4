#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A failure of a workspace or settings file that carries the text to show:
// a window's loader throws it on a record it can't take, and the workspace
// load stops there with "Load Error: " and the text (the windows read so far
// stay). The cause and the operating system's error number say what went
// wrong for code that tells the cases apart.
class CWorkspaceException : public std::runtime_error {
public:
    enum class Cause { kGeneric, kBadFormat, kEndOfFile, kAccessDenied };

    CWorkspaceException(Cause cause, int32_t osError, const std::string& message)
        : std::runtime_error(message), m_cause(cause), m_osError(osError) {}

    Cause GetCause() const { return m_cause; }
    int32_t GetOsError() const { return m_osError; }

private:
    Cause m_cause;
    int32_t m_osError;
};
