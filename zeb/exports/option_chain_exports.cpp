/*
 * Gives the program handles on option chains and reads calls and puts through them. A handle is
 * added by ZEBOCCreate under the chain's symbol, and ZEBOCRelease detaches it again. The getters
 * share ReadChain, which finds the chain, locks it for one read and falls back to 0 or null.
 */
#include <mutex>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/clients/client_registry.h"
#include "zeb/options/option_chain.h"
#include "zeb/zeb.h"

namespace {

using zeb::CZebOptionChain;

// What read(chain) gives, read under the chain's lock; fallback for a handle that names no chain.
template <typename Read, typename Result>
Result ReadChain(uint32_t handle, Read read, Result fallback) {
    const auto found = zeb::FindClient<CZebOptionChain>(zeb::TheAdapter().ClientHandles(), handle);
    if (!found) return fallback;
    std::lock_guard lock(found.owner->Mutex());
    return read(*found.owner);
}

}  // namespace

extern "C" {

uint32_t ZEBOCCreate(const char* symbol, ZEBDataCallback callback, uint32_t user) {
    if (symbol == nullptr) return 0;
    auto& adapter = zeb::TheAdapter();
    const auto handle =
        zeb::AddClientHandle(&adapter.ClientHandles(), adapter.OptionChains(), symbol,
                             zeb::CZebClientHandle::ProgramCallback(callback, user));
    return handle ? handle->Id() : 0;
}

// Chains have no source: nothing is requested.
int32_t ZEBOCInit(uint32_t) {
    return 0;
}

void ZEBOCRelease(uint32_t handle) {
    auto& adapter = zeb::TheAdapter();
    const auto found = zeb::TakeClient<CZebOptionChain>(adapter.ClientHandles(), handle);
    // ZEBOCInit requests nothing for a chain, so the function passed along here has nothing to
    // undo.
    if (found) zeb::DetachClient(adapter.OptionChains(), *found.owner, *found.handle, [] {});
}

int32_t ZEBOCCallCount(uint32_t handle) {
    return ReadChain(
        handle, [](const CZebOptionChain& chain) { return chain.CallCount(); }, 0);
}

int32_t ZEBOCPutCount(uint32_t handle) {
    return ReadChain(
        handle, [](const CZebOptionChain& chain) { return chain.PutCount(); }, 0);
}

// The pointer outlives the lock ReadChain took to fetch it. ZEBOCLock enters the same owner's
// mutex, so a program that needs the chain held still while it reads the option keeps that lock
// around both the call and the reading.
OPTION_DATA* ZEBOCCall(uint32_t handle, int32_t index) {
    return ReadChain(
        handle, [index](const CZebOptionChain& chain) { return chain.Call(index); },
        static_cast<OPTION_DATA*>(nullptr));
}

OPTION_DATA* ZEBOCPut(uint32_t handle, int32_t index) {
    return ReadChain(
        handle, [index](const CZebOptionChain& chain) { return chain.Put(index); },
        static_cast<OPTION_DATA*>(nullptr));
}

}  // extern "C"
