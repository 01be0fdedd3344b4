#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace OstraneLP {

// The element type of every value of the self-describing data: a plain int
// from -3 (pseudo types) to 31. Out-of-range values are answered, never
// trusted: they name "(* UNKNOWN *)" and pair with nothing.
struct fndm_ElemType {
    enum Type {
        CHOICE_ARRAY_ITEM = -3,
        ROW = -2,
        VOID = -1,
        CHAR = 0,
        SHORT = 1,
        INT = 2,
        INT64 = 3,
        FLOAT = 4,
        DOUBLE = 5,
        STRING = 6,
        DATETIME = 7,
        DATE = 8,
        TIME = 9,
        CHAR_ARRAY = 10,
        SHORT_ARRAY = 11,
        INT_ARRAY = 12,
        INT64_ARRAY = 13,
        FLOAT_ARRAY = 14,
        DOUBLE_ARRAY = 15,
        STRING_ARRAY = 16,
        DATETIME_ARRAY = 17,
        DATE_ARRAY = 18,
        TIME_ARRAY = 19,
        LIST = 20,
        TABLE = 21,
        BOOL = 22,
        DATETIMETZ = 23,
        DATETZ = 24,
        TIMETZ = 25,
        BOOL_ARRAY = 26,
        DATETIMETZ_ARRAY = 27,
        DATETZ_ARRAY = 28,
        TIMETZ_ARRAY = 29,
        CHOICE = 30,
        CHOICE_ARRAY = 31
    };
    static constexpr int NUM_TYPES = 32;
    static constexpr int NUM_PSEUDO_TYPES = 3;

    static bool isValid(int type) { return type >= -NUM_PSEUDO_TYPES && type < NUM_TYPES; }
    static const char* name(int type);
    // Both directions come from the table: the pseudo types pair one way only
    // (ROW's array is TABLE, whose base is LIST).
    static int arrayTypeOf(int type);
    static int baseTypeOf(int type);
    static bool isAggregateType(int type);
    static bool isArrayType(int type);
    static bool isScalarType(int type);
    // Writes name (type); a plain int has no stream operator of its own.
    static std::ostream& print(std::ostream& stream, int type);
    // The types of an aggregate's members as aggregates print them:
    // indent(level), label, " [", each name after newlineAndIndent(level + 1),
    // newlineAndIndent(level), "]", a newline unless spacesPerLevel is
    // negative (one line), flushed.
    static void printList(std::ostream& stream, std::string_view label, std::span<const int> types,
                          int level, int spacesPerLevel);
};

}  // namespace OstraneLP
