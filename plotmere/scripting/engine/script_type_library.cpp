#include "plotmere/scripting/engine/script_type_library.h"

#include <atomic>

namespace {

std::atomic<const enable::TypeLibrary*> g_library{nullptr};

}  // namespace

const enable::TypeLibrary* LoadedScriptTypeLibrary() {
    return g_library.load(std::memory_order_acquire);
}

void SetLoadedScriptTypeLibrary(const enable::TypeLibrary* library) {
    g_library.store(library, std::memory_order_release);
}
