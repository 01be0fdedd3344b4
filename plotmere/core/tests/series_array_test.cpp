/*
 * Tests CSeriesArray, an ordered list that mixes stored, feed-backed and linked series and finds
 * them by name. The replacement cases fill one array, carry its elements into another with
 * ReplaceAt or ReplaceMatching, and then compare class, flags, capacity and buffer address to tell
 * a borrowed buffer from an owned one. The other cases cover indexes, name lookup, and reserving
 * or counting over a range of elements.
 */
#include "plotmere/core/series/series_array.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "plotmere/core/series/feed_bar_series.h"
#include "plotmere/core/series/linked_series.h"
#include "plotmere/core/tests/vector_view.h"

namespace {

enum Kind { kStored, kFeed, kLinked };

// Linked series are handed the address of a view, so both views sit at namespace scope and outlive
// the arrays in the tests. Their lengths differ, 3 against 2, so a count alone tells which one an
// element reads.
const VectorView kViewA({1, 2, 3});
const VectorView kViewB({4, 5});

// Adds one element of the chosen class and returns the index the array gave it, or -1 for a value
// outside the enum.
int32_t AddOfKind(CSeriesArray& array, Kind kind, const std::string& name, int32_t flags) {
    switch (kind) {
        case kStored:
            return array.Add(name, flags);
        case kFeed:
            return array.AddFeedSeries(name, flags, 7, 3);
        case kLinked:
            return array.AddLinked(name, flags, &kViewA);
    }
    return -1;
}

const std::type_info& TypeOf(Kind kind) {
    switch (kind) {
        case kStored:
            return typeid(CSeries);
        case kFeed:
            return typeid(CFeedBarSeries);
        case kLinked:
            return typeid(CLinkedSeries);
    }
    // Matches no series object, so a kind outside the enum would fail the class comparison instead
    // of passing by chance.
    return typeid(void);
}

TEST(SeriesArray, AddsInOrderWithTheClassFlags) {
    CSeriesArray array;
    EXPECT_EQ(array.Add("Open", 0x100), 0);
    EXPECT_EQ(array.AddFeedSeries("High", 0x200, 7, 1), 1);
    EXPECT_EQ(array.AddLinked("AvgHLC", 0x08, &kViewA), 2);
    ASSERT_EQ(array.GetSize(), 3);
    // A stored series keeps exactly the flags it was given. The other classes add bits of their
    // own: 0x200 comes back as 0x211, with 0x11 added, and 0x08 as 0x59, with 0x51 added.
    EXPECT_EQ(array.GetAt(0)->GetFlags(), 0x100);
    EXPECT_EQ(array.GetAt(1)->GetFlags(), 0x211);
    EXPECT_EQ(array.GetAt(2)->GetFlags(), 0x59);
    EXPECT_EQ(array.GetAt(2)->GetValue(2), 3.0);
    // Reading one past the end gives null, while RemoveAt and ReplaceAt throw for a bad index.
    EXPECT_EQ(array.GetAt(3), nullptr);
}

TEST(SeriesArray, FindMatchesCaseSensitivelyAndTakesTheFirst) {
    CSeriesArray array;
    array.Add("close", 0);
    array.Add("Close", 0);
    array.Add("Close", 0);
    EXPECT_EQ(array.Find("Close"), 1);
    EXPECT_EQ(array.Find("close"), 0);
    EXPECT_EQ(array.Find("CLOSE"), -1);
}

TEST(SeriesArray, RemoveAtClosesTheGapAndRejectsBadIndexes) {
    CSeriesArray array;
    array.Add("A", 0);
    array.Add("B", 0);
    array.Add("C", 0);
    array.RemoveAt(1);
    ASSERT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array.GetAt(1)->GetName(), "C");
    // The array is down to two elements by now, so 2, valid before the removal, is the first index
    // out of range.
    EXPECT_THROW(array.RemoveAt(2), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(-1), std::out_of_range);
    CSeries source("X");
    EXPECT_THROW(array.ReplaceAt(5, source), std::out_of_range);
}

// Every element ends up of its source's class, whatever it was before.
TEST(SeriesArray, ReplaceAtKeepsEachElementOfItsSourcesClass) {
    for (Kind target : {kStored, kFeed, kLinked}) {
        for (Kind source : {kStored, kFeed, kLinked}) {
            SCOPED_TRACE(testing::Message() << "target " << target << " source " << source);
            CSeriesArray from;
            AddOfKind(from, source, "Close", 0x800);
            // Only the stored source gets storage here, which gives the buffer comparison below a
            // real address to share.
            if (source == kStored) {
                from.ReserveAll(4, 0, true);
                from.SetCountAll(4);
            }
            CSeriesArray array;
            AddOfKind(array, target, "Old", 0x100);

            array.ReplaceAt(0, *from.GetAt(0));

            const CSeries& replaced = *array.GetAt(0);
            // typeid on a reference to a polymorphic object yields its runtime class, which is
            // what may change when the target had another class.
            EXPECT_EQ(typeid(replaced), TypeOf(source));
            EXPECT_EQ(replaced.GetName(), "Close");
            // The target's own 0x100 is gone and the source's flags are taken over whole, with the
            // borrowed bit as the one addition.
            EXPECT_EQ(replaced.GetFlags(), from.GetAt(0)->GetFlags() | CSeries::kBorrowed);
            // Capacity 0 next to a shared buffer address marks a borrower: even for the stored
            // source, which reserved 4, the element owns no storage.
            EXPECT_EQ(replaced.GetCapacity(), 0);
            EXPECT_EQ(replaced.GetBuffer(), from.GetAt(0)->GetBuffer());
        }
    }
}

