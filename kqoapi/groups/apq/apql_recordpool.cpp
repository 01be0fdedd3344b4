/*
 * Creates the shared record pool on first use, together with the functor that constructs its
 * records in storage handed to it.
 */
#include "kqoapi/groups/apq/apql_recordpool.h"

#include <new>

#include "kqoapi/groups/ctq/ctqfi_vfunc1f2.h"
#include "kqoapi/groups/fnd/fndma_default.h"

namespace OstraneLP {
namespace {

void createRecord(void* storage, fndma_Allocator* allocator) {
    new (storage) apql_Record(allocator);
}

using RecordCreator = ctqfi_Vfunc1F2<void (*)(void*, fndma_Allocator*), void*, fndma_Allocator*>;

}  // namespace

apql_RecordPool::Pool& apql_RecordPool::instance(fndma_Allocator* allocator) {
    // Raw bytes have no destructor, so nothing tears the pool down at exit. The static pointer's
    // initializer runs once, even if several threads make the first call together.
    alignas(Pool) static unsigned char storage[sizeof(Pool)];
    static Pool* const pool = [allocator] {
        fndma_Allocator* resolved = fndma_Default::allocator(allocator);
        return new (storage) Pool(creator(resolved), resolved);
    }();
    return *pool;
}

apql_RecordPool::Pool::Creator apql_RecordPool::creator(fndma_Allocator* allocator) {
    fndma_Allocator* resolved = fndma_Default::allocator(allocator);
    return Pool::Creator(fndfr_Counted::create<RecordCreator>(resolved, &createRecord, resolved));
}

}  // namespace OstraneLP
