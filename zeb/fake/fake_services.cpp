/*
 * Serves the connection, service and application-info calls from the shared state. Most functions
 * first report their name through ObserveCall and then lock the state mutex; that order matters,
 * since ObserveCall takes the same non-recursive mutex.
 */
#include "zeb/fake/fake_state.h"

using zebfake::detail::GetState;
using zebfake::detail::ObserveCall;

extern "C" {

void ZEBSetStatusCallback(ZEBStatusCallback callback, uint32_t user) {
    ObserveCall("ZEBSetStatusCallback");
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.statusCallback = callback;
    state.statusUser = user;
}

// With connectFailure at 0 the state becomes connected, the callback gets ZEB_STATUS_CONNECTED and
// the result is 1. Any other value is passed to the callback as the status, and the result is 0.
int32_t ZEBConnect(void) {
    ObserveCall("ZEBConnect");
    auto& state = GetState();
    ZEBStatusCallback callback = nullptr;
    uint32_t user = 0;
    int32_t failure = 0;
    {
        std::lock_guard guard(state.mutex);
        failure = state.connectFailure;
        state.connected = failure == 0;
        callback = state.statusCallback;
        user = state.statusUser;
    }
    // Called from copies after the mutex is free, so the callback can call ZEBGetServices or
    // ZEBDisconnect without a deadlock.
    if (callback) callback(failure != 0 ? failure : ZEB_STATUS_CONNECTED, user);
    return failure == 0 ? 1 : 0;
}

void ZEBDisconnect(void) {
    ObserveCall("ZEBDisconnect");
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.connected = false;
}

uint32_t ZEBGetServices(void) {
    ObserveCall("ZEBGetServices");
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    return state.services;
}

void ZEBGetServiceName(char* buffer, int32_t length) {
    zebfake::detail::CopyText("Ostrane", buffer, length);
}

int32_t ZEBNeedsAppInfo(void) {
    ObserveCall("ZEBNeedsAppInfo");
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    return state.needsAppInfo ? 1 : 0;
}

void ZEBSetAppInfo(const char* name, int32_t major, int32_t minor, int32_t build, int32_t other) {
    ObserveCall("ZEBSetAppInfo");
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    // A null name is stored as empty, because a std::string cannot be built from a null pointer.
    state.appInfo = {true, name ? name : "", major, minor, build, other};
}

const char* ZEBGetHelpURL(void) {
    return "https://help.feed.example/index.html";
}

const char* ZEBGetSymbolURL(void) {
    return "https://help.feed.example/symbols.html";
}

}  // extern "C"
