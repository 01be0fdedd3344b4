#include "kqoapi/groups/fnd/fndma_default.h"

#include <atomic>
#include <cstdint>

#include "kqoapi/groups/fnd/fndma_newdeleteallocator.h"

namespace OstraneLP {
namespace {

// The pointer and the lock flag share one atomic word (the lock in the low bit,
// free because allocators are pointer-aligned) so that a set racing with the
// first use can never change the allocator after it was handed out.
constexpr std::uintptr_t kLocked = 1;
std::atomic<std::uintptr_t> s_state{0};

fndma_Allocator* pointerOf(std::uintptr_t state) {
    return reinterpret_cast<fndma_Allocator*>(state & ~kLocked);
}

std::uintptr_t wordOf(fndma_Allocator* allocator) {
    return reinterpret_cast<std::uintptr_t>(allocator);
}

}  // namespace

int fndma_Default::setDefaultAllocator(fndma_Allocator* allocator) {
    std::uintptr_t state = s_state.load();
    do {
        if (state & kLocked) return -1;
    } while (!s_state.compare_exchange_weak(state, wordOf(allocator)));
    return 0;
}

void fndma_Default::storeDefaultAllocator(fndma_Allocator* allocator) {
    std::uintptr_t state = s_state.load();
    while (!s_state.compare_exchange_weak(state, wordOf(allocator) | (state & kLocked))) {
    }
}

fndma_Allocator* fndma_Default::defaultAllocator() {
    std::uintptr_t state = s_state.load();
    while (!(state & kLocked)) {
        fndma_Allocator* current = pointerOf(state);
        if (current == nullptr) current = &fndma_NewDeleteAllocator::singleton();
        if (s_state.compare_exchange_weak(state, wordOf(current) | kLocked)) break;
    }
    return pointerOf(s_state.load());
}

}  // namespace OstraneLP
