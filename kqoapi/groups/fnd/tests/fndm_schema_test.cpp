/*
 * Examines schemas of records, fields and enumerations through one shared sample and many small
 * schemas. buildSample makes definitions that refer to one another, and the printed texts kept
 * beside it serve as the reference for printing, refilling after a release and building with
 * scarce memory. Other tests walk through refusals, out-of-range indexes, lookup by name and id,
 * copying, equality and the feature level. The tests that use a special allocator also require
 * that it holds no blocks at the end.
 */
#include "kqoapi/groups/fnd/fndm_schema.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
constexpr int SCHEMA_SEQ = fndm_RecordDef::FNDM_SEQUENCE_RECORD;
constexpr int SCHEMA_CHO = fndm_RecordDef::FNDM_CHOICE_RECORD;
// The type of this null tells FieldSpec that a record constraint is meant, since an enumeration
// can be passed in the same position.
const fndm_RecordDef* const kSchemaNoRecord = nullptr;

template <class VALUE>
std::string schemaPrinted(const VALUE& value, int level, int spacesPerLevel) {
    std::ostringstream out;
    value.print(out, level, spacesPerLevel);
    return out.str();
}

// Point (sequence) with an enumeration-constrained, a defaulted, a recursive
// and a choice field; an unnamed choice record with ids; the Color enumeration.
void buildSample(fndm_Schema& schema) {
    // The enumeration and both records exist before the fields are appended, because a field's
    // constraint must point to a definition in the same schema. Callers rely on the positions:
    // Point is record 0, the choice record is record 1, Color is enumeration 0.
    fndm_EnumerationDef* color = schema.createEnumeration("Color");
    color->addEnumerator("red", 1);
    color->addEnumerator("blue", 0);
    fndm_RecordDef* point = schema.createRecord("Point");
    fndm_RecordDef* alt = schema.createRecord(nullptr, SCHEMA_CHO);
    point->appendField(fndm_FieldSpec(T::INT, color), "c");
    // The arguments after the constraint are the formatting mode and whether null is allowed.
    // defaultValue gives an untyped pointer, so the cast must name the C++ type that stores the
    // element.
    fndm_FieldSpec x(T::DOUBLE, kSchemaNoRecord, 0x1f, false);
    *static_cast<double*>(x.defaultValue()) = 1.5;
    point->appendField(x, "x");
    point->appendField(T::LIST, point, "next");
    point->appendField(T::CHOICE, alt, "alt");
    // One field has just an id, the next a name and an id, the last just a name, so each printed
    // form occurs: 7, then "s", 9, then "t".
    alt->appendField(fndm_FieldSpec(T::INT), nullptr, 7);
    // For an array type the default is a single element, so the cast is to fndm_String.
    fndm_FieldSpec text(T::STRING_ARRAY, color);
    *static_cast<fndm_String*>(text.defaultValue()) = "dflt";
    alt->appendField(text, "s", 9);
    alt->appendField(fndm_FieldSpec(T::TABLE, point), "t");
}

// The constraint of alt has no name, so it is printed by record index, CHOICE[1]. A default
// appears only where one was set.
const char kSampleRecord0[] =
    "SEQUENCE RECORD \"Point\" {\n"
    "    INT ENUM<\"Color\"> \"c\" { nullable 0x0 }\n"
    "    DOUBLE \"x\" { !nullable 0x1f 1.5 }\n"
    "    LIST<\"Point\"> \"next\" { nullable 0x0 }\n"
    "    CHOICE[1] \"alt\" { nullable 0x0 }\n"
    "}\n";

