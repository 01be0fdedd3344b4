/*
 * Checks how CSeries manages a buffer of doubles that it either owns or borrows. An owned buffer
 * comes from Reserve and has a capacity, while one taken through AttachBuffer, ShareFrom or the
 * copy constructor reports capacity 0 and stays with its owner. SetCount says how many slots are
 * in use, and reads outside that range give kNoValue. Fill writes the slots directly, so later
 * expectations can name each value by its index.
 */
#include "plotmere/core/series/series.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Values 0 .. n-1 in an owned buffer of capacity n.
void Fill(CSeries& s, int32_t n) {
    // A step of 0 makes the capacity exactly n. SetCount has to come last, because a count set
    // while there is no buffer is cut to 0.
    s.Reserve(n, 0);
    for (int32_t i = 0; i < n; ++i) s.GetBuffer()[i] = i;
    s.SetCount(n);
}

TEST(Series, IndexReadsOutsideTheCountGiveTheMarker) {
    CSeries s("Close");
    Fill(s, 3);
    s.GetBuffer()[1] = kNoValue;
    struct Case {
        int32_t index;
        double expected;
        double lastValid;
    };
    // Index 1 lies inside the count but holds the marker, so GetValue gives the marker while
    // GetLastValid steps back to the 0.0 at index 0.
    for (const Case& c : std::vector<Case>{{-1, kNoValue, kNoValue},
                                           {0, 0.0, 0.0},
                                           {1, kNoValue, 0.0},
                                           {2, 2.0, 2.0},
                                           {3, kNoValue, kNoValue}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(s.GetValue(c.index), c.expected);
        EXPECT_EQ(s.GetLastValid(c.index), c.lastValid);
    }
}

TEST(Series, ReserveGrowsByTheCallersStepKeepingValuesAndMarkingTheRest) {
    CSeries s("Close");
    Fill(s, 10);
    ASSERT_EQ(s.GetCapacity(), 10);

    // The step is added to the need, 11 + 64 = 75, while the return value is the room that was
    // asked for.
    EXPECT_EQ(s.Reserve(11, 64), 11);

    EXPECT_EQ(s.GetCapacity(), 75);
    EXPECT_EQ(s.GetCount(), 10);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(s.GetBuffer()[i], i);
    for (int32_t i = 10; i < 75; ++i) EXPECT_TRUE(IsNoValue(s.GetBuffer()[i])) << i;
    EXPECT_EQ(s.Reserve(75, 64), 75) << "enough room: nothing changes";
    EXPECT_EQ(s.GetCapacity(), 75);
}

TEST(Series, ClearTailMarksTheSlotsPastTheCount) {
    CSeries s("Close");
    Fill(s, 5);
    // Lowering the count leaves 2, 3 and 4 in slots 2 to 4 until ClearTail overwrites them.
    s.SetCount(2);
    s.ClearTail();
    EXPECT_EQ(s.GetBuffer()[1], 1.0);
    for (int32_t i = 2; i < 5; ++i) EXPECT_TRUE(IsNoValue(s.GetBuffer()[i]));
}

TEST(Series, BorrowingCopyReadsTheSourceAndLeavesItsBufferIntact) {
    CSeries source("Close");
    Fill(source, 4);
    source.SetFlags(source.GetFlags() | CSeries::kCloseArray);
    {
        const CSeries copy(source);
        EXPECT_EQ(copy.GetName(), "Close");
        EXPECT_EQ(copy.GetBuffer(), source.GetBuffer());
        EXPECT_EQ(copy.GetCount(), 4);
        EXPECT_EQ(copy.GetCapacity(), 0);
        EXPECT_EQ(copy.GetFlags(), CSeries::kCloseArray | CSeries::kBorrowed);
    }
    // The copy is gone; under the sanitizer a freed buffer would show here.
    EXPECT_EQ(source.GetValue(3), 3.0);
    source.GetBuffer()[3] = 7.0;
    EXPECT_EQ(source.GetValue(3), 7.0);
}

TEST(Series, BorrowedBufferIsNeitherGrownNorCleared) {
    double values[3] = {1, 2, 3};
    CSeries s("Open");
    s.AttachBuffer(values, 2);
    EXPECT_EQ(s.GetFlags() & CSeries::kBorrowed, CSeries::kBorrowed);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.Reserve(100, 64), 0);
    s.ClearTail();
    EXPECT_EQ(s.GetBuffer(), values);
    // Slot 2 lies past the count of 2, so in an owned buffer ClearTail would have marked it.
    EXPECT_EQ(values[2], 3.0);
    EXPECT_EQ(s.GetValue(1), 2.0);
}

TEST(Series, CountNeverReachesPastTheBuffer) {
    CSeries empty("Close");
    empty.SetCount(5);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_TRUE(IsNoValue(empty.GetValue(0)));

    CSeries s("Close");
    s.Reserve(4, 0);
    s.SetCount(10);
    EXPECT_EQ(s.GetCount(), 4);

    double values[2] = {1, 2};
    CSeries borrowed("Open");
    borrowed.AttachBuffer(values, 2);
    borrowed.SetCount(3);
    EXPECT_EQ(borrowed.GetCount(), 2);
}

TEST(Series, SharingFollowsTheSourcesRoomForCountChanges) {
    CSeries source("Close");
    source.Reserve(10, 0);
    source.SetCount(4);
    CSeries copy("x");
    copy.ShareFrom(source);
    copy.SetCount(8);  // the source grew within its buffer
    EXPECT_EQ(copy.GetCount(), 8);
    // The limit is the source's capacity of 10, not its count of 4 at the time of sharing.
    copy.SetCount(11);
    EXPECT_EQ(copy.GetCount(), 10);
}

TEST(Series, SharingBackTheOwnBufferKeepsItAlive) {
    CSeries owner("Close");
    Fill(owner, 3);
    CSeries borrower(owner);
    // Both objects point at the same memory here. Freeing the old buffer before taking the
    // borrower's pointer would leave both with a dangling one.
    owner.ShareFrom(borrower);
    EXPECT_EQ(owner.GetValue(2), 2.0);
    EXPECT_EQ(owner.GetCapacity(), 0);
    EXPECT_EQ(borrower.GetValue(2), 2.0);
}

TEST(Series, ForgetDropsTheBufferAndFlags) {
    CSeries source("Close");
    Fill(source, 3);
    CSeries copy(source);
    copy.Forget();
    EXPECT_EQ(copy.GetBuffer(), nullptr);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetFlags(), 0);
    EXPECT_EQ(source.GetValue(2), 2.0);

    source.Forget();  // an owned buffer is freed, not leaked
    EXPECT_EQ(source.GetBuffer(), nullptr);
}

TEST(Series, Flag2SetsAndClearsOnlyTheValidBit) {
    CSeries s("Close");
    // 0x104 has the valid bit, 2, clear. Setting it gives 0x106, and clearing it must leave the
    // other two bits alone.
    s.SetFlags(0x104);
    s.SetFlag2(true);
    EXPECT_EQ(s.GetFlags(), 0x106);
    s.SetFlag2(false);
    EXPECT_EQ(s.GetFlags(), 0x104);
}

}  // namespace
