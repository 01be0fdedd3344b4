#include "kqoapi/groups/fnd/fndma_newdeleteallocator.h"

#include <new>

namespace OstraneLP {

fndma_NewDeleteAllocator& fndma_NewDeleteAllocator::singleton() {
    // A function-local static makes a concurrent first call safe; building in
    // place keeps the object alive past static destruction.
    alignas(
        fndma_NewDeleteAllocator) static unsigned char storage[sizeof(fndma_NewDeleteAllocator)];
    static fndma_NewDeleteAllocator* const instance = new (storage) fndma_NewDeleteAllocator;
    return *instance;
}

void* fndma_NewDeleteAllocator::allocate(int size) {
    if (size <= 0) return nullptr;
    return ::operator new(static_cast<std::size_t>(size));
}

void fndma_NewDeleteAllocator::deallocate(void* address) {
    ::operator delete(address);
}

}  // namespace OstraneLP
