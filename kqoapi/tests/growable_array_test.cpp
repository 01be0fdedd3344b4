/*
 * Checks an array of fixed-size items that enlarges itself by a set step when an append doesn't
 * fit, and that refuses shapes or arguments it can't work with.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kqoapi/monitor/growable_array.h"

namespace kqoapi {
namespace {

TEST(GrowableArrayTest, GrowsByItsStep) {
    auto array = GrowableArray::Create(2, sizeof(std::int32_t), 3);
    ASSERT_NE(array, nullptr);
    const std::int32_t first[] = {1, 2, 3};
    const std::int32_t second[] = {4, 5, 6, 7};
    ASSERT_EQ(array->Append(first, 3), 0);
    // Three items exceed the capacity of 2, so one step of 3 makes 5; four more need 7, and a
    // further step gives 8.
    EXPECT_EQ(array->Capacity(), 5);
    ASSERT_EQ(array->Append(second, 4), 0);
    EXPECT_EQ(array->Capacity(), 8);
    ASSERT_EQ(array->Count(), 7);
    for (long i = 0; i < 7; ++i) {
        EXPECT_EQ(*static_cast<const std::int32_t*>(array->Item(i)), i + 1);
    }
    EXPECT_EQ(array->Item(7), nullptr);
}

TEST(GrowableArrayTest, RefusesShapesThatCannotGrow) {
    EXPECT_EQ(GrowableArray::Create(4, 4, 0), nullptr);
    EXPECT_EQ(GrowableArray::Create(4, 0, 2), nullptr);
    EXPECT_EQ(GrowableArray::Create(-1, 4, 2), nullptr);
    auto array = GrowableArray::Create(0, 4, 2);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Append(nullptr, -1), -1915);
    // A null source is accepted only with a count of 0.
    EXPECT_EQ(array->Append(nullptr, 1), -1915);
    EXPECT_EQ(array->Append(nullptr, 0), 0);
    EXPECT_EQ(array->Count(), 0);
}

}  // namespace
}  // namespace kqoapi
