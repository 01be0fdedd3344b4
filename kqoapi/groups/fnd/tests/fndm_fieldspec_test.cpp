/*
 * Checks a field spec, which combines an element type, a formatting mode, nullability, an optional
 * record or enumeration constraint and a default value. Type and constraint are given through the
 * constructor, reset and the constraint setters. On a misfit, reset returns -1 and leaves the spec
 * as it was, and the setters return -1 too, whereas the constructor reports to the assertion
 * handler and, if that returns, builds the spec without the constraint. Further tests cover
 * copying, assignment, equality and the printed text.
 */
#include "kqoapi/groups/fnd/fndm_fieldspec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_scalarattr.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
constexpr int SEQ = fndm_RecordDef::FNDM_SEQUENCE_RECORD;
constexpr int CHO = fndm_RecordDef::FNDM_CHOICE_RECORD;
// Typed so that it selects the overload taking a record; a bare nullptr would fit the enumeration
// overload of reset equally well and not compile.
const fndm_RecordDef* const kNoRecord = nullptr;

std::string printed(const fndm_FieldSpec& spec, int level, int spacesPerLevel) {
    std::ostringstream out;
    spec.print(out, level, spacesPerLevel);
    return out.str();
}

TEST(FieldSpecTest, NewSpecIsNullableUnlessListWithUnsetDefaultOfTheScalarType) {
    struct Case {
        int type;
        bool nullable;
        const fndm_ElemAttr* defaultAttr;
    };
    // An array type uses the attribute of its scalar, as INT_ARRAY does with INT_ATTR, while
    // aggregates, VOID and the unknown type 99 fall back to VOID_ATTR. LIST is the one entry that
    // starts out not nullable.
    const Case cases[] = {
        {T::INT, true, &fndm_ScalarAttr::INT_ATTR},
        {T::INT_ARRAY, true, &fndm_ScalarAttr::INT_ATTR},
        {T::STRING_ARRAY, true, &fndm_ScalarAttr::STRING_ATTR},
        {T::TIMETZ, true, &fndm_ScalarAttr::TIMETZ_ATTR},
        {T::LIST, false, &fndm_ScalarAttr::VOID_ATTR},
        {T::TABLE, true, &fndm_ScalarAttr::VOID_ATTR},
        {T::CHOICE_ARRAY, true, &fndm_ScalarAttr::VOID_ATTR},
        {T::VOID, true, &fndm_ScalarAttr::VOID_ATTR},
        {99, true, &fndm_ScalarAttr::VOID_ATTR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const fndm_FieldSpec spec(c.type);
        EXPECT_EQ(c.nullable, spec.isNullable());
        EXPECT_EQ(0, spec.formattingMode());
        EXPECT_EQ(c.defaultAttr, spec.defaultValueAttr());
        EXPECT_FALSE(spec.hasDefaultValue());
        EXPECT_EQ(nullptr, spec.recordConstraint());
        EXPECT_EQ(nullptr, spec.enumConstraint());
    }
}

TEST(FieldSpecTest, RecordConstraintFitsOnlyItsAggregateKind) {
    fndm_Schema schema;
    // Indexed by record type further down, so the order must match the constants: SEQ is 0 and CHO
    // is 1.
    const fndm_RecordDef* records[] = {schema.createRecord("S", SEQ),
                                       schema.createRecord("C", CHO)};
    struct Case {
        int type;
        int recordType;
        int result;
    };
    const Case cases[] = {
        {T::LIST, SEQ, 0},    {T::TABLE, SEQ, 0},
        {T::CHOICE, CHO, 0},  {T::CHOICE_ARRAY, CHO, 0},
        {T::LIST, CHO, -1},   {T::TABLE, CHO, -1},
        {T::CHOICE, SEQ, -1}, {T::INT, SEQ, -1},
        {T::ROW, SEQ, -1},    {T::CHOICE_ARRAY_ITEM, CHO, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(T::name(c.type)) + " " + std::to_string(c.recordType));
        const fndm_RecordDef* record = records[c.recordType];
        fndm_FieldSpec spec(T::INT);
        // A nonzero mode makes both outcomes visible: a successful reset brings it to 0, a refused
        // one leaves 5 together with the INT type.
        spec.setFormattingMode(5);
        EXPECT_EQ(c.result, spec.reset(c.type, record));
        EXPECT_EQ(c.result == 0 ? c.type : T::INT, spec.elemType());
        EXPECT_EQ(c.result == 0 ? 0 : 5, spec.formattingMode());
        EXPECT_EQ(c.result == 0 ? record : nullptr, spec.recordConstraint());

        // The same pairs go through setConstraint on a spec that already has the type; clearing
        // with null succeeds even where the record was refused.
        fndm_FieldSpec typed(c.type);
        EXPECT_EQ(c.result, typed.setConstraint(record));
        EXPECT_EQ(c.result == 0 ? record : nullptr, typed.recordConstraint());
        EXPECT_EQ(0, typed.setConstraint(nullptr));
    }
}

TEST(FieldSpecTest, EnumerationConstraintOnlyOnIntStringAndTheirArrays) {
    fndm_Schema schema;
    const fndm_EnumerationDef* colors = schema.createEnumeration("Color");
    for (int type = -4; type <= 32; ++type) {
        SCOPED_TRACE(type);
        const bool can =
            type == T::INT || type == T::STRING || type == T::INT_ARRAY || type == T::STRING_ARRAY;
        EXPECT_EQ(can, fndm_EnumerationDef::canHaveEnumConstraint(type));
        fndm_FieldSpec spec(type);
        EXPECT_EQ(can ? 0 : -1, spec.setEnumConstraint(colors));
        EXPECT_EQ(can ? colors : nullptr, spec.enumConstraint());
        // reset refuses an invalid type even without a constraint, so the result of 0 expected
        // below holds for valid types only.
        if (!T::isValid(type)) continue;
        fndm_FieldSpec reset(T::DOUBLE);
        EXPECT_EQ(can ? 0 : -1, reset.reset(type, colors, 3, false));
        EXPECT_EQ(0, reset.reset(type, static_cast<const fndm_EnumerationDef*>(nullptr)));
    }
}

TEST(FieldSpecTest, ConstructorReportsAnUnfittingConstraintAndLeavesItOut) {
    fndm_Schema schema;
    const fndm_RecordDef* choice = schema.createRecord("C", CHO);
    const fndm_EnumerationDef* colors = schema.createEnumeration("Color");
    {
        // Turns the constructor's failed assertion into an exception whose text can be examined.
        // The enclosing braces end this guard before the one for failNoop is set.
        fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
        try {
            fndm_FieldSpec spec(T::LIST, choice);
            FAIL();
        } catch (const fnds_LogicError& error) {
            EXPECT_NE(nullptr, std::strstr(error.what(), "fndm_fieldspec"));
            // The literal pieces join into the asserted condition as the constructor spells it, so
            // rewording that condition means changing this text too.
            EXPECT_NE(nullptr, std::strstr(error.what(),
                                           "!constraint || ((fndm_ElemType::LIST == type || "
                                           "fndm_ElemType::TABLE == type) && "
                                           "fndm_RecordDef::FNDM_SEQUENCE_RECORD == "
                                           "constraint->recordType())"));
        }
        try {
            fndm_FieldSpec spec(T::DOUBLE, colors);
            FAIL();
        } catch (const fnds_LogicError& error) {
            EXPECT_NE(nullptr, std::strstr(error.what(),
                                           "0 == d_enumConstraint_p || "
                                           "fndm_EnumerationDef::canHaveEnumConstraint(type)"));
        }
    }
    fnds_AssertHandlerGuard guard(&fnds_Assert::failNoop);
    EXPECT_EQ(nullptr, fndm_FieldSpec(T::LIST, choice).recordConstraint());
    // INT_ARRAY does accept enumerations, so the second check makes sure the refused record
    // pointer does not turn up as one.
    const fndm_FieldSpec dropped(T::INT_ARRAY, choice);
    EXPECT_EQ(nullptr, dropped.recordConstraint());
    EXPECT_EQ(nullptr, dropped.enumConstraint());
    fndm_FieldSpec spec(T::INT, colors);
    EXPECT_EQ(-1, spec.reset(T::NUM_TYPES, kNoRecord));
    EXPECT_EQ(-1, spec.reset(-4, kNoRecord));
    EXPECT_EQ(T::INT, spec.elemType());
    EXPECT_EQ(colors, spec.enumConstraint());
}

TEST(FieldSpecTest, DefaultValuesFollowTheTypeThroughCopyAssignAndReset) {
    // Declared outside the block so that it outlives the specs and can confirm at the end that
    // their blocks were returned.
    CountingAllocator allocator;
    {
        fndm_FieldSpec text(T::STRING_ARRAY, &allocator);
        *static_cast<fndm_String*>(text.defaultValue()) = "a default long enough to allocate";
        EXPECT_TRUE(text.hasDefaultValue());

        fndm_FieldSpec copy(text, &allocator);
        EXPECT_TRUE(copy == text);
        EXPECT_NE(static_cast<fndm_String*>(copy.defaultValue())->data(),
                  static_cast<fndm_String*>(text.defaultValue())->data());

        fndm_FieldSpec number(T::INT, &allocator);
        *static_cast<int*>(number.defaultValue()) = 42;
        number.setFormattingMode(7);
        copy = number;  // STRING default destroyed, INT copied in
        EXPECT_TRUE(copy == number);
        EXPECT_EQ(42, *static_cast<const int*>(copy.defaultValue()));
        number = text;  // and back
        EXPECT_TRUE(number == text);

        // A LIST has no typed default, so the string must be destroyed here and the attribute
        // falls back to VOID_ATTR; a leaked string would show in the live check below.
        EXPECT_EQ(0, text.reset(T::LIST, kNoRecord));
        EXPECT_FALSE(text.hasDefaultValue());
        EXPECT_EQ(&fndm_ScalarAttr::VOID_ATTR, text.defaultValueAttr());
    }
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(0, allocator.unknownFrees);
}

TEST(FieldSpecTest, EqualityComparesRecordConstraintsAndDefaultsButNotEnumerations) {
    fndm_Schema schema;
    const fndm_RecordDef* a = schema.createRecord("A");
    const fndm_RecordDef* b = schema.createRecord("B");
    const fndm_EnumerationDef* e = schema.createEnumeration("E");
    EXPECT_TRUE(fndm_FieldSpec(T::LIST, a) == fndm_FieldSpec(T::LIST, a));
    EXPECT_FALSE(fndm_FieldSpec(T::LIST, a) == fndm_FieldSpec(T::LIST, b));
    EXPECT_TRUE(fndm_FieldSpec(T::INT, e) == fndm_FieldSpec(T::INT));
    EXPECT_FALSE(fndm_FieldSpec(T::INT) == fndm_FieldSpec(T::SHORT));
    EXPECT_FALSE(fndm_FieldSpec(T::INT, kNoRecord, 0, false) == fndm_FieldSpec(T::INT));
    EXPECT_FALSE(fndm_FieldSpec(T::INT, kNoRecord, 1, true) == fndm_FieldSpec(T::INT));

    fndm_FieldSpec set(T::DOUBLE_ARRAY);
    fndm_FieldSpec unset(T::DOUBLE_ARRAY);
    *static_cast<double*>(set.defaultValue()) = 2.0;
    // Set against unset differs from either side, so equality must look at whether a default
    // exists before comparing values.
    EXPECT_FALSE(set == unset);
    EXPECT_FALSE(unset == set);
    *static_cast<double*>(unset.defaultValue()) = 2.0;
    EXPECT_TRUE(set == unset);
    *static_cast<double*>(set.defaultValue()) = std::nan("");
    EXPECT_FALSE(set == unset);
    // NaN is unequal to itself under the == of double, so comparing defaults takes more than that
    // operator for a copy to equal its source.
    const fndm_FieldSpec copy(set);
    EXPECT_TRUE(copy == set);  // a NaN default does not make a copy differ
}

TEST(FieldSpecTest, PrintForms) {
    fndm_Schema schema;
    const fndm_RecordDef* named = schema.createRecord("Point");
    // Only there to take an index: the unnamed choice becomes the third record and prints as [2],
    // counted from 0. Enumerations are counted apart, so the unnamed one prints as [1].
    schema.createRecord();
    const fndm_RecordDef* unnamed = schema.createRecord(nullptr, CHO);
    const fndm_EnumerationDef* colors = schema.createEnumeration("Color");
    const fndm_EnumerationDef* anonymous = schema.createEnumeration();

    fndm_FieldSpec withDefault(T::DOUBLE, kNoRecord, 0x1f, false);
    *static_cast<double*>(withDefault.defaultValue()) = 1.5;
    // The top bit makes this int negative, yet the mode must print as the unsigned pattern
    // 0x80000000, without a minus sign.
    fndm_FieldSpec signedMode(T::INT, kNoRecord, static_cast<int>(0x80000000u), true);

    struct Case {
        fndm_FieldSpec spec;
        int level;
        int spacesPerLevel;
        const char* text;
    };
    // The table copies each spec, default included, so withDefault has to be filled first. A
    // negative spacesPerLevel gives one line and ignores the level, as the first two entries show
    // with levels 0 and 3.
    const Case cases[] = {
        {fndm_FieldSpec(T::INT), 0, -1, "{ INT nullable 0x0 }"},
        {fndm_FieldSpec(T::INT), 3, -1, "{ INT nullable 0x0 }"},
        {fndm_FieldSpec(T::LIST, named), 0, -1, "{ LIST<\"Point\"> !nullable 0x0 }"},
        {fndm_FieldSpec(T::CHOICE, unnamed), 0, -1, "{ CHOICE[2] nullable 0x0 }"},
        {fndm_FieldSpec(T::STRING, colors), 0, -1, "{ STRING ENUM<\"Color\"> nullable 0x0 }"},
        {fndm_FieldSpec(T::INT_ARRAY, anonymous), 0, -1, "{ INT_ARRAY ENUM[1] nullable 0x0 }"},
        {withDefault, 0, -1, "{ DOUBLE !nullable 0x1f 1.5 }"},
        {signedMode, 0, -1, "{ INT nullable 0x80000000 }"},
        {withDefault, 1, 2, "  {\n    DOUBLE\n    !nullable\n    0x1f\n    1.5\n  }\n"},
        {fndm_FieldSpec(T::INT), -1, 2, "{\n    INT\n    nullable\n    0x0\n  }\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, printed(c.spec, c.level, c.spacesPerLevel));
    }
    std::ostringstream out;
    // Printing leaves the stream in decimal: std::hex was set beforehand, yet 255 comes out as 255
    // and not as ff.
    out << std::hex << fndm_FieldSpec(T::INT) << ' ' << 255;
    EXPECT_EQ("{ INT nullable 0x0 } 255", out.str());
}

}  // namespace
}  // namespace OstraneLP
