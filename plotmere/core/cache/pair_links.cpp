#include "plotmere/core/cache/pair_links.h"

#include <atomic>

namespace {

std::atomic<PairUpdateHook> g_hook{nullptr};

}  // namespace

void SetPairUpdateHook(PairUpdateHook hook) {
    g_hook.store(hook);
}

PairUpdateHook GetPairUpdateHook() {
    return g_hook.load();
}
