/*
 * Checks the value semantics of variants: copies of strings and arrays stay independent, array
 * bounds are enforced, and references lead to one variable. Bounds are written as a lower index
 * and an element count, so {1, 3} is 1 To 3. Many results are compared through Show, which gives
 * type and value in one text, so a right number of the wrong type fails too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enable/tests/value_support.h"
#include "enable/values/value_limits.h"
#include "enable/values/variant.h"
#include "enable/values/variant_array.h"

namespace enable {
namespace {

using testing::Show;

static_assert(sizeof(Variant) == 16, "a variant moves as cheaply as a double and a tag");

// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so can't
// stand in a function that returns one.
VariantArray MakeArray(VarType element, std::vector<ArrayBound> bounds) {
    VariantArray array;
    EXPECT_EQ(VariantArray::Make(element, bounds, array), ErrorCode::None);
    return array;
}

TEST(VariantTest, StringsAndArraysAreValuesThatShareStorageUntilChanged) {
    Variant text = Variant::String("abc");
    Variant copy = text;
    text = Variant::String("xyz");
    EXPECT_EQ(Show(copy), "String 'abc'");
    EXPECT_EQ(Show(Variant::String("")), "String ''");

    Variant array = Variant::Array(MakeArray(VarType::Integer, {{1, 3}}));
    Variant shared = array;
    // 7.6 is coerced to the element type and stored as 8; the write must not show in shared, the
    // copy made before it.
    ASSERT_EQ(array.MutableArray().Store(0, Variant::Double(7.6)), ErrorCode::None);
    EXPECT_EQ(Show(array), "Integer(1 To 3) [8, 0, 0]");
    EXPECT_EQ(Show(shared), "Integer(1 To 3) [0, 0, 0]");
    EXPECT_EQ(array.MutableArray().Store(1, Variant::String("x")), ErrorCode::TypeMismatch);
}

TEST(VariantTest, ArraysOfAnyRankIndexFirstDimensionFastest) {
    VariantArray grid = MakeArray(VarType::Variant, {{0, 2}, {-1, 3}});
    EXPECT_EQ(grid.Rank(), 2);
    EXPECT_EQ(grid.Size(), 6u);
    std::size_t offset = 0;
    const std::int32_t at[] = {1, 1};
    ASSERT_EQ(grid.Offset(at, offset), ErrorCode::None);
    // (1 - 0) + (1 - (-1)) * 2 = 5, the last of the 2 * 3 elements.
    EXPECT_EQ(offset, 5u);
    const std::int32_t outside[] = {2, 0};
    EXPECT_EQ(grid.Offset(outside, offset), ErrorCode::SubscriptOutOfRange);
    const std::int32_t tooFew[] = {0};
    EXPECT_EQ(grid.Offset(tooFew, offset), ErrorCode::SubscriptOutOfRange);
}

TEST(VariantTest, ReDimChecksItsSizesAndPreserveKeepsTheElements) {
    VariantArray array = MakeArray(VarType::Long, {{0, 2}, {0, 2}});
    // Offset 3 is element (1, 1) of the 2 by 2 array. Growing the last dimension leaves the first
    // one's length of 2 alone, so the element keeps its offset.
    array.At(3) = Variant::Long(9);
    const ArrayBound grown[] = {{0, 2}, {0, 4}};
    ASSERT_EQ(array.Resize(grown, true), ErrorCode::None);
    EXPECT_EQ(Show(array.At(3)), "Long 9");
    EXPECT_EQ(array.Size(), 8u);
    const ArrayBound firstChanged[] = {{0, 3}, {0, 4}};
    EXPECT_EQ(array.Resize(firstChanged, true), ErrorCode::SubscriptOutOfRange);
    const ArrayBound lowerChanged[] = {{0, 2}, {1, 4}};
    EXPECT_EQ(array.Resize(lowerChanged, true), ErrorCode::SubscriptOutOfRange);
    const ArrayBound huge[] = {{0, 1 << 30}};
    EXPECT_EQ(array.Resize(huge, false), ErrorCode::OutOfMemory);
    // Each dimension has only 8192 elements, but together they make 67108864.
    const ArrayBound product[] = {{0, 1 << 13}, {0, 1 << 13}};
    EXPECT_EQ(array.Resize(product, false), ErrorCode::OutOfMemory);
    const ArrayBound negative[] = {{5, -1}};
    EXPECT_EQ(array.Resize(negative, false), ErrorCode::SubscriptOutOfRange);
    // The second element would need index 2147483648, one past INT32_MAX.
    const ArrayBound pastTheEnd[] = {{INT32_MAX, 2}};
    EXPECT_EQ(array.Resize(pastTheEnd, false), ErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(array.Size(), 8u);  // a refused ReDim changes nothing
    ASSERT_EQ(array.Resize(std::span<const ArrayBound>(grown, 1), false), ErrorCode::None);
    EXPECT_EQ(Show(array.At(1)), "Long 0");
}

TEST(VariantTest, AReferenceNamesItsVariableAndNeverNestsOrOwnsIt) {
    Variant slot = Variant::Integer(1);
    const Variant reference = Variant::Reference(slot, RawTypeOf(VarType::Integer));
    Variant copy = reference;
    // A reference made from a reference takes over its target and slot type; the Variant type
    // passed here has no effect.
    const Variant again = Variant::Reference(copy, RawTypeOf(VarType::Variant));
    EXPECT_TRUE(again.IsReference());
    EXPECT_EQ(again.Target(), &slot);
    EXPECT_EQ(again.SlotType(), RawTypeOf(VarType::Integer));
    slot = Variant::Integer(5);
    EXPECT_EQ(Show(again), "Integer 5");
    EXPECT_EQ(Show(Variant::Missing()), "Missing");
    EXPECT_EQ(Show(Variant::Error(5)), "ErrorValue 5");
    EXPECT_TRUE(Variant::Missing().IsMissing());
    EXPECT_EQ(Show(DefaultValue(VarType::Object)), "Nothing");
}

}  // namespace
}  // namespace enable