TEST(SeriesArray, ReplaceAtCarriesHandleFieldAndView) {
    CSeriesArray from;
    from.AddFeedSeries("Low", 0, 9, 2);
    from.AddLinked("AvgHLC", 0, &kViewB);
    CSeriesArray array;
    array.AddFeedSeries("Low", 0, 7, 1);
    array.AddLinked("AvgHLC", 0, &kViewA);
    // Taken before the replacement, so an in-place assignment can be told from a newly created
    // element.
    const CSeries* feedBefore = array.GetAt(0);

    array.ReplaceMatching(from);

    const auto& feed = dynamic_cast<const CFeedBarSeries&>(*array.GetAt(0));
    EXPECT_EQ(&feed, feedBefore) << "same class: assigned in place";
    EXPECT_EQ(feed.GetHandle(), 9u);
    EXPECT_EQ(feed.GetField(), 2);
    EXPECT_EQ(dynamic_cast<const CLinkedSeries&>(*array.GetAt(1)).GetView(), &kViewB);
    // Two values, as in kViewB; the view the element was added with has three.
    EXPECT_EQ(array.GetAt(1)->GetCount(), 2);
}

TEST(SeriesArray, ReplaceMatchingSharesByNameAndSkipsTheUnmatched) {
    CSeriesArray source;
    source.Add("Close", 0);
    source.Add("Open", 0);
    source.ReserveAll(3, 0, true);
    source.GetAt(0)->GetBuffer()[0] = 5.0;
    source.SetCountAll(1);

    CSeriesArray array;
    // The order differs from the source's and Volume has no counterpart there, so pairing elements
    // by index instead of by name would show up as wrong buffers.
    array.Add("Open", 0);
    array.Add("Volume", 0);
    array.Add("Close", 0);
    array.ReserveAll(2, 0, false);
    const double* ownVolume = array.GetAt(1)->GetBuffer();

    array.ReplaceMatching(source);

    EXPECT_EQ(array.GetAt(0)->GetBuffer(), source.GetAt(1)->GetBuffer());
    EXPECT_EQ(array.GetAt(1)->GetBuffer(), ownVolume);
    EXPECT_EQ(array.GetAt(2)->GetValue(0), 5.0);
    array.DeleteAll();
    EXPECT_EQ(source.GetAt(0)->GetValue(0), 5.0) << "borrowers never free the source";
}

TEST(SeriesArray, ReserveAllOnARangeWithTailClearing) {
    CSeriesArray array;
    for (const char* name : {"A", "B", "C", "D"}) array.Add(name, 0);
    // Capacity 10 plus a tail of 5 makes 15 for B and C alone. Slot 14, the last one, must hold
    // the no-value mark because clearing was asked for.
    array.ReserveAll(10, 5, true, 1, 2);
    EXPECT_EQ(array.GetAt(0)->GetCapacity(), 0);
    EXPECT_EQ(array.GetAt(1)->GetCapacity(), 15);
    EXPECT_EQ(array.GetAt(2)->GetCapacity(), 15);
    EXPECT_EQ(array.GetAt(3)->GetCapacity(), 0);
    EXPECT_TRUE(IsNoValue(array.GetAt(2)->GetBuffer()[14]));

    // Here -1 extends the range to the last element: C and D get 20, while B, before the range,
    // stays at 15.
    array.ReserveAll(20, 0, false, 2, -1);
    EXPECT_EQ(array.GetAt(1)->GetCapacity(), 15);
    EXPECT_EQ(array.GetAt(3)->GetCapacity(), 20);
    array.ReserveAll(30, 0, false, 9, 3);  // a range past the end does nothing
    EXPECT_EQ(array.GetAt(3)->GetCapacity(), 20);

    array.SetCountAll(12);
    EXPECT_EQ(array.GetAt(0)->GetCount(), 0) << "no buffer";
    EXPECT_EQ(array.GetAt(1)->GetCount(), 12);
}

TEST(SeriesArray, ForgetAllDropsBorrowedBuffersOnly) {
    CSeriesArray source;
    source.Add("Close", 0);
    source.ReserveAll(4, 0, true);
    CSeriesArray array;
    array.Add("Close", 0);
    array.ReplaceMatching(source);
    // Resets the pointer and the borrowed bit, so the flags return to 0, and leaves the buffer to
    // the source that owns it.
    array.ForgetAll();
    EXPECT_EQ(array.GetAt(0)->GetBuffer(), nullptr);
    EXPECT_EQ(array.GetAt(0)->GetFlags(), 0);
    EXPECT_NE(source.GetAt(0)->GetBuffer(), nullptr);
}

}  // namespace
