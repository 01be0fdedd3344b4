/*
 * Keeps one TickFeatures object, created on first use and shared by callers.
 */
#include "kqoapi/reply/tick_features.h"

namespace kqoapi {

TickFeatures& GetTickFeatures() {
    static TickFeatures features;
    return features;
}

}  // namespace kqoapi
