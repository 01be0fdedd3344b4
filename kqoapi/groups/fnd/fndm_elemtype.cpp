/*
 * Answers questions about element type numbers from one table that holds each type's name, array
 * type and base type. The public lookups check the range before they index, so an unknown number
 * gets a fixed name, -1 or false. The array and scalar tests are derived from the table and the
 * aggregate list, so a changed row can also change how a type is classified.
 */
#include "kqoapi/groups/fnd/fndm_elemtype.h"

#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

// In both type columns -1 means that there is no partner; it is also the number of VOID.
struct TypeRow {
    const char* name;
    int arrayType;
    int baseType;
};

// Rows must stay in type order, since row() computes the position. INT (2) is row 5; its array
// type 12 leads to row 15, INT_ARRAY, whose base type 2 leads back.
constexpr TypeRow kTypes[fndm_ElemType::NUM_PSEUDO_TYPES + fndm_ElemType::NUM_TYPES] = {
    {"CHOICE_ARRAY_ITEM", 31, -1},
    {"ROW", 21, -1},
    {"VOID", -1, -1},
    {"CHAR", 10, -1},
    {"SHORT", 11, -1},
    {"INT", 12, -1},
    {"INT64", 13, -1},
    {"FLOAT", 14, -1},
    {"DOUBLE", 15, -1},
    {"STRING", 16, -1},
    {"DATETIME", 17, -1},
    {"DATE", 18, -1},
    {"TIME", 19, -1},
    {"CHAR_ARRAY", -1, 0},
    {"SHORT_ARRAY", -1, 1},
    {"INT_ARRAY", -1, 2},
    {"INT64_ARRAY", -1, 3},
    {"FLOAT_ARRAY", -1, 4},
    {"DOUBLE_ARRAY", -1, 5},
    {"STRING_ARRAY", -1, 6},
    {"DATETIME_ARRAY", -1, 7},
    {"DATE_ARRAY", -1, 8},
    {"TIME_ARRAY", -1, 9},
    {"LIST", 21, -1},
    {"TABLE", -1, 20},
    {"BOOL", 26, -1},
    {"DATETIMETZ", 27, -1},
    {"DATETZ", 28, -1},
    {"TIMETZ", 29, -1},
    {"BOOL_ARRAY", -1, 22},
    {"DATETIMETZ_ARRAY", -1, 23},
    {"DATETZ_ARRAY", -1, 24},
    {"TIMETZ_ARRAY", -1, 25},
    {"CHOICE", 31, -1},
    {"CHOICE_ARRAY", -1, 30},
};

// Does no range check: callers test isValid first.
const TypeRow& row(int type) {
    return kTypes[type + fndm_ElemType::NUM_PSEUDO_TYPES];
}

}  // namespace

const char* fndm_ElemType::name(int type) {
    return isValid(type) ? row(type).name : "(* UNKNOWN *)";
}

int fndm_ElemType::arrayTypeOf(int type) {
    return isValid(type) ? row(type).arrayType : -1;
}

int fndm_ElemType::baseTypeOf(int type) {
    return isValid(type) ? row(type).baseType : -1;
}

bool fndm_ElemType::isAggregateType(int type) {
    switch (type) {
        case CHOICE_ARRAY_ITEM:
        case ROW:
        case LIST:
        case TABLE:
        case CHOICE:
        case CHOICE_ARRAY:
            return true;
        default:
            return false;
    }
}

bool fndm_ElemType::isArrayType(int type) {
    // An array type is one without an array type of its own. VOID has none either and is excluded
    // by name. TABLE and CHOICE_ARRAY count as arrays, LIST does not.
    return isValid(type) && type != VOID && row(type).arrayType == -1;
}

bool fndm_ElemType::isScalarType(int type) {
    // The aggregate test is needed as well, because ROW, LIST and CHOICE have array types and
    // would pass as scalars.
    return isValid(type) && type != VOID && !isAggregateType(type) && !isArrayType(type);
}

std::ostream& fndm_ElemType::print(std::ostream& stream, int type) {
    return stream << name(type);
}

void fndm_ElemType::printList(std::ostream& stream, std::string_view label,
                              std::span<const int> types, int level, int spacesPerLevel) {
    fndu_Print::indent(stream, level, spacesPerLevel);
    stream << label << " [";
    for (const int type : types) {
        fndu_Print::newlineAndIndent(stream, level + 1, spacesPerLevel);
        stream << name(type);
    }
    fndu_Print::newlineAndIndent(stream, level, spacesPerLevel);
    stream << ']';
    if (spacesPerLevel >= 0) stream << '\n';
    stream << std::flush;
}

}  // namespace OstraneLP
