#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

// Size of the process-wide text buffer every trace line is formatted into.
inline constexpr std::size_t kOutBufferSize = 512;

// The application's error handler; it receives each trace line with its time prefix.
using ErrorHandler = void (*)(const char* text);

void SetErrorHandler(ErrorHandler handler);
ErrorHandler GetErrorHandler();

// The library's trace bits; new contexts copy them.
std::uint32_t LibraryTraceBits();
void SetLibraryTraceBits(std::uint32_t bits);

// True when a line of this category is written: category 0 always, otherwise when it shares a
// bit with the library trace bits.
bool TraceEnabled(std::uint32_t category);

// Formats into the shared buffer and hands the text to the error handler. A line that doesn't
// fit in the buffer is reported on the standard error stream instead and never reaches the
// handler, so the application never sees a cut line.
void bTrace(std::uint32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void bTrace2(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kqoapi
