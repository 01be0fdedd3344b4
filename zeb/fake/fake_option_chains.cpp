/*
 * Hands out handles for option chains that hold no options. Create and release just edit the
 * handle set under the state mutex, while the readers answer zero or null whatever the handle.
 */
#include "zeb/fake/fake_state.h"

using zebfake::detail::GetState;

int32_t zebfake::ChainHandleCount() {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    return static_cast<int32_t>(state.chainHandles.size());
}

// Chains as the real adapter serves them: handles with a lock and no options.
extern "C" {

uint32_t ZEBOCCreate(const char* symbol, ZEBDataCallback, uint32_t) {
    if (!symbol) return 0;
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    const uint32_t handle = zebfake::detail::NewHandle(state);
    // The handle comes from the counter shared with quotes and books; symbol and callback are not
    // kept.
    state.chainHandles.insert(handle);
    return handle;
}

// Zero means no data yet, as in ZEBQInit.
int32_t ZEBOCInit(uint32_t) {
    return 0;
}

void ZEBOCRelease(uint32_t handle) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.chainHandles.erase(handle);
}

void ZEBOCLock(uint32_t) {}

void ZEBOCUnlock(uint32_t) {}

int32_t ZEBOCCallCount(uint32_t) {
    return 0;
}

int32_t ZEBOCPutCount(uint32_t) {
    return 0;
}

OPTION_DATA* ZEBOCCall(uint32_t, int32_t) {
    return nullptr;
}

OPTION_DATA* ZEBOCPut(uint32_t, int32_t) {
    return nullptr;
}

}  // extern "C"