// Form for a negative spacesPerLevel: two blanks separate definitions, one separates fields, and
// no newline ends the text. Color lists blue before red although red was added first.
const char kSampleOneLine[] =
    "{ SEQUENCE RECORD \"Point\" { INT ENUM<\"Color\"> \"c\" { nullable 0x0 }"
    " DOUBLE \"x\" { !nullable 0x1f 1.5 } LIST<\"Point\"> \"next\" { nullable 0x0 }"
    " CHOICE[1] \"alt\" { nullable 0x0 } }"
    "  CHOICE RECORD { INT 7 { nullable 0x0 } STRING_ARRAY ENUM<\"Color\"> \"s\", 9"
    " { nullable 0x0 dflt } TABLE<\"Point\"> \"t\" { nullable 0x0 } }"
    "  ENUMERATION \"Color\" { \"blue\" = 0 \"red\" = 1 } }";

const char kSampleIndented[] =
    "{\n"
    "  SEQUENCE RECORD \"Point\" {\n"
    "    INT ENUM<\"Color\"> \"c\" { nullable 0x0 }\n"
    "    DOUBLE \"x\" { !nullable 0x1f 1.5 }\n"
    "    LIST<\"Point\"> \"next\" { nullable 0x0 }\n"
    "    CHOICE[1] \"alt\" { nullable 0x0 }\n"
    "  }\n"
    "  CHOICE RECORD {\n"
    "    INT 7 { nullable 0x0 }\n"
    "    STRING_ARRAY ENUM<\"Color\"> \"s\", 9 { nullable 0x0 dflt }\n"
    "    TABLE<\"Point\"> \"t\" { nullable 0x0 }\n"
    "  }\n"
    "  ENUMERATION \"Color\" {\n"
    "    \"blue\" = 0\n"
    "    \"red\" = 1\n"
    "  }\n"
    "}\n";

TEST(SchemaTest, PrintForms) {
    fndm_Schema schema;
    buildSample(schema);
    EXPECT_EQ(kSampleRecord0, schemaPrinted(*schema.record(0), 0, 4));
    EXPECT_EQ(kSampleOneLine, schemaPrinted(schema, 0, -1));
    EXPECT_EQ(kSampleIndented, schemaPrinted(schema, 0, 2));
    EXPECT_EQ("  {\n  }\n", schemaPrinted(fndm_Schema(), 1, 2));
    EXPECT_EQ("{\n  }\n", schemaPrinted(fndm_Schema(), -1, 2));
    std::ostringstream out;
    out << *schema.record(1);
    EXPECT_EQ(
        "CHOICE RECORD { INT 7 { nullable 0x0 } STRING_ARRAY ENUM<\"Color\"> \"s\", 9 { "
        "nullable 0x0 dflt } TABLE<\"Point\"> \"t\" { nullable 0x0 } }",
        out.str());
}

