/*
 * Turns a severity number into the name of its level, as text or on a stream.
 */
#include "kqoapi/groups/apq/apql_severity.h"

namespace OstraneLP {

const char* apql_Severity::toAscii(int severity) {
    switch (severity) {
        case OFF:
            return "OFF";
        case FATAL:
            return "FATAL";
        case ERROR:
            return "ERROR";
        case WARN:
            return "WARN";
        case INFO:
            return "INFO";
        case DEBUG:
            return "DEBUG";
        case TRACE:
            return "TRACE";
        case NONE:
            return "NONE";
    }
    // Numbers between the named levels are valid severities but have no name: 100, between WARN
    // (96) and INFO (128), ends here.
    return "(* UNKNOWN *)";
}

std::ostream& apql_Severity::print(std::ostream& stream, int severity) {
    return stream << toAscii(severity);
}

}  // namespace OstraneLP
