/*
 * Checks a record buffer whose byte budget covers both its records and the queue that holds their
 * handles. Each record costs its dynamic size plus a fixed part, and the queue's share grows as
 * its ring doubles. A push that does not fit makes room at the opposite end, or is refused when
 * the record cannot fit even alone. Small cases fix the limits by hand, and a random run compares
 * the buffer with a simple model of the same rule.
 */
#include "kqoapi/groups/apq/apql_fixedsizerecordbuffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "kqoapi/groups/apq/tests/record_handles.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

using Buffer = apql_FixedSizeRecordBuffer;
using Handle = RecordHandles::Handle;

// Charged for every record on top of its dynamic size.
constexpr int kRecord = Buffer::FIXED_RECORD_SIZE;
constexpr int kEntry = static_cast<int>(sizeof(apql_RecordRing::Entry));

// The queue's own bytes with room for capacity handles.
constexpr int queueBytes(int capacity) {
    // A queue that has never grown holds no block and costs nothing; after that the whole ring is
    // charged, whether its slots are in use or not.
    return capacity == 0 ? 0 : capacity * kEntry + 8;
}

// Records of dynamic size 408 cost 600 each.
constexpr int kSmall = 408;
constexpr int kSmallCost = kSmall + kRecord;

// The buffers and handles are locals of the tests, so they are gone when the destructor checks
// that the allocator has no live block.
class ApqlFixedSizeRecordBuffer : public ::testing::Test {
protected:
    ~ApqlFixedSizeRecordBuffer() override {
        EXPECT_TRUE(allocator.live.empty());
        EXPECT_EQ(allocator.unknownFrees, 0);
    }

    Handle record(int dynamicSize, const char* message = "") {
        return RecordHandles::make(dynamicSize, message, &allocator);
    }
    // Returns the messages from front to back and leaves the buffer as it was: after length()
    // rounds of moving the front to the back, the order is the first one again. Nothing is
    // evicted, since each pop frees the room its push needs.
    static std::vector<std::string> messages(Buffer& buffer) {
        std::vector<std::string> result;
        // Pop from the front and push back again, to read in order.
        const int n = buffer.length();
        for (int i = 0; i < n; ++i) {
            // A handle of its own, because popFront drops the buffer's reference before the record
            // is pushed again.
            const Handle handle = buffer.front();
            result.push_back(handle.ptr()->fixedFields().message());
            buffer.popFront();
            EXPECT_EQ(buffer.pushBack(handle), 0);
        }
        return result;
    }

    RecordingAllocator allocator;
};

TEST_F(ApqlFixedSizeRecordBuffer, RefusesARecordThatCannotFitAlone) {
    Buffer buffer(1000, &allocator);
    // 904 is the nearest a record comes to 900: blocks are counted in eights.
    EXPECT_EQ(buffer.pushBack(record(904)), -1);
    EXPECT_EQ(buffer.pushFront(record(904)), -1);
    EXPECT_EQ(buffer.length(), 0);
    EXPECT_EQ(buffer.totalSize(), 0);
    // Still 0: a record too large for the bare budget is refused before the queue allocates any
    // slot.
    EXPECT_EQ(buffer.queueSize(), 0);
    EXPECT_EQ(buffer.pushBack(record(600)), 0);
    EXPECT_EQ(buffer.totalSize(), 600 + kRecord);
    EXPECT_EQ(buffer.queueSize(), queueBytes(8));
}

// A record that fits only while the queue holds no memory is refused once the
// queue has grown to take it; the queue stays grown.
TEST_F(ApqlFixedSizeRecordBuffer, RefusesARecordThatTheQueuesGrowthLeavesNoRoomFor) {
    Buffer buffer(1000, &allocator);
    // It costs exactly 1000, the whole budget, which is enough only while the queue costs nothing.
    const Handle exact = record(1000 - kRecord);
    EXPECT_EQ(buffer.pushBack(exact), -1);
    EXPECT_EQ(buffer.length(), 0);
    EXPECT_EQ(buffer.totalSize(), 0);
    EXPECT_EQ(buffer.queueSize(), queueBytes(8));
    // The refused push keeps no reference; only the test's own is left.
    EXPECT_EQ(exact.numReferences(), 1);
    // With eight slots in place this record costs just what remains, and an exact fit is accepted.
    EXPECT_EQ(buffer.pushFront(record(1000 - kRecord - queueBytes(8))), 0);
}

