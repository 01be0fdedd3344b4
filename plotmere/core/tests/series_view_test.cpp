/*
 * Checks on a small fixed vector that GetLastValid searches towards index 0 for a present value,
 * and gives the marker when none exists or the index is out of range.
 */
#include <gtest/gtest.h>

#include "plotmere/core/series/series_view.h"
#include "plotmere/core/tests/vector_view.h"

namespace {

TEST(SeriesView, LastValidWalksDownToThePreviousPresentValue) {
    const VectorView v({kNoValue, kNoValue, 3.0, kNoValue, kNoValue});
    EXPECT_EQ(v.GetLastValid(0), kNoValue);  // all-missing prefix
    EXPECT_EQ(v.GetLastValid(1), kNoValue);
    EXPECT_EQ(v.GetLastValid(2), 3.0);
    EXPECT_EQ(v.GetLastValid(4), 3.0);
    EXPECT_EQ(v.GetLastValid(-1), kNoValue);
    EXPECT_EQ(v.GetLastValid(5), kNoValue);
}

}  // namespace
