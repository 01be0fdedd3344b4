#pragma once

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/immediate_send.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/socket_create.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/reply/tick_features.h"

namespace kqoapi::testing {

// Puts back the library's process-wide settings a test with real sockets changes. The first
// real socket installs the socket writer for immediate sends, and it outlives the connection:
// without this, a later test whose peers have made-up socket numbers writes its notices to
// sockets that don't exist (-1983) instead of queueing them.
class ProcessStateGuard {
public:
    ProcessStateGuard() : m_library(Global()), m_sizes(GetLibrarySizes()) {}

    ~ProcessStateGuard() {
        SetImmediateSender(nullptr);
        SetBindAttempt(nullptr);
        ResetBindRotation();
        Connection() = ConnectState{};
        GetLibrarySizes() = m_sizes;
        GetTickFeatures() = TickFeatures{};
        SetRegistryFolder({});
        Global() = m_library;
    }

    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

private:
    LibraryState m_library;
    LibrarySizes m_sizes;
};

}  // namespace kqoapi::testing