TEST_F(ApqlFixedSizeRecordBuffer, PushBackEvictsTheOldestAndPushFrontTheNewest) {
    // Exactly three records of 600 fit beside the eight slots, so a fourth must push one out.
    Buffer buffer(queueBytes(8) + 3 * kSmallCost, &allocator);
    const Handle first = record(kSmall, "1");
    EXPECT_EQ(buffer.pushBack(first), 0);
    EXPECT_EQ(buffer.pushBack(record(kSmall, "2")), 0);
    EXPECT_EQ(buffer.pushBack(record(kSmall, "3")), 0);
    EXPECT_EQ(buffer.totalSize(), 3 * kSmallCost);
    // One reference is the test's and one the buffer's; eviction must bring it back to 1.
    EXPECT_EQ(first.numReferences(), 2);

    EXPECT_EQ(buffer.pushBack(record(kSmall, "4")), 0);
    EXPECT_EQ(messages(buffer), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(first.numReferences(), 1);

    EXPECT_EQ(buffer.pushFront(record(kSmall, "0")), 0);
    // Pushing at the front evicted "4", the newest, and kept the older "2" and "3".
    EXPECT_EQ(messages(buffer), (std::vector<std::string>{"0", "2", "3"}));

    // One record costing two pushes out two.
    EXPECT_EQ(buffer.pushBack(record(2 * kSmallCost - kRecord, "big")), 0);
    EXPECT_EQ(messages(buffer), (std::vector<std::string>{"3", "big"}));
    // "big" costs 1200 and "3" costs 600, which is again the full 1800.
    EXPECT_EQ(buffer.totalSize(), 3 * kSmallCost);
}

// Random pushes and pops against a model of the budget rule: the same records
// kept in the same order, the same results, and after every push the records
// within the budget less the queue's own bytes.
TEST_F(ApqlFixedSizeRecordBuffer, FollowsTheBudgetRuleOverRandomOperations) {
    // The fixed seed gives the same sequence in every run, so a failing step can be repeated.
    std::mt19937 random(7);
    const int budget = 6000;
    Buffer buffer(budget, &allocator);
    struct Kept {
        // Only compared with the buffer's pointers, never followed, so it may outlast the record.
        const apql_Record* record;
        int cost;
    };
    std::deque<Kept> model;
    int capacity = 0;
    std::int64_t total = 0;
    int refused = 0;
    int evicted = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // 0 to 2 push at the back, 3 pushes at the front and 4 pops the back.
        const int action = static_cast<int>(random() % 5);
        if (action == 4) {
            if (model.empty()) continue;
            total -= model.back().cost;
            model.pop_back();
            buffer.popBack();
        } else {
            // Sizes run from 408 to 6000 in eights, so costs run from 600 to 6192 and some exceed
            // the budget of 6000 even with an empty queue.
            const int dynamicSize = 408 + 8 * static_cast<int>(random() % 700);
            const int cost = dynamicSize + kRecord;
            const Handle handle = record(dynamicSize);
            const bool front = action == 3;
            int expected = -1;
            // The cost is tested twice, at the present capacity and again after growth. Growth
            // stays even when the second test fails.
            if (cost + queueBytes(capacity) <= budget) {
                if (static_cast<int>(model.size()) == capacity)
                    capacity = capacity ? 2 * capacity : 8;
                if (cost + queueBytes(capacity) <= budget) {
                    expected = 0;
                    total += cost;
                    front ? model.push_front({handle.ptr(), cost})
                          : model.push_back({handle.ptr(), cost});
                }
                // Outside the test above on purpose: a refused record may have made the queue
                // grow, and the larger queue can then force out records already held.
                while (!model.empty() && budget < queueBytes(capacity) + total) {
                    // A push at the front takes victims from the back, and a push at the back from
                    // the front, so the new record goes last of all.
                    total -= front ? model.back().cost : model.front().cost;
                    front ? model.pop_back() : model.pop_front();
                    ++evicted;
                }
            }
            refused += expected == -1;
            ASSERT_EQ(front ? buffer.pushFront(handle) : buffer.pushBack(handle), expected);
            EXPECT_LE(buffer.totalSize(), budget - buffer.queueSize());
        }
        ASSERT_EQ(buffer.length(), static_cast<int>(model.size()));
        ASSERT_EQ(buffer.totalSize(), total);
        ASSERT_EQ(buffer.queueSize(), queueBytes(capacity));
        if (!model.empty()) {
            ASSERT_EQ(buffer.front().ptr(), model.front().record);
            ASSERT_EQ(buffer.back().ptr(), model.back().record);
        }
    }
    // Make sure the run really reached refusals and evictions; without them the comparison would
    // prove little.
    EXPECT_GT(refused, 10);
    EXPECT_GT(evicted, 50);
}

