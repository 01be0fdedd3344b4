#pragma once

#include "kqoapi/groups/fnd/fndt_timeinterval.h"

namespace OstraneLP {

// The system clock as the time since 1970-01-01 00:00:00 UTC, to 100 ns.
struct fndtu_SystemTime {
    static fndt_TimeInterval now();
};

}  // namespace OstraneLP
