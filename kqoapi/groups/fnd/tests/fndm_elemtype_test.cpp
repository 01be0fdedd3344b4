/*
 * Checks the facts recorded about each element type number: its name, the array type built from
 * it, the base type of an array, and whether it is scalar, array or aggregate. One table spells
 * out the expected answers and a single loop compares them with the functions under test. Two
 * smaller tests cover the pairs that do not lead back to their start and the printing of names.
 */
#include "kqoapi/groups/fnd/fndm_elemtype.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace OstraneLP {
namespace {

using T = fndm_ElemType;

struct TypeCase {
    int type;
    const char* name;
    // The expected partners are written as plain numbers, with -1 where there is none. No fixed
    // distance links the pairs: INT is 2 and its array 12, but BOOL is 22 and its array 26.
    int arrayType;
    int baseType;
    // These flags are not exclusive. TABLE and CHOICE_ARRAY are both array and aggregate, while
    // VOID and unknown numbers are none of the three.
    bool scalar, array, aggregate;
};

// Every row of the type table plus values just outside it.
constexpr TypeCase kCases[] = {
    {-5, "(* UNKNOWN *)", -1, -1, false, false, false},
    {-4, "(* UNKNOWN *)", -1, -1, false, false, false},
    {T::CHOICE_ARRAY_ITEM, "CHOICE_ARRAY_ITEM", 31, -1, false, false, true},
    {T::ROW, "ROW", 21, -1, false, false, true},
    {T::VOID, "VOID", -1, -1, false, false, false},
    {T::CHAR, "CHAR", 10, -1, true, false, false},
    {T::SHORT, "SHORT", 11, -1, true, false, false},
    {T::INT, "INT", 12, -1, true, false, false},
    {T::INT64, "INT64", 13, -1, true, false, false},
    {T::FLOAT, "FLOAT", 14, -1, true, false, false},
    {T::DOUBLE, "DOUBLE", 15, -1, true, false, false},
    {T::STRING, "STRING", 16, -1, true, false, false},
    {T::DATETIME, "DATETIME", 17, -1, true, false, false},
    {T::DATE, "DATE", 18, -1, true, false, false},
    {T::TIME, "TIME", 19, -1, true, false, false},
    {T::CHAR_ARRAY, "CHAR_ARRAY", -1, 0, false, true, false},
    {T::SHORT_ARRAY, "SHORT_ARRAY", -1, 1, false, true, false},
    {T::INT_ARRAY, "INT_ARRAY", -1, 2, false, true, false},
    {T::INT64_ARRAY, "INT64_ARRAY", -1, 3, false, true, false},
    {T::FLOAT_ARRAY, "FLOAT_ARRAY", -1, 4, false, true, false},
    {T::DOUBLE_ARRAY, "DOUBLE_ARRAY", -1, 5, false, true, false},
    {T::STRING_ARRAY, "STRING_ARRAY", -1, 6, false, true, false},
    {T::DATETIME_ARRAY, "DATETIME_ARRAY", -1, 7, false, true, false},
    {T::DATE_ARRAY, "DATE_ARRAY", -1, 8, false, true, false},
    {T::TIME_ARRAY, "TIME_ARRAY", -1, 9, false, true, false},
    {T::LIST, "LIST", 21, -1, false, false, true},
    {T::TABLE, "TABLE", -1, 20, false, true, true},
    {T::BOOL, "BOOL", 26, -1, true, false, false},
    {T::DATETIMETZ, "DATETIMETZ", 27, -1, true, false, false},
    {T::DATETZ, "DATETZ", 28, -1, true, false, false},
    {T::TIMETZ, "TIMETZ", 29, -1, true, false, false},
    {T::BOOL_ARRAY, "BOOL_ARRAY", -1, 22, false, true, false},
    {T::DATETIMETZ_ARRAY, "DATETIMETZ_ARRAY", -1, 23, false, true, false},
    {T::DATETZ_ARRAY, "DATETZ_ARRAY", -1, 24, false, true, false},
    {T::TIMETZ_ARRAY, "TIMETZ_ARRAY", -1, 25, false, true, false},
    {T::CHOICE, "CHOICE", 31, -1, false, false, true},
    {T::CHOICE_ARRAY, "CHOICE_ARRAY", -1, 30, false, true, true},
    {32, "(* UNKNOWN *)", -1, -1, false, false, false},
    {40, "(* UNKNOWN *)", -1, -1, false, false, false},
};

TEST(fndm_ElemType, TableAndPredicatesForEveryValue) {
    // Numbers just outside the range, -4 and 32, must get the placeholder name, -1 and false, so
    // the functions have to check the range before they index anything.
    for (const TypeCase& c : kCases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(T::name(c.type), c.name);
        EXPECT_EQ(T::arrayTypeOf(c.type), c.arrayType);
        EXPECT_EQ(T::baseTypeOf(c.type), c.baseType);
        EXPECT_EQ(T::isScalarType(c.type), c.scalar);
        EXPECT_EQ(T::isArrayType(c.type), c.array);
        EXPECT_EQ(T::isAggregateType(c.type), c.aggregate);
    }
}

TEST(fndm_ElemType, PseudoTypesPairOneWayOnly) {
    // ROW leads to TABLE, but TABLE leads back to LIST, which also has TABLE as its array type.
    // Going to the array type and back therefore turns a ROW into a LIST, and likewise a
    // CHOICE_ARRAY_ITEM into a CHOICE.
    EXPECT_EQ(T::arrayTypeOf(T::ROW), T::TABLE);
    EXPECT_EQ(T::baseTypeOf(T::TABLE), T::LIST);
    EXPECT_EQ(T::arrayTypeOf(T::CHOICE_ARRAY_ITEM), T::CHOICE_ARRAY);
    EXPECT_EQ(T::baseTypeOf(T::CHOICE_ARRAY), T::CHOICE);
    // Every real scalar and its array pair both ways.
    for (int type = 0; type < T::NUM_TYPES; ++type) {
        // Array types have to be skipped because they have no array type of their own, so the
        // round trip would start from -1.
        if (!T::isScalarType(type)) continue;
        EXPECT_EQ(T::baseTypeOf(T::arrayTypeOf(type)), type) << type;
    }
}

TEST(fndm_ElemType, PrintWritesTheName) {
    std::ostringstream out;
    // The nested call works because print returns the stream it was given. An unknown number such
    // as 99 prints the placeholder name and does not fail.
    T::print(T::print(out, T::DATETZ) << ' ', 99);
    EXPECT_EQ(out.str(), "DATETZ (* UNKNOWN *)");
}

}  // namespace
}  // namespace OstraneLP
