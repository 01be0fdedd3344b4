/*
 * Takes a one-time gate from open through entered to done. An enter that returns true is closed
 * either by cancel, which opens the gate again, or by leave, which finishes it for good. The rules
 * are checked first with plain lock guards and then through ctqmt_OnceGuard.
 */
#include "kqoapi/groups/ctq/ctqmt_once.h"

#include <gtest/gtest.h>

#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"

namespace OstraneLP {
namespace {

TEST(CtqmtOnce, CancelLetsTheNextEnterRunAgainAndLeaveEndsIt) {
    ctqmt_Once once;
    ctqmt_QLockGuard guard;
    ASSERT_TRUE(once.enter(&guard));
    EXPECT_TRUE(guard.isLocked());
    once.cancel(&guard);
    EXPECT_FALSE(guard.isLocked());
    EXPECT_FALSE(once.isDone());
    ASSERT_TRUE(once.enter(&guard));
    once.leave(&guard);
    EXPECT_TRUE(once.isDone());
    ctqmt_QLockGuard late;
    // A finished gate turns the caller away with its guard unlocked, so a false result leaves
    // nothing to release.
    EXPECT_FALSE(once.enter(&late));
    EXPECT_FALSE(late.isLocked());
}

TEST(CtqmtOnce, GuardsRunTheInitialisationOnce) {
    ctqmt_Once once;
    ctqmt_OnceGuard first(&once);
    ASSERT_TRUE(first.enter());
    EXPECT_TRUE(first.isInProgress());
    first.cancel();
    EXPECT_FALSE(first.isInProgress());
    ASSERT_TRUE(first.enter());
    first.leave();
    first.leave();  // nothing in progress: no effect
    EXPECT_FALSE(first.enter());
    ctqmt_OnceGuard second(&once);
    EXPECT_FALSE(second.enter());
}

TEST(CtqmtOnce, AGuardLeavingScopeInProgressMarksTheGateDone) {
    ctqmt_Once once;
    {
        // Leaving scope counts as success, so an initialisation that fails must call cancel before
        // its guard is destroyed.
        ctqmt_OnceGuard guard(&once);
        ASSERT_TRUE(guard.enter());
    }
    EXPECT_TRUE(once.isDone());
    ctqmt_OnceGuard later(&once);
    EXPECT_FALSE(later.enter());
}

TEST(CtqmtOnce, LeavingWhatWasNotEnteredIsAnAssertion) {
    // A failed assertion throws under this handler, which lets the test observe it and go on.
    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    ctqmt_Once once;
    ctqmt_QLockGuard guard;
    EXPECT_THROW(once.leave(&guard), fnds_LogicError);
    EXPECT_THROW(once.cancel(&guard), fnds_LogicError);
    EXPECT_THROW(ctqmt_OnceGuard().enter(), fnds_LogicError);
}

}  // namespace
}  // namespace OstraneLP
