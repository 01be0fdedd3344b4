/*
 * Numbers threads from 1 in the order they first ask for an id.
 */
#include "kqoapi/groups/ctq/ctqmt_threadutil.h"

#include <atomic>

namespace OstraneLP {

int ctqmt_ThreadUtil::selfId() {
    static std::atomic<int> s_lastId{0};
    thread_local const int t_id = ++s_lastId;
    return t_id;
}

}  // namespace OstraneLP
