/*
 * Keeps one process-wide context pointer, null until set, without owning it.
 */
#include "kqoapi/monitor/current_context.h"

namespace kqoapi {
namespace {

bMonitor* g_current = nullptr;

}  // namespace

bMonitor* CurrentContext() {
    return g_current;
}

void SetCurrentContext(bMonitor* context) {
    g_current = context;
}

}  // namespace kqoapi
