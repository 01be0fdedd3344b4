/*
 * Keeps the process's one table of installed kinds, built on first use so that installing doesn't
 * depend on static initialisation order.
 */
#include "plotmere/charts/view/child_view_kinds.h"

#include <map>
#include <utility>

namespace {

std::map<int32_t, ChildViewKind>& Kinds() {
    static std::map<int32_t, ChildViewKind> kinds;
    return kinds;
}

}  // namespace

void InstallChildViewKind(int32_t kind, ChildViewKind entry) {
    if (!entry.makeView) {
        Kinds().erase(kind);
        return;
    }
    // Installing other kinds leaves pointers from FindChildViewKind valid; erasing this one ends
    // them.
    Kinds()[kind] = std::move(entry);
}

const ChildViewKind* FindChildViewKind(int32_t kind) {
    const auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : &it->second;
}
