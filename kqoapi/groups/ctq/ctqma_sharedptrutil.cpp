/*
 * Makes a byte buffer whose count and data share one block, so releasing the last reference frees
 * both.
 */
#include "kqoapi/groups/ctq/ctqma_sharedptrutil.h"

#include "kqoapi/groups/ctq/ctqma_sharedptrinplacerepimpl.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

ctqma_SharedPtr<char> ctqma_SharedPtrUtil::createInplaceBuffer(int size,
                                                               fndma_Allocator* allocator) {
    FNDS_ASSERT(0 <= size);
    auto* rep = ctqma_SharedPtr_InplaceRepImpl<char>::create(size < 0 ? 0 : size,
                                                             fndma_Default::allocator(allocator));
    // The new representation already counts one reference, which this pointer takes over without
    // acquireRef.
    return ctqma_SharedPtr<char>(rep->ptr(), rep);
}

}  // namespace OstraneLP
