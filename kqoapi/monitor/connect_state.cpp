/*
 * Holds the process-wide connection settings in one function-local static; a connect time-out of
 * zero or less reads as 6000 ms.
 */
#include "kqoapi/monitor/connect_state.h"

namespace kqoapi {

ConnectState& Connection() {
    static ConnectState state;
    return state;
}

int ConnectTimeoutMs() {
    const int configured = Connection().connectTimeoutMs;
    return configured > 0 ? configured : 6000;
}

bool SocksConfigured() {
    const SocksServer& first = Connection().socks[0];
    return first.address != kUnknownAddress || first.name[0] != '\0';
}

}  // namespace kqoapi