TEST_F(ApqlFixedSizeRecordBuffer, PopsAndRemoveAllGiveTheRecordsBack) {
    Buffer buffer(100000, &allocator);
    std::vector<Handle> handles;
    for (int i = 0; i < 20; ++i) {  // past the first growth of the ring
        handles.push_back(record(kSmall + 8 * i));
        // Even numbers go to the back and odd ones to the front, which gives 19, 17, ... 1, 0, 2,
        // ... 18 from front to back.
        ASSERT_EQ(i % 2 ? buffer.pushFront(handles.back()) : buffer.pushBack(handles.back()), 0);
    }
    EXPECT_EQ(buffer.front().ptr(), handles[19].ptr());
    EXPECT_EQ(buffer.back().ptr(), handles[18].ptr());
    buffer.popFront();
    buffer.popBack();
    EXPECT_EQ(handles[19].numReferences(), 1);
    EXPECT_EQ(handles[18].numReferences(), 1);
    EXPECT_EQ(buffer.length(), 18);
    // Record i costs 600 + 8 * i. With 18 and 19 gone, 0 to 17 remain: 10800 + 8 * 153 = 12024.
    EXPECT_EQ(buffer.totalSize(), 18 * kSmallCost + 8 * (0 + 17) * 18 / 2);
    buffer.removeAll();
    EXPECT_EQ(buffer.length(), 0);
    EXPECT_EQ(buffer.totalSize(), 0);
    // Twenty records took the ring from 8 through 16 to 32 slots, and emptying the buffer does not
    // shrink it.
    EXPECT_EQ(buffer.queueSize(), queueBytes(32));
    for (const Handle& handle : handles) EXPECT_EQ(handle.numReferences(), 1);
    EXPECT_EQ(buffer.pushBack(handles[0]), 0);
}

// The total counts each record at the size it had when pushed, so a record
// that changes while it waits cannot leave the buffer counting bytes it does
// not hold.
TEST_F(ApqlFixedSizeRecordBuffer, CountsEachRecordAtItsSizeWhenPushed) {
    Buffer buffer(queueBytes(8) + 2 * kSmallCost, &allocator);
    const Handle changing = record(kSmall);
    EXPECT_EQ(buffer.pushBack(changing), 0);
    changing.ptr()->userFields().removeAllElements();  // shrinks it
    EXPECT_EQ(buffer.pushBack(record(kSmall)), 0);
    EXPECT_EQ(buffer.pushBack(record(kSmall)), 0);  // evicts the changed one
    // The changed record leaves with the 600 it was counted at on entry. Taking off its smaller
    // present size would leave the total above 1200 here and above 0 after the pops.
    EXPECT_EQ(buffer.totalSize(), 2 * kSmallCost);
    EXPECT_EQ(changing.numReferences(), 1);
    buffer.popBack();
    buffer.popBack();
    EXPECT_EQ(buffer.totalSize(), 0);
}

TEST_F(ApqlFixedSizeRecordBuffer, SequencesNestOnOneThread) {
    Buffer buffer(10000, &allocator);
    buffer.beginSequence();
    // The same thread opens a second sequence and pushes inside it; neither may block on the
    // first. Each begin needs its own end.
    buffer.beginSequence();
    EXPECT_EQ(buffer.pushBack(record(kSmall)), 0);
    buffer.endSequence();
    EXPECT_EQ(buffer.length(), 1);
    buffer.endSequence();
}

TEST_F(ApqlFixedSizeRecordBuffer, EmptyEndsAndNullHandlesAreAssertions) {
    Buffer buffer(10000, &allocator);
    {
        fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
        EXPECT_THROW(buffer.popBack(), fnds_LogicError);
        EXPECT_THROW(buffer.popFront(), fnds_LogicError);
        EXPECT_THROW(buffer.back(), fnds_LogicError);
        EXPECT_THROW(buffer.front(), fnds_LogicError);
        EXPECT_THROW(buffer.pushBack(Handle()), fnds_LogicError);
    }
    // With assertions passed over, the calls on an empty buffer must do no harm: pops change
    // nothing, the ends give null handles and a null push returns -1.
    fnds_AssertHandlerGuard handler(&fnds_Assert::failNoop);
    buffer.popBack();
    buffer.popFront();
    EXPECT_FALSE(buffer.back());
    EXPECT_FALSE(buffer.front());
    EXPECT_EQ(buffer.pushFront(Handle()), -1);
    EXPECT_EQ(buffer.length(), 0);
    EXPECT_EQ(buffer.totalSize(), 0);
}

TEST_F(ApqlFixedSizeRecordBuffer, DestructionReleasesEveryRecord) {
    // Held outside the block, so its count can be read after the buffer is gone.
    const Handle kept = record(kSmall);
    {
        Buffer buffer(10000, &allocator);
        EXPECT_EQ(buffer.pushBack(kept), 0);
        EXPECT_EQ(buffer.pushBack(record(kSmall)), 0);
    }
    EXPECT_EQ(kept.numReferences(), 1);
}

}  // namespace
}  // namespace OstraneLP
