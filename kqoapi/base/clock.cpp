/*
 * Gives the current time in seconds from a replaceable function, or from the system clock while
 * none is set.
 */
#include "kqoapi/base/clock.h"

#include "platform/base/local_time.h"

namespace kqoapi {
namespace {

NowFunction g_now = nullptr;

}  // namespace

std::int64_t NowSeconds() {
    return g_now != nullptr ? g_now() : platform::UtcNowSeconds();
}

void SetNowFunction(NowFunction now) {
    g_now = now;
}

}  // namespace kqoapi
