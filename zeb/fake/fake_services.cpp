#include "zeb/fake/fake_state.h"

using zebfake::detail::GetState;

extern "C" {

void ZEBSetStatusCallback(ZEBStatusCallback callback, uint32_t user) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.statusCallback = callback;
    state.statusUser = user;
}

int32_t ZEBConnect(void) {
    auto& state = GetState();
    ZEBStatusCallback callback = nullptr;
    uint32_t user = 0;
    {
        std::lock_guard guard(state.mutex);
        state.connected = true;
        callback = state.statusCallback;
        user = state.statusUser;
    }
    if (callback) callback(ZEB_STATUS_CONNECTED, user);
    return 1;
}

void ZEBDisconnect(void) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.connected = false;
}

uint32_t ZEBGetServices(void) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    return state.services;
}

void ZEBGetServiceName(char* buffer, int32_t length) {
    zebfake::detail::CopyText("Ostrane", buffer, length);
}

}  // extern "C"
