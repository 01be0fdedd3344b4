#pragma once

#include "kqoapi/groups/fnd/fndt_datetime.h"

namespace OstraneLP {

// 1970-01-01 00:00:00.000 as a date-time, usable during static initialisation.
struct fndtu_Epoch {
    static const fndt_Datetime& epoch();
};

}  // namespace OstraneLP
