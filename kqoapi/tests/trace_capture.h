#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kqoapi/base/clock.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/local_time.h"

namespace kqoapi::testing {

// Pins the library clock and collects what reaches the error handler while alive.
class TraceCapture {
public:
    static constexpr std::int64_t kNow = 1781000000;  // 2026-06-09 UTC

    TraceCapture() {
        Lines().clear();
        SetNowFunction([] { return kNow; });
        SetErrorHandler([](const char* text) { Lines().emplace_back(text); });
    }
    ~TraceCapture() {
        SetErrorHandler(nullptr);
        SetNowFunction(nullptr);
        SetLibraryTraceBits(0);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    static std::string Stamp() { return platform::FormatLocalTime(kNow, "%Y/%m/%d %X"); }

    // The lines as the handler got them, time prefix included.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    // The lines without their time prefix.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        const std::string prefix = Stamp() + " ";
        for (const std::string& line : Lines()) {
            texts.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size())
                                                       : "<no prefix> " + line);
        }
        return texts;
    }
};

}  // namespace kqoapi::testing
