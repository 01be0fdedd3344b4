#pragma once

#include "kqoapi/groups/ctq/ctqmt_qlock.h"
#include "kqoapi/groups/ctq/ctqs_atomicutil.h"

namespace OstraneLP {

// A gate that lets exactly one caller run an initialisation. Callers that come
// while it runs queue on the gate's lock and, once it is done, pass without
// locking at all.
class ctqmt_Once {
public:
    enum { NOT_ENTERED = 0, IN_PROGRESS = 1, DONE = 2 };

    ctqmt_Once() = default;
    ctqmt_Once(const ctqmt_Once&) = delete;
    ctqmt_Once& operator=(const ctqmt_Once&) = delete;

    // True when the caller is to run the initialisation: the gate's lock is
    // then held through guard until leave or cancel. False once it is done.
    bool enter(ctqmt_QLockGuard* guard);
    // The initialisation finished: every later enter returns false.
    void leave(ctqmt_QLockGuard* guard);
    // The initialisation was abandoned: the next enter runs it again.
    void cancel(ctqmt_QLockGuard* guard);

    bool isDone() const { return ctqs_AtomicUtil::getInt(d_state) == DONE; }

private:
    ctqmt_QLock d_mutex;
    // Changed only under d_mutex; read without it on the fast path.
    ctqs_AtomicUtil::Int d_state{NOT_ENTERED};
};

// One caller's passage through a gate. Leaving scope while the
// initialisation is in progress counts as finishing it.
class ctqmt_OnceGuard {
public:
    explicit ctqmt_OnceGuard(ctqmt_Once* once = nullptr) : d_once(once) {}
    ~ctqmt_OnceGuard();
    ctqmt_OnceGuard(const ctqmt_OnceGuard&) = delete;
    ctqmt_OnceGuard& operator=(const ctqmt_OnceGuard&) = delete;

    // Only while not in progress.
    void setOnce(ctqmt_Once* once);

    bool enter();
    void leave();
    void cancel();
    bool isInProgress() const { return d_state == ctqmt_Once::IN_PROGRESS; }

private:
    ctqmt_QLockGuard d_guard;
    ctqmt_Once* d_once;
    int d_state = ctqmt_Once::NOT_ENTERED;
};

}  // namespace OstraneLP
