#include "kqoapi/groups/fnd/fndtu_epoch.h"

namespace OstraneLP {
namespace {

// Constant-initialised, so no start-up order can observe it unset.
constexpr fndt_Datetime kEpoch(fndt_Date::fromSerial(719165),
                               fndt_Time::fromMillisecondsFromMidnight(0));

}  // namespace

const fndt_Datetime& fndtu_Epoch::epoch() {
    return kEpoch;
}

}  // namespace OstraneLP