TEST(SchemaTest, RecordsAndEnumerationsShareOneNameSpace) {
    fndm_Schema schema;
    fndm_RecordDef* a = schema.createRecord("A");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(nullptr, schema.createRecord("A"));
    EXPECT_EQ(nullptr, schema.createEnumeration("A"));
    fndm_EnumerationDef* e = schema.createEnumeration("E");
    EXPECT_EQ(nullptr, schema.createRecord("E", SCHEMA_CHO));
    fndm_RecordDef* unnamed = schema.createRecord();
    fndm_RecordDef* unnamed2 = schema.createRecord(nullptr, SCHEMA_CHO);
    // Enumerations have their own indexes: E was created in between, yet the third record has
    // index 2.
    EXPECT_EQ(2, unnamed2->recordIndex());
    EXPECT_EQ(3, schema.numRecords());
    EXPECT_EQ(1, schema.numEnumerations());
    EXPECT_EQ(a, schema.lookupRecord("A"));
    EXPECT_EQ(nullptr, schema.lookupRecord("E"));
    EXPECT_EQ(e, schema.lookupEnumeration("E"));
    EXPECT_EQ(nullptr, schema.lookupEnumeration("A"));
    EXPECT_EQ(nullptr, schema.lookupRecord(nullptr));

    fndm_Schema other;
    fndm_RecordDef* foreign = other.createRecord();
    fndm_EnumerationDef* foreignEnum = other.createEnumeration();
    struct Case {
        std::function<int()> call;
        int result;
    };
    // Runs in order, and the order counts at the end: B is free when unnamed takes it and refused
    // when unnamed2 asks for it next. A definition with a name keeps it, so renaming A to Z fails,
    // as does any call with a definition of the other schema.
    const Case cases[] = {
        {[&] { return schema.setRecordName(unnamed, nullptr); }, -1},
        {[&] { return schema.setRecordName(unnamed, "A"); }, -1},
        {[&] { return schema.setRecordName(unnamed, "E"); }, -1},
        {[&] { return schema.setRecordName(a, "Z"); }, -1},
        {[&] { return schema.setRecordName(nullptr, "Z"); }, -1},
        {[&] { return schema.setRecordName(foreign, "Z"); }, -1},
        {[&] { return schema.setEnumerationName(e, "Z"); }, -1},
        {[&] { return schema.setEnumerationName(foreignEnum, "Z"); }, -1},
        {[&] { return schema.setRecordName(unnamed, "B"); }, 0},
        {[&] { return schema.setRecordName(unnamed2, "B"); }, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.call());
    EXPECT_EQ(unnamed, schema.lookupRecord("B"));
    EXPECT_STREQ("B", schema.recordName(1));
    EXPECT_EQ(nullptr, other.lookupRecord("Z"));
    EXPECT_EQ(nullptr, foreign->recordName());
    EXPECT_EQ(nullptr, schema.lookupRecord("Z"));
}

TEST(SchemaTest, IndexesOutOfRangeGiveNothing) {
    fndm_Schema schema;
    buildSample(schema);
    const fndm_Schema& constant = schema;
    // The sample has two records, so 2 is the first index past the end; the const and non-const
    // accessors are asked separately.
    for (int index : {-1, 2, INT_MIN, INT_MAX}) {
        EXPECT_EQ(nullptr, schema.record(index));
        EXPECT_EQ(nullptr, constant.record(index));
        EXPECT_EQ(nullptr, schema.recordName(index));
    }
    for (int index : {-1, 1}) {
        EXPECT_EQ(nullptr, schema.enumeration(index));
        EXPECT_EQ(nullptr, schema.enumerationName(index));
    }
    const fndm_RecordDef& point = *schema.record(0);
    for (int index : {-1, 4}) {
        EXPECT_EQ(nullptr, point.field(index));
        EXPECT_EQ(nullptr, point.fieldName(index));
        // INT_MIN is also what a field without an id reports, so callers cannot tell the two cases
        // apart by this value.
        EXPECT_EQ(INT_MIN, point.fieldId(index));
    }
}

TEST(SchemaTest, AppendFieldRefusals) {
    fndm_Schema schema;
    fndm_RecordDef* seq = schema.createRecord("S");
    fndm_RecordDef* cho = schema.createRecord("C", SCHEMA_CHO);
    fndm_EnumerationDef* e = schema.createEnumeration("E");
    fndm_Schema other;
    // The foreign definitions bear the same names as the local ones, so a check by name alone
    // would accept them.
    const fndm_RecordDef* foreign = other.createRecord("S");
    const fndm_EnumerationDef* foreignEnum = other.createEnumeration("E");

    ASSERT_NE(nullptr, seq->appendField(fndm_FieldSpec(T::INT), "a"));
    EXPECT_EQ(nullptr, seq->appendField(fndm_FieldSpec(T::SHORT), "a"));
    EXPECT_EQ(nullptr, seq->appendField(fndm_FieldSpec(T::LIST, foreign), "b"));
    EXPECT_EQ(nullptr, seq->appendField(fndm_FieldSpec(T::STRING, foreignEnum), "b"));
    // A LIST needs a sequence record, not a choice record, and an INT takes no record constraint
    // at all.
    EXPECT_EQ(nullptr, seq->appendField(T::LIST, cho, "b"));
    EXPECT_EQ(nullptr, seq->appendField(T::INT, seq, "b"));
    // The name is still free after the refusals above, so a refused append leaves no entry behind.
    ASSERT_NE(nullptr, seq->appendField(fndm_FieldSpec(T::STRING, e), "b"));
    // Without ids an id collides with nothing; once ids exist, it must be new.
    ASSERT_NE(nullptr, seq->appendField(fndm_FieldSpec(T::INT), nullptr, 4));
    EXPECT_EQ(nullptr, seq->appendField(fndm_FieldSpec(T::INT), "c", 4));
    // Neither a missing name nor a missing id counts as a duplicate, so two such fields can stand
    // side by side.
    ASSERT_NE(nullptr, seq->appendField(fndm_FieldSpec(T::INT), nullptr));
    ASSERT_NE(nullptr, seq->appendField(fndm_FieldSpec(T::INT), nullptr));
    EXPECT_EQ(5, seq->numFields());
    EXPECT_EQ(INT_MIN, seq->fieldId(4));
    EXPECT_EQ(4, seq->fieldId(2));
}

TEST(SchemaTest, ListConstrainedByItsOwnRecordIsAlwaysNullable) {
    fndm_Schema schema;
    fndm_RecordDef* tree = schema.createRecord("Tree");
    fndm_RecordDef* leaf = schema.createRecord("Leaf");
    // All three ask for a field that is not nullable. Only the LIST of its own record is
    // overridden; a LIST of another record and a TABLE of its own record keep the setting.
    const fndm_FieldDef* self = tree->appendField(fndm_FieldSpec(T::LIST, tree, 0, false), "kids");
    const fndm_FieldDef* other = tree->appendField(fndm_FieldSpec(T::LIST, leaf, 0, false), "leaf");
    const fndm_FieldDef* table = tree->appendField(fndm_FieldSpec(T::TABLE, tree, 0, false), "t");
    ASSERT_TRUE(self && other && table);
    EXPECT_TRUE(self->isNullable());
    EXPECT_FALSE(other->isNullable());
    EXPECT_FALSE(table->isNullable());
}

TEST(SchemaTest, FieldLookupByIdUsesIndexesUntilTheFirstId) {
    fndm_Schema schema;
    fndm_RecordDef* r = schema.createRecord("R");
    const fndm_FieldDef* f0 = r->appendField(fndm_FieldSpec(T::INT), "zero");
    const fndm_FieldDef* f1 = r->appendField(fndm_FieldSpec(T::INT), "one");
    EXPECT_FALSE(r->hasFieldIds());
    EXPECT_EQ(f0, r->lookupField(0));
    EXPECT_EQ(f1, r->lookupField(1));
    EXPECT_EQ(nullptr, r->lookupField(2));
    EXPECT_EQ(nullptr, r->lookupField(-1));
    EXPECT_EQ(1, r->fieldId(1));

    // Until now indexes served as ids. The first id ends that for the whole record: 0 and 2 find
    // nothing, although fields with these indexes exist, and the field at index 0 now reports
    // INT_MIN.
    const fndm_FieldDef* f7 = r->appendField(fndm_FieldSpec(T::INT), "seven", 7);
    EXPECT_TRUE(r->hasFieldIds());
    EXPECT_EQ(f7, r->lookupField(7));
    EXPECT_EQ(nullptr, r->lookupField(0));
    EXPECT_EQ(nullptr, r->lookupField(2));
    EXPECT_EQ(INT_MIN, r->fieldId(0));
    EXPECT_EQ(7, r->fieldId(2));
    EXPECT_EQ(f1, r->lookupField("one"));
    EXPECT_EQ(nullptr, r->lookupField("two"));
    EXPECT_EQ(nullptr, r->lookupField(static_cast<const char*>(nullptr)));
    EXPECT_STREQ("seven", r->fieldName(2));
}

TEST(SchemaTest, CopyKeepsConstraintIndexesIdsDefaultsAndOutlivesTheSource) {
    CountingAllocator allocator;
    {
        // Held by pointer so that the source can be destroyed while the copy is still in use.
        auto source = std::make_unique<fndm_Schema>(&allocator);
        buildSample(*source);
        source->enumeration(0)->addEnumerator("green", -5);
        fndm_Schema copy(*source, &allocator);
        EXPECT_TRUE(copy == *source);
        // The next id follows the enumerator added last: -5 + 1 = -4, even though red has 1. The
        // copy must take it over rather than work it out from the largest id.
        EXPECT_EQ(-4, copy.enumeration(0)->nextId());
        const std::string text = schemaPrinted(*source, 0, 2);
        // After this, a constraint or string still shared with the source would refer to freed
        // memory.
        source.reset();
        EXPECT_EQ(text, schemaPrinted(copy, 0, 2));
        const fndm_RecordDef& point = *copy.lookupRecord("Point");
        // Constraints must lead to the copy's own definitions: to an enumeration, to the record
        // itself and to a record with a higher index.
        EXPECT_EQ(copy.enumeration(0), point.field(0)->enumConstraint());
        EXPECT_EQ(&point, point.field(2)->recordConstraint());
        EXPECT_EQ(copy.record(1), point.field(3)->recordConstraint());
        EXPECT_EQ(1.5, *static_cast<const double*>(point.field(1)->defaultValue()));
        const fndm_RecordDef& alt = *copy.record(1);
        EXPECT_TRUE(alt.hasFieldIds());
        EXPECT_EQ(alt.field(1), alt.lookupField(9));
        EXPECT_EQ(INT_MIN, alt.fieldId(2));

        // Assignment replaces what was there, so gone must vanish, and assigning a schema to
        // itself must not empty it.
        fndm_Schema assigned(&allocator);
        assigned.createRecord("gone");
        assigned = copy;
        EXPECT_TRUE(assigned == copy);
        assigned = assigned;
        EXPECT_TRUE(assigned == copy);
        EXPECT_EQ(nullptr, assigned.lookupRecord("gone"));
    }
    EXPECT_TRUE(allocator.live.empty());
}

TEST(SchemaTest, EqualityNoticesEveryDifference) {
    // Each entry makes a single change to a fresh copy of the sample: a record or enumeration
    // more, a new name, field or enumerator, or other ids for the same names.
    const std::function<void(fndm_Schema&)> changes[] = {
        [](fndm_Schema& s) { s.createRecord(); },
        [](fndm_Schema& s) { s.createEnumeration(); },
        [](fndm_Schema& s) { s.setRecordName(s.record(1), "Alt"); },
        [](fndm_Schema& s) { s.record(1)->appendField(fndm_FieldSpec(T::INT), "u", 10); },
        [](fndm_Schema& s) { s.enumeration(0)->addEnumerator("green", 2); },
        [](fndm_Schema& s) { s.enumeration(0)->renumberByName(5); },
    };
    fndm_Schema base;
    buildSample(base);
    for (const auto& change : changes) {
        fndm_Schema changed(base);
        change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_FALSE(base == changed);
    }
    // Field by field: one sample record against variants of its single field.
    const std::function<void(fndm_Schema&, fndm_RecordDef*)> fields[] = {
        [](fndm_Schema&, fndm_RecordDef* r) { r->appendField(fndm_FieldSpec(T::INT), "f"); },
        [](fndm_Schema&, fndm_RecordDef* r) { r->appendField(fndm_FieldSpec(T::SHORT), "f"); },
        [](fndm_Schema&, fndm_RecordDef* r) { r->appendField(fndm_FieldSpec(T::INT), "g"); },
        [](fndm_Schema&, fndm_RecordDef* r) { r->appendField(fndm_FieldSpec(T::INT)); },
        [](fndm_Schema&, fndm_RecordDef* r) { r->appendField(fndm_FieldSpec(T::INT), "f", 3); },
        [](fndm_Schema&, fndm_RecordDef* r) {
            r->appendField(fndm_FieldSpec(T::INT, kSchemaNoRecord, 1, true), "f");
        },
        [](fndm_Schema&, fndm_RecordDef* r) {
            r->appendField(fndm_FieldSpec(T::INT, kSchemaNoRecord, 0, false), "f");
        },
        [](fndm_Schema&, fndm_RecordDef* r) {
            fndm_FieldSpec spec(T::INT);
            *static_cast<int*>(spec.defaultValue()) = 1;
            r->appendField(spec, "f");
        },
        [](fndm_Schema& s, fndm_RecordDef* r) {
            // This variant and the next differ only in which enumeration constrains the field.
            r->appendField(fndm_FieldSpec(T::INT, s.enumeration(0)), "f");
        },
        [](fndm_Schema& s, fndm_RecordDef* r) {
            r->appendField(fndm_FieldSpec(T::INT, s.enumeration(1)), "f");
        },
        [](fndm_Schema&, fndm_RecordDef* r) { r->appendField(T::LIST, r, "f"); },
        [](fndm_Schema& s, fndm_RecordDef* r) { r->appendField(T::LIST, s.record(1), "f"); },
    };
    constexpr int n = sizeof fields / sizeof fields[0];
    // Each of the 12 variants meets all 12, itself included, so each pair is compared in both
    // orders.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            fndm_Schema lhs;
            fndm_Schema rhs;
            // Both sides get the same surroundings, so that the one field decides. Their
            // constraints point into different schemas, so equality cannot rest on comparing
            // pointers.
            for (fndm_Schema* s : {&lhs, &rhs}) {
                s->createRecord("R");
                s->createRecord("Q");
                s->createEnumeration("E0");
                s->createEnumeration("E1");
            }
            fields[i](lhs, lhs.record(0));
            fields[j](rhs, rhs.record(0));
            EXPECT_EQ(i == j, lhs == rhs) << i << " " << j;
        }
    }
}

