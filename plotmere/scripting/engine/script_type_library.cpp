/*
 * Holds the process-wide type library and its loader in two atomics. The release stores pair with
 * the acquire loads, so a thread that sees a pointer also sees what was written before it was
 * published.
 */
#include "plotmere/scripting/engine/script_type_library.h"

#include <atomic>

namespace {

std::atomic<const enable::TypeLibrary*> g_library{nullptr};
std::atomic<ScriptTypeLibraryLoader> g_loader{nullptr};

}  // namespace

const enable::TypeLibrary* LoadedScriptTypeLibrary() {
    return g_library.load(std::memory_order_acquire);
}

void SetLoadedScriptTypeLibrary(const enable::TypeLibrary* library) {
    g_library.store(library, std::memory_order_release);
}

void SetScriptTypeLibraryLoader(ScriptTypeLibraryLoader loader) {
    g_loader.store(loader, std::memory_order_release);
}

// A loader that sets no library is called again on the next request.
void RequestScriptTypeLibrary() {
    if (LoadedScriptTypeLibrary() != nullptr) return;
    if (const ScriptTypeLibraryLoader loader = g_loader.load(std::memory_order_acquire)) loader();
}
