#include "plotmere/dialogs/indexes/index_lists_host.h"

namespace dialogs {
namespace {

const IndexListsHost* g_host = nullptr;

}  // namespace

void SetIndexListsHost(const IndexListsHost* host) {
    g_host = host;
}

const IndexListsHost* GetIndexListsHost() {
    return g_host;
}

}  // namespace dialogs
