#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::ui {

// How a fetch ended.
enum class FetchOutcome {
    // Every byte the server sent arrived: status 200, no error, and as many
    // bytes as its Content-Length said (when it said).
    kComplete,
    // No connection to the server (unknown host, refused, timed out, TLS).
    kNoConnection,
    // The server answered, but not with the file (any status but 200), or
    // the address is no http or https address.
    kNotFound,
    // onResponse or onChunk said stop.
    kStoppedByCaller,
    // The cancel check said stop.
    kCancelled,
    // The connection broke, or ended before Content-Length bytes came.
    kIncomplete,
};

struct FetchResult {
    FetchOutcome outcome = FetchOutcome::kNoConnection;
    int32_t httpStatus = 0;
    // -1 when the server did not say.
    int64_t contentLength = -1;
    int64_t received = 0;
    std::string error;
};

struct FetchCallbacks {
    // Once the answer's head is in with status 200, before any byte of the
    // body: false stops the fetch.
    std::function<bool(int64_t contentLength)> onResponse;
    // Each piece of the body in order, at most chunkBytes long: false stops.
    std::function<bool(const char* bytes, size_t size)> onChunk;
    // Asked between pieces and every few milliseconds: true stops.
    std::function<bool()> cancelled;
};

// Fetches an http or https address on the calling thread, which may be any
// thread: it runs an event loop of its own until the fetch ends, so a
// worker thread blocks here while the interface thread goes on. The request
// carries `agent` as its User-Agent; redirects are followed unless they go
// from https to http.
FetchResult FetchUrl(const std::string& url, const std::string& agent, size_t chunkBytes,
                     const FetchCallbacks& callbacks);

}  // namespace platform::ui
