// These tests build the process-wide record pool, which lives for the rest of
// the process. CTest runs every test in a process of its own; by hand, run
// each alone with --gtest_filter.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kqoapi/groups/apq/apql_recordpool.h"
#include "kqoapi/groups/ctq/ctqc_objectpoolreleaser.h"
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using Handle = ctqma_SharedPtr<apql_Record>;

Handle handleFromThePool() {
    apql_RecordPool::Pool& pool = apql_RecordPool::instance();
    return Handle(pool.getObject(), ctqc_ObjectPoolReleaser<apql_Record>(&pool), nullptr);
}

TEST(ApqlProcessWide, RecordPoolIsBuiltOnceOnTheFirstAllocator) {
    // Serves for the rest of the process, as the pool's allocator must.
    static CountingAllocator* const first = new CountingAllocator;
    CountingAllocator later;
    apql_RecordPool::Pool& pool = apql_RecordPool::instance(first);
    EXPECT_EQ(&apql_RecordPool::instance(&later), &pool);
    EXPECT_EQ(&apql_RecordPool::instance(), &pool);
    apql_Record* record = pool.getObject();
    const int before = first->allocations;
    record->fixedFields().setMessage(std::string(1000, 'm'));
    EXPECT_GT(first->allocations, before);
    EXPECT_EQ(later.allocations, 0);
    pool.releaseObject(record);
    EXPECT_EQ(pool.numAvailableObjects(), pool.numObjects());
}

// A handle in static storage made before the pool gives its record back
// after every later static is gone: the pool must still be there (were it
// destroyed at exit, the sanitizer would stop the process at the release).
TEST(ApqlProcessWide, RecordPoolOutlivesHandlesInStaticStorage) {
    static std::optional<Handle> held;
    held = handleFromThePool();
    held->ptr()->fixedFields().setMessage(std::string(500, 'x'));
    EXPECT_EQ(apql_RecordPool::instance().numAvailableObjects(), 0);
}

}  // namespace
}  // namespace OstraneLP
