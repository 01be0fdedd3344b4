#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>

#include "zeb/adapter/zeb_adapter.h"

namespace zeb::testing {

// Asks the service for one security's extended header (a kind-38 reply). When `requestId` is
// given the id is stored inside the call, under the API lock, so the reply can't be read before
// the id is known.
inline int RequestHeader(CZebAdapter& adapter, const char* security,
                         std::atomic<int>* requestId = nullptr) {
    // A 32-byte security slot, terminated unless the text fills it.
    char slot[32] = {};
    std::memcpy(slot, security, std::min(std::strlen(security), sizeof slot));
    return adapter.Request([&](const KqoImports& kqo, KqoContext* context) {
        const int id = kqo.getheaderx(context, 1, 0, 1, slot);
        if (requestId != nullptr) requestId->store(id);
        return id;
    });
}

}  // namespace zeb::testing