TEST(SchemaTest, FeatureLevel) {
    struct Case {
        const char* what;
        std::function<void(fndm_Schema&, fndm_RecordDef*, fndm_RecordDef*)> build;
        int level;
    };
    // R has index 0 and Q index 1. An enumeration, even an empty one, gives level 2. A constraint
    // on a later record gives 1, as R to Q does, while a nullable field constrained by its own
    // record stays at 0. An id gives 1 even if it equals the index of the field.
    const Case cases[] = {
        {"plain", [](auto&, auto* r, auto*) { r->appendField(fndm_FieldSpec(T::INT), "a"); }, 0},
        {"self list", [](auto&, auto* r, auto*) { r->appendField(T::LIST, r, "a"); }, 0},
        {"earlier table",
         [](auto&, auto*, auto* q) { q->appendField(fndm_FieldSpec(T::TABLE, q), "a"); }, 0},
        {"enumeration", [](auto& s, auto*, auto*) { s.createEnumeration(); }, 2},
        {"choice record", [](auto& s, auto*, auto*) { s.createRecord(nullptr, SCHEMA_CHO); }, 1},
        {"field ids", [](auto&, auto* r, auto*) { r->appendField(fndm_FieldSpec(T::INT), "a", 0); },
         1},
        {"bool", [](auto&, auto* r, auto*) { r->appendField(fndm_FieldSpec(T::BOOL)); }, 1},
        {"choice array",
         [](auto&, auto* r, auto*) { r->appendField(fndm_FieldSpec(T::CHOICE_ARRAY)); }, 1},
        {"later constraint", [](auto&, auto* r, auto* q) { r->appendField(T::LIST, q, "a"); }, 1},
        {"not nullable",
         [](auto&, auto* r, auto*) {
             r->appendField(fndm_FieldSpec(T::INT, kSchemaNoRecord, 0, false));
         },
         1},
        {"nullable list of another",
         [](auto&, auto* r, auto* q) { q->appendField(fndm_FieldSpec(T::LIST, r, 0, true)); }, 1},
        {"unconstrained list",
         [](auto&, auto* r, auto*) { r->appendField(fndm_FieldSpec(T::LIST)); }, 0},
        {"formatting mode",
         [](auto&, auto* r, auto*) {
             r->appendField(fndm_FieldSpec(T::INT, kSchemaNoRecord, 2, true));
         },
         1},
        {"default",
         [](auto&, auto* r, auto*) {
             fndm_FieldSpec spec(T::DATE_ARRAY);
             *static_cast<fndt_Date*>(spec.defaultValue()) = fndt_Date(2000, 1, 1);
             r->appendField(spec);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fndm_Schema schema;
        fndm_RecordDef* r = schema.createRecord("R");
        fndm_RecordDef* q = schema.createRecord("Q");
        // Two empty sequence records need nothing above level 0, so a higher result comes from
        // build.
        EXPECT_EQ(0, schema.featureLevel());
        c.build(schema, r, q);
        EXPECT_EQ(c.level, schema.featureLevel());
    }
}

TEST(SchemaTest, ReleaseAndRemoveAllDropEveryDefinition) {
    CountingAllocator allocator;
    fndm_Schema schema(&allocator);
    buildSample(schema);
    schema.release();
    EXPECT_EQ(0, schema.numRecords());
    EXPECT_EQ(0, schema.numEnumerations());
    EXPECT_EQ(nullptr, schema.lookupRecord("Point"));
    EXPECT_EQ("{}", schemaPrinted(schema, 0, -1));
    // The emptied schema remains usable: the same names can be created again and the print matches
    // the reference.
    buildSample(schema);
    EXPECT_EQ(kSampleIndented, schemaPrinted(schema, 0, 2));
    schema.removeAll();
    EXPECT_EQ(nullptr, schema.lookupEnumeration("Color"));
    // The schema still exists here, so the memory must already be returned, without waiting for
    // the destructor.
    EXPECT_TRUE(allocator.live.empty());
}

TEST(SchemaTest, RefusedRecordTypeIsReported) {
    fndm_Schema schema;
    {
        // failNoop lets execution go on after the failed assertion, so the null result can be
        // seen. The guard ends before the valid call that follows, which also shows that the name
        // X is still free.
        fnds_AssertHandlerGuard guard(&fnds_Assert::failNoop);
        EXPECT_EQ(nullptr, schema.createRecord("X", 2));
    }
    EXPECT_EQ(0, schema.numRecords());
    EXPECT_NE(nullptr, schema.createRecord("X", SCHEMA_CHO));
}

TEST(SchemaTest, FailedAllocationsLeaveASoundSchema) {
    bool finished = false;
    // Raises the limit by one in each round, so that the failure moves through building and
    // copying until both succeed. The bound of 200 ends the loop if that never happens, and the
    // last check then fails.
    for (int limit = 0; limit < 200 && !finished; ++limit) {
        RecordingAllocator allocator;
        allocator.allocationLimit = limit;
        {
            fndm_Schema schema(&allocator);
            try {
                buildSample(schema);
                fndm_Schema copy(schema, &allocator);
                EXPECT_TRUE(copy == schema);
                finished = true;
            } catch (const std::bad_alloc&) {
            }
            // Whatever was built is whole: every index finds what the arrays hold.
            for (int r = 0; r < schema.numRecords(); ++r) {
                const fndm_RecordDef* record = schema.record(r);
                // A name held by a record but not found by lookup would mean that an addition was
                // left half done when memory ran out.
                if (record->recordName()) {
                    EXPECT_EQ(record, schema.lookupRecord(record->recordName()));
                }
                for (int f = 0; f < record->numFields(); ++f) {
                    if (record->fieldName(f)) {
                        EXPECT_EQ(record->field(f), record->lookupField(record->fieldName(f)));
                    }
                }
            }
            std::ostringstream sink;
            // Printing must work on a partial schema as well; its text is known in advance only
            // for a complete one.
            schema.print(sink, 0, 2);
            if (finished) {
                EXPECT_EQ(kSampleIndented, sink.str());
            }
        }
        // Checked in each round: an exception midway must not leave blocks behind once the schema
        // is destroyed.
        EXPECT_TRUE(allocator.live.empty());
    }
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace OstraneLP
