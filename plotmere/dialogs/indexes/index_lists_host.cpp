/*
 * Keeps one process-wide pointer to the host; setting it replaces the previous one without
 * deleting it.
 */
#include "plotmere/dialogs/indexes/index_lists_host.h"

namespace dialogs {
namespace {

const IndexListsHost* g_indexListsHost = nullptr;

}  // namespace

void SetIndexListsHost(const IndexListsHost* host) {
    g_indexListsHost = host;
}

const IndexListsHost* GetIndexListsHost() {
    return g_indexListsHost;
}

}  // namespace dialogs
