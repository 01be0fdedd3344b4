/*
 * Sets up and resets the state the fake adapter answers from. Each setter changes its field under
 * state.mutex, so tests may call it while another thread uses the adapter. Only RunOnFeedThread
 * stays off that state and just lends a thread to the given function.
 */
#include <thread>

#include "zeb/fake/fake_adapter.h"
#include "zeb/fake/fake_state.h"

namespace zebfake {

using detail::GetState;

void Reset() {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    state.services = 7;
    state.connected = true;
    state.statusCallback = nullptr;
    state.statusUser = 0;
    state.connectFailure = 0;
    state.needsAppInfo = false;
    state.appInfo = {};
    state.callObserver = nullptr;
    state.bars.clear();
    state.histories.clear();
    state.quotes.clear();
    state.quoteHandles.clear();
    state.books.clear();
    state.bookHandles.clear();
    state.chainHandles.clear();
}

void SetServices(uint32_t mask) {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    state.services = mask;
}

void SetConnected(bool connected) {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    state.connected = connected;
}

void SetConnectFailure(int32_t status) {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    state.connectFailure = status;
}

void SetNeedsAppInfo(bool needs) {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    state.needsAppInfo = needs;
}

AppInfo GetAppInfo() {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    // The copy is made while the guard still holds, so the caller gets a consistent snapshot.
    return state.appInfo;
}

void SetCallObserver(std::function<void(const std::string& call)> observer) {
    detail::State& state = GetState();
    std::lock_guard guard(state.mutex);
    state.callObserver = std::move(observer);
}

void RunOnFeedThread(const std::function<void()>& fn) {
    // An exception that leaves fn on this thread ends the process through std::terminate. The
    // caller must not hold a lock fn needs, or the join never returns.
    std::thread feed(fn);
    feed.join();
}

}  // namespace zebfake
