#pragma once

#include <ostream>

namespace OstraneLP {

// The severity scale of log records: lower numbers are more severe. A
// record's severity is a plain int; these are the named points of the scale.
struct apql_Severity {
    enum Level {
        OFF = 0,
        FATAL = 32,
        ERROR = 64,
        WARN = 96,
        INFO = 128,
        DEBUG = 160,
        TRACE = 192,
        NONE = 224
    };

    // The level's name ("OFF", "FATAL", ... "NONE"); "(* UNKNOWN *)" for any
    // value that is not a named level.
    static const char* toAscii(int severity);
    // Writes toAscii(severity).
    static std::ostream& print(std::ostream& stream, int severity);
};

}  // namespace OstraneLP
