#pragma once

namespace OstraneLP {

// The calling thread's 32-bit id. Ids are handed out from a process-wide
// counter on a thread's first call, so they are never 0 and never reused while
// the process runs: a lock that remembers its owner by id cannot mistake a
// later thread for an ended one. Ids are compared for equality only.
struct ctqmt_ThreadUtil {
    static int selfId();
};

}  // namespace OstraneLP
