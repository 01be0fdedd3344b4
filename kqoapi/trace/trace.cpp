/*
 * Formats trace lines into one process-wide buffer and passes them, with a time prefix, to the
 * handler the application has set. bTrace filters by category and bTrace2 doesn't; both then go
 * through FormatAndSend and SendToSink, which empties the buffer again.
 */
#include "kqoapi/trace/trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kqoapi/base/clock.h"
#include "platform/base/local_time.h"

namespace kqoapi {
namespace {

struct TraceGlobals {
    char OutBuffer[kOutBufferSize] = {};
    ErrorHandler handler = nullptr;
    std::uint32_t traceBits = 0;
};

TraceGlobals Global;

void SendToSink() {
    if (Global.handler != nullptr) {
        const std::string stamp = platform::FormatLocalTime(NowSeconds(), "%Y/%m/%d %X");
        char line[kOutBufferSize];
        // The time prefix may push a long line past the buffer; the handler then gets it cut.
        if (std::snprintf(line, sizeof line, "%s %s", stamp.c_str(), Global.OutBuffer) < 0) {
            line[0] = '\0';
        }
        // The handler gets a buffer on this stack frame, so it must copy the text if it needs it
        // after returning.
        Global.handler(line);
    }
    Global.OutBuffer[0] = '\0';
}

void FormatAndSend(const char* overflowLine, const char* format, va_list args) {
    const int n = std::vsnprintf(Global.OutBuffer, kOutBufferSize, format, args);
    // vsnprintf returns the length the whole text needs without its NUL: 511 still fits, 512
    // doesn't.
    if (n < 0 || n > static_cast<int>(kOutBufferSize) - 1) {
        std::fputs(overflowLine, stderr);
        Global.OutBuffer[kOutBufferSize - 1] = '\0';
        return;
    }
    SendToSink();
}

}  // namespace

void SetErrorHandler(ErrorHandler handler) {
    Global.handler = handler;
}

ErrorHandler GetErrorHandler() {
    return Global.handler;
}

std::uint32_t LibraryTraceBits() {
    return Global.traceBits;
}

void SetLibraryTraceBits(std::uint32_t bits) {
    Global.traceBits = bits;
}

bool TraceEnabled(std::uint32_t category) {
    return category == 0 || (category & Global.traceBits) != 0;
}

void bTrace(std::uint32_t category, const char* format, ...) {
    // Tested before any formatting, so a line of a disabled category costs little.
    if (!TraceEnabled(category) || format == nullptr) return;
    va_list args;
    va_start(args, format);
    FormatAndSend("bTrace: Error writing into Global.OutBuffer.\n", format, args);
    va_end(args);
}

// Has no category test; callers that need one make it themselves with TraceEnabled, as DumpArea
// does.
void bTrace2(const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    FormatAndSend("bTrace2: Error writing into Global.OutBuffer.\n", format, args);
    va_end(args);
}

}  // namespace kqoapi
