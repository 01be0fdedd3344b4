/*
 * Holds the process-wide mutex, built thread-safely on first use.
 */
#include "zeb/kqo/kqo_api_lock.h"

namespace zeb {

std::mutex& KqoApiLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace zeb
