#include "zeb/adapter/held_locks.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/clients/client_owner.h"
#include "zeb/zeb.h"

// The lock functions of quotes, level-2 books and option chains are one operation: enter or
// leave the lock of whatever the handle belongs to.
namespace {

void EnterOwnerLock(uint32_t handle) {
    const auto client = zeb::TheAdapter().ClientHandles().Find(handle);
    if (!client) return;
    const std::shared_ptr<zeb::CZebClientOwner>& owner = client->Owner();
    zeb::HeldLocks::Enter(handle, owner, owner->Mutex());
}

}  // namespace

extern "C" {

void ZEBQLock(uint32_t handle) {
    EnterOwnerLock(handle);
}

void ZEBQUnlock(uint32_t handle) {
    zeb::HeldLocks::Leave(handle);
}

void ZEBL2Lock(uint32_t handle) {
    EnterOwnerLock(handle);
}

void ZEBL2Unlock(uint32_t handle) {
    zeb::HeldLocks::Leave(handle);
}

void ZEBOCLock(uint32_t handle) {
    EnterOwnerLock(handle);
}

void ZEBOCUnlock(uint32_t handle) {
    zeb::HeldLocks::Leave(handle);
}

}  // extern "C"
