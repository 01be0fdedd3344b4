/*
 * Answers the route, resubscribe and network-probe exports with fixed results: the probe returns 0
 * and the others -1908, without looking at the context, so a null one gets the same answer.
 */
#include "kqoapi/api/admin_exports.h"

using kqoapi::bMonitor;

namespace {

constexpr int kNotSupported = -1908;

}  // namespace

extern "C" int kqo_resubscribe(bMonitor*) {
    return kNotSupported;
}

extern "C" int kqo_route_add(bMonitor*) {
    return kNotSupported;
}

extern "C" int kqo_route_delete(bMonitor*) {
    return kNotSupported;
}

extern "C" int kqo_route_file(bMonitor*) {
    return kNotSupported;
}

extern "C" int kqo_route_replace(bMonitor*) {
    return kNotSupported;
}

extern "C" int kqo_probe_network(bMonitor*) {
    return 0;
}
