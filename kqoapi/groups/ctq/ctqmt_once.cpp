/*
 * Moves a gate's state from NOT_ENTERED to IN_PROGRESS and then to DONE, or back again on cancel.
 * The enter that wins returns with the queue lock still held in the caller's guard, and leave or
 * cancel releases it. The once guard mirrors the state for one caller, so its destructor knows
 * whether a passage is still open.
 */
#include "kqoapi/groups/ctq/ctqmt_once.h"

#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

bool ctqmt_Once::enter(ctqmt_QLockGuard* guard) {
    if (isDone()) return false;
    guard->setQLock(&d_mutex);
    guard->lock();
    // Read again under the lock: a caller that queued behind the initialiser finds DONE here, or
    // NOT_ENTERED after a cancel and then takes over.
    const int state = ctqs_AtomicUtil::getInt(d_state);
    if (state == NOT_ENTERED) {
        ctqs_AtomicUtil::swapInt(&d_state, IN_PROGRESS);
        return true;
    }
    // Whoever set IN_PROGRESS holds the lock until it leaves or cancels.
    if (state == IN_PROGRESS) FNDS_ASSERT(!"Can't get here!");
    guard->unlock();
    return false;
}

void ctqmt_Once::leave(ctqmt_QLockGuard* guard) {
    FNDS_ASSERT(IN_PROGRESS == ctqs_AtomicUtil::getInt(d_state));
    // Set before unlocking, so that the next queued caller finds DONE and not IN_PROGRESS.
    ctqs_AtomicUtil::swapInt(&d_state, DONE);
    guard->unlock();
}

void ctqmt_Once::cancel(ctqmt_QLockGuard* guard) {
    FNDS_ASSERT(IN_PROGRESS == ctqs_AtomicUtil::getInt(d_state));
    ctqs_AtomicUtil::swapInt(&d_state, NOT_ENTERED);
    guard->unlock();
}

ctqmt_OnceGuard::~ctqmt_OnceGuard() {
    // Runs before d_guard is destroyed, whose own destructor would release the lock but leave the
    // gate IN_PROGRESS.
    if (d_state == ctqmt_Once::IN_PROGRESS) d_once->leave(&d_guard);
}

void ctqmt_OnceGuard::setOnce(ctqmt_Once* once) {
    FNDS_ASSERT(ctqmt_Once::IN_PROGRESS != d_state);
    if (d_state == ctqmt_Once::IN_PROGRESS) return;
    d_once = once;
    d_state = ctqmt_Once::NOT_ENTERED;
}

bool ctqmt_OnceGuard::enter() {
    if (d_state == ctqmt_Once::DONE) return false;
    FNDS_ASSERT(ctqmt_Once::IN_PROGRESS != d_state);
    FNDS_ASSERT(d_once);
    if (d_state == ctqmt_Once::IN_PROGRESS || d_once == nullptr) return false;
    if (!d_once->enter(&d_guard)) {
        d_state = ctqmt_Once::DONE;
        return false;
    }
    d_state = ctqmt_Once::IN_PROGRESS;
    return true;
}

void ctqmt_OnceGuard::leave() {
    if (d_state != ctqmt_Once::IN_PROGRESS) return;
    d_once->leave(&d_guard);
    d_state = ctqmt_Once::DONE;
}

void ctqmt_OnceGuard::cancel() {
    if (d_state != ctqmt_Once::IN_PROGRESS) return;
    d_once->cancel(&d_guard);
    d_state = ctqmt_Once::NOT_ENTERED;
}

}  // namespace OstraneLP
