/*
 * Holds the single State and the helpers that the handle functions build on. The Find functions
 * lock the state mutex, copy out a shared pointer and unlock, so the caller can lock the object
 * afterwards.
 */
#include "zeb/fake/fake_state.h"

#include <algorithm>
#include <cstring>

namespace zebfake::detail {

State& GetState() {
    // Built on the first call; the language makes that initialisation thread-safe.
    static State state;
    return state;
}

void ObserveCall(const std::string& call) {
    std::function<void(const std::string&)> observer;
    {
        State& state = GetState();
        std::lock_guard guard(state.mutex);
        // Copied so that the observer runs unlocked and may itself call the adapter.
        observer = state.callObserver;
    }
    if (observer) observer(call);
}

uint32_t NewHandle(State& state) {
    const uint32_t handle = state.nextHandle++;
    // Zero means failure to clients, so after 4294967295 the counter wraps to 1.
    if (state.nextHandle == 0) state.nextHandle = 1;
    return handle;
}

std::shared_ptr<BarSeries> FindBarSeries(uint32_t handle) {
    State& state = GetState();
    std::lock_guard guard(state.mutex);
    const auto it = state.bars.find(handle);
    return it == state.bars.end() ? nullptr : it->second;
}

std::shared_ptr<Quote> FindQuote(uint32_t handle) {
    State& state = GetState();
    std::lock_guard guard(state.mutex);
    const auto it = state.quoteHandles.find(handle);
    return it == state.quoteHandles.end() ? nullptr : it->second.quote;
}

std::shared_ptr<Book> FindBook(uint32_t handle) {
    State& state = GetState();
    std::lock_guard guard(state.mutex);
    const auto it = state.bookHandles.find(handle);
    return it == state.bookHandles.end() ? nullptr : it->second.book;
}

void CopyText(const std::string& text, char* buffer, int32_t length) {
    if (!buffer || length <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(length));
    std::memcpy(buffer, text.data(), n);
    // Pads the rest: "IBM" with length 7 is followed by four NULs.
    if (n < static_cast<size_t>(length)) std::memset(buffer + n, 0, length - n);
}

}  // namespace zebfake::detail
