#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace zeb {

// The object locks this thread entered through a handle (ZEBQLock, ZEBL2Lock, ...), innermost
// last. Leaving goes to the object that was entered, found by the handle used to enter it, not
// through the handle table: a program that releases its handle between the two calls still lets
// go of the lock, which the receive thread would otherwise wait for forever.
class HeldLocks {
public:
    // Enters mutex and remembers it under handle; `object` (the mutex's owner) is kept alive
    // until the matching Leave.
    static void Enter(std::uint32_t handle, std::shared_ptr<void> object,
                      std::recursive_mutex& mutex);

    // Leaves the innermost lock this thread entered through handle; nothing when it holds none.
    static void Leave(std::uint32_t handle);
};

}  // namespace zeb
