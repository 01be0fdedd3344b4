/*
 * Exercises the descriptors through which a container handles a value of any element type behind
 * an untyped pointer. The tests pick a descriptor from the lookup table by type number, run its
 * functions on raw storage, then check the value, the printed text and the allocator that was
 * used. No object manages the lifetime of a value here, so each test must construct before use and
 * destroy whatever still needs it. The table is shared by the whole process, which is why the test
 * that replaces one of its entries must put it back before it ends.
 */
#include "kqoapi/groups/fnd/fndm_elemattr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_choicearrayattr.h"
#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"
#include "kqoapi/groups/fnd/fndm_choiceattr.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_listattr.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"
#include "kqoapi/groups/fnd/fndm_rowattr.h"
#include "kqoapi/groups/fnd/fndm_scalarvalue.h"
#include "kqoapi/groups/fnd/fndm_tableattr.h"
#include "kqoapi/groups/fnd/fndm_tableimp.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/fndu_printvalue.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;

// The table pointer accepts negative indices for the pseudo types, so the valid range runs from
// -NUM_PSEUDO_TYPES to NUM_TYPES - 1. Nothing checks the range here, so a caller with a number
// such as 99 must not come this way.
const fndm_ElemAttr& elemattrAttr(int type) {
    return *fndm_ElemAttr::lookupTable()[type];
}

// Raw storage for one value of any type.
struct ElemattrSlot {
    // The largest size pinned in these tests as a number is 80 bytes, and table alignments go up
    // to 8, so 128 bytes aligned to 16 leave room. The slot runs no constructor or destructor for
    // the value inside it.
    alignas(16) unsigned char bytes[128];
    void* get() { return bytes; }
};

// With the default spaces of -1 the text comes back without a trailing newline. The result is a
// std::string, so a printed NUL character survives as a string of length one.
std::string elemattrPrinted(const fndm_ElemAttr& a, const void* obj, int level = 0,
                            int spaces = -1) {
    std::ostringstream out;
    a.print(obj, out, level, spaces);
    return out.str();
}

// The allocator goes unused; it is accepted so that each sample lambda can have the same
// signature. A type that needs its allocator, as STRING does, has to be constructed directly
// instead.
template <class TYPE>
void make(void* obj, fndma_Allocator*, TYPE value) {
    new (obj) TYPE(value);
}

// The 5 milliseconds are there to show up in the printed text as .005, so losing the fraction in a
// copy would be noticed.
const fndt_Datetime kElemattrDatetime(1970, 1, 1, 12, 30, 0, 5);

// The unset text is a std::string because the unset CHAR prints one NUL byte, which a C string
// would cut to an empty one.
struct ScalarCase {
    int type;
    void (*makeSample)(void* obj, fndma_Allocator* allocator);
    const char* sampleText;
    std::string unsetText;
};

// A sample must differ from the unset value of its type, since the round trip expects isUnset to
// be false for it. The INT64 sample, 2 to the power 40, does not fit in 32 bits and so exposes a
// truncating copy. Zone offsets are in minutes: -330 is 5 * 60 + 30 west, printed as -0530.
const ScalarCase kScalars[] = {
    {T::CHAR, [](void* o, fndma_Allocator* a) { make(o, a, 'x'); }, "x", std::string(1, '\0')},
    {T::SHORT, [](void* o, fndma_Allocator* a) { make<short>(o, a, -7); }, "-7", "-32768"},
    {T::INT, [](void* o, fndma_Allocator* a) { make(o, a, 7); }, "7", "-2147483648"},
    {T::INT64, [](void* o, fndma_Allocator* a) { make<std::int64_t>(o, a, 1LL << 40); },
     "1099511627776", "-9223372036854775808"},
    {T::FLOAT, [](void* o, fndma_Allocator* a) { make(o, a, 1.5f); }, "1.5", "-6.56419e-15"},
    {T::DOUBLE, [](void* o, fndma_Allocator* a) { make(o, a, 2.25); }, "2.25", "-2.42454e-14"},
    {T::STRING, [](void* o, fndma_Allocator* a) { new (o) fndm_String("abc", a); }, "abc", ""},
    {T::DATETIME, [](void* o, fndma_Allocator* a) { make(o, a, kElemattrDatetime); },
     "01JAN1970_12:30:00.005", "01JAN0001_24:00:00.000"},
    {T::DATE, [](void* o, fndma_Allocator* a) { make(o, a, kElemattrDatetime.date()); },
     "01JAN1970", "01JAN0001"},
    {T::TIME, [](void* o, fndma_Allocator* a) { make(o, a, kElemattrDatetime.time()); },
     "12:30:00.005", "24:00:00.000"},
    {T::BOOL, [](void* o, fndma_Allocator* a) { make(o, a, true); }, "1", "0"},
    {T::DATETIMETZ,
     [](void* o, fndma_Allocator* a) { make(o, a, fndt_DatetimeTz(kElemattrDatetime, -330)); },
     "01JAN1970_12:30:00.005-0530", "01JAN0001_24:00:00.000+0000"},
    {T::DATETZ,
     [](void* o, fndma_Allocator* a) { make(o, a, fndt_DateTz(kElemattrDatetime.date(), 60)); },
     "01JAN1970+0100", "01JAN0001+0000"},
    {T::TIMETZ,
     [](void* o, fndma_Allocator* a) { make(o, a, fndt_TimeTz(kElemattrDatetime.time(), 0)); },
     "12:30:00.005+0000", "24:00:00.000+0000"},
};

// Construct, copy, assign, move, make unset, compare and print every scalar
// type through its descriptor alone, as a container does.
TEST(fndm_ElemAttr, ScalarRoundTrips) {
    for (const ScalarCase& c : kScalars) {
        SCOPED_TRACE(T::name(c.type));
        const fndm_ElemAttr& a = elemattrAttr(c.type);
        // A fresh allocator for each type lets the counts at the end of the pass be blamed on that
        // type alone.
        CountingAllocator allocator;
        {
            ElemattrSlot unset, sample, copy, moved;
            a.unsetConstruct(unset.get(), 0, &allocator);
            EXPECT_TRUE(a.isUnset(unset.get()));
            EXPECT_EQ(elemattrPrinted(a, unset.get()), c.unsetText);

            c.makeSample(sample.get(), &allocator);
            EXPECT_FALSE(a.isUnset(sample.get()));
            EXPECT_FALSE(a.areEqual(unset.get(), sample.get()));
            EXPECT_EQ(elemattrPrinted(a, sample.get()), c.sampleText);

            a.copyConstruct(copy.get(), sample.get(), 0, &allocator);
            EXPECT_TRUE(a.areEqual(copy.get(), sample.get()));

            // Assignment needs a constructed destination, which the unset slot is. From here on
            // that slot holds a copy of the sample.
            a.assign(unset.get(), sample.get());
            EXPECT_TRUE(a.areEqual(unset.get(), sample.get()));

            a.move(moved.get(), copy.get());  // copy is raw storage from here on
            EXPECT_TRUE(a.areEqual(moved.get(), sample.get()));

            // Making a value unset resets it but leaves it constructed, so the moved slot still
            // has to be destroyed below.
            a.makeUnset(moved.get());
            EXPECT_TRUE(a.isUnset(moved.get()));
            EXPECT_EQ(elemattrPrinted(a, moved.get()), c.unsetText);

            // Three destroys match four slots because the move ended the life of the value in
            // copy. Destroying copy as well would release the same string memory twice.
            a.destroy(unset.get());
            a.destroy(sample.get());
            a.destroy(moved.get());
        }
        EXPECT_EQ(allocator.allocations, allocator.deallocations);
        EXPECT_EQ(allocator.unknownFrees, 0);
    }
}

TEST(fndm_ElemAttr, TableEntriesDescribeTheirOwnTypeOnThisPlatform) {
    // Comparing d_elemEnum with the index catches a row that is out of order. A size that is a
    // multiple of the alignment lets elements stand back to back in an array with each one
    // aligned; VOID passes with size 0.
    for (int type = -T::NUM_PSEUDO_TYPES; type < T::NUM_TYPES; ++type) {
        SCOPED_TRACE(type);
        const fndm_ElemAttr& a = elemattrAttr(type);
        EXPECT_EQ(a.d_elemEnum, type);
        EXPECT_TRUE(a.d_alignment == 1 || a.d_alignment == 2 || a.d_alignment == 4 ||
                    a.d_alignment == 8);
        EXPECT_EQ(a.d_size % a.d_alignment, 0);
    }
    EXPECT_EQ(elemattrAttr(T::VOID).d_size, 0);
    EXPECT_EQ(elemattrAttr(T::INT64).d_size, 8);
    EXPECT_EQ(elemattrAttr(T::DATETIMETZ).d_size, 12);
    EXPECT_EQ(elemattrAttr(T::STRING).d_size, static_cast<int>(sizeof(fndm_String)));
    EXPECT_EQ(elemattrAttr(T::CHOICE_ARRAY_ITEM).d_size, 72);
    EXPECT_EQ(elemattrAttr(T::CHOICE).d_size, 80);
    EXPECT_EQ(elemattrAttr(T::LIST).d_size, static_cast<int>(sizeof(fndm_ListImp)));
    EXPECT_EQ(elemattrAttr(T::TABLE).d_size, static_cast<int>(sizeof(fndm_TableImp)));
    EXPECT_EQ(elemattrAttr(T::CHOICE_ARRAY).d_size, static_cast<int>(sizeof(fndm_ChoiceArrayImp)));
}

// Unset is encoded as an ordinary value of the type, not as a separate flag. A stored INT_MIN, NUL
// character or false therefore cannot be told from a value that was never set, whereas an INT of
// zero counts as set.
TEST(fndm_ElemAttr, IntegerSentinelsAndFalseAreUnset) {
    const int intMin = INT_MIN;
    const short shortMin = SHRT_MIN;
    const std::int64_t int64Min = INT64_MIN;
    const char nul = 0;
    const bool no = false;
    EXPECT_TRUE(elemattrAttr(T::INT).isUnset(&intMin));
    EXPECT_TRUE(elemattrAttr(T::SHORT).isUnset(&shortMin));
    EXPECT_TRUE(elemattrAttr(T::INT64).isUnset(&int64Min));
    EXPECT_TRUE(elemattrAttr(T::CHAR).isUnset(&nul));
    EXPECT_TRUE(elemattrAttr(T::BOOL).isUnset(&no));
    const int zero = 0;
    EXPECT_FALSE(elemattrAttr(T::INT).isUnset(&zero));
}

TEST(fndm_ElemAttr, FloatingSentinelsAreExactAndEqualityIsNumeric) {
    // ldexp gives exactly -473 / 2^56 and -27953 / 2^60. Both numerators are small enough to be
    // held without rounding, so exact comparison is meaningful.
    const float floatUnset = std::ldexp(-473.0f, -56);
    const double doubleUnset = std::ldexp(-27953.0, -60);
    EXPECT_EQ(fndm_ScalarValue::UNSET_FLOAT, floatUnset);
    EXPECT_EQ(fndm_ScalarValue::UNSET_DOUBLE, doubleUnset);
    EXPECT_TRUE(elemattrAttr(T::FLOAT).isUnset(&floatUnset));
    EXPECT_TRUE(elemattrAttr(T::DOUBLE).isUnset(&doubleUnset));
    // The neighbouring representable number must already count as set, which rules out any
    // tolerance in isUnset. The unset float widened to double is about -6.56e-15, not the double's
    // -2.42e-14, so a plain conversion turns unset into a set value.
    const float floatNear = std::nextafter(floatUnset, 0.0f);
    const double doubleNear = std::nextafter(doubleUnset, 0.0);
    const double doubleOfFloat = floatUnset;
    EXPECT_FALSE(elemattrAttr(T::FLOAT).isUnset(&floatNear));
    EXPECT_FALSE(elemattrAttr(T::DOUBLE).isUnset(&doubleNear));
    EXPECT_FALSE(elemattrAttr(T::DOUBLE).isUnset(&doubleOfFloat));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    const double plus = 0.0, minus = -0.0;
    const float plusf = 0.0f, minusf = -0.0f;
    // These four cases tell numeric comparison from comparing bytes: a NaN has identical bytes yet
    // differs from itself, while plus and minus zero have different bytes yet are equal.
    EXPECT_FALSE(elemattrAttr(T::DOUBLE).areEqual(&nan, &nan));
    EXPECT_FALSE(elemattrAttr(T::FLOAT).areEqual(&nanf, &nanf));
    EXPECT_TRUE(elemattrAttr(T::DOUBLE).areEqual(&plus, &minus));
    EXPECT_TRUE(elemattrAttr(T::FLOAT).areEqual(&plusf, &minusf));
}

// 12:00 at offset 0 and 13:00 at offset 60 are the same instant but compare unequal, because the
// local time and the offset are compared as stored. For the same reason a default date or time
// with a nonzero offset, even one of -1 minute, is not unset.
TEST(fndm_ElemAttr, ZoneFormsCompareOffsetsNotInstants) {
    const fndt_DatetimeTz utc(fndt_Datetime(2020, 5, 1, 12, 0), 0);
    const fndt_DatetimeTz plusOne(fndt_Datetime(2020, 5, 1, 13, 0), 60);
    EXPECT_FALSE(elemattrAttr(T::DATETIMETZ).areEqual(&utc, &plusOne));
    const fndt_DatetimeTz defaultWithOffset(fndt_Datetime(), 60);
    EXPECT_FALSE(elemattrAttr(T::DATETIMETZ).isUnset(&defaultWithOffset));
    const fndt_DateTz dateWithOffset(fndt_Date(), -1);
    EXPECT_FALSE(elemattrAttr(T::DATETZ).isUnset(&dateWithOffset));
}

struct PrintCase {
    int level, spaces;
    const char* text;
};

TEST(fndm_ElemAttr, ScalarPrintLayout) {
    // The indentation is level times the absolute value of spaces, so levels of 2 with 4 or -4
    // both give 8 blanks. Negative spaces drop the newline, while a negative level drops only the
    // indentation.
    const PrintCase cases[] = {
        {2, 4, "        7\n"}, {2, -4, "        7"}, {-1, 4, "7\n"}, {0, 0, "7\n"}, {3, 0, "7\n"},
    };
    const int seven = 7;
    for (const PrintCase& c : cases) {
        EXPECT_EQ(elemattrPrinted(elemattrAttr(T::INT), &seven, c.level, c.spaces), c.text)
            << c.level << "," << c.spaces;
    }
    std::ostringstream failed;
    // A stream that is already bad must receive nothing, neither the indentation nor the value nor
    // the newline.
    failed.setstate(std::ios::badbit);
    elemattrAttr(T::INT).print(&seven, failed, 2, 4);
    failed.clear();
    EXPECT_EQ(failed.str(), "");
}

TEST(fndm_ElemAttr, ScalarPrintFollowsTheStreamsFlags) {
    const bool yes = true;
    const double third = 1.0 / 3.0;
    std::ostringstream out;
    // The flags are set once by the caller and must still hold for the second print. On a default
    // stream the same bool would print as 1, as in the scalar table.
    out << std::boolalpha << std::setprecision(3);
    elemattrAttr(T::BOOL).print(&yes, out, 0, -1);
    out << ' ';
    elemattrAttr(T::DOUBLE).print(&third, out, 0, -1);
    EXPECT_EQ(out.str(), "true 0.333");
}

TEST(fndm_ElemAttr, VoidIsAlwaysUnsetEqualAndUnindented) {
    const fndm_ElemAttr& v = elemattrAttr(T::VOID);
    ElemattrSlot a, b;
    // The two fill patterns differ in every bit, so equality can only hold if the stored bytes do
    // not matter.
    std::memset(a.bytes, 0x5A, sizeof a.bytes);
    std::memset(b.bytes, 0xA5, sizeof b.bytes);
    EXPECT_TRUE(v.isUnset(a.get()));
    EXPECT_TRUE(v.areEqual(a.get(), b.get()));
    EXPECT_EQ(elemattrPrinted(v, a.get(), 0, -1), "<Void>");
    // A scalar at level 3 with 4 spaces would get 12 blanks; VOID gets none, though it keeps the
    // newline rule.
    EXPECT_EQ(elemattrPrinted(v, a.get(), 3, 4), "<Void>\n");
    v.unsetConstruct(a.get(), 0, nullptr);
    v.makeUnset(a.get());
    v.destroy(a.get());
    EXPECT_EQ(a.bytes[0], 0x5A);
}

TEST(fndm_ElemAttr, LookupScalar) {
    const struct {
        int type;
        int expected;
    } cases[] = {
        {T::INT, T::INT},
        {T::INT_ARRAY, T::INT},
        {T::TIMETZ_ARRAY, T::TIMETZ},
        {T::BOOL_ARRAY, T::BOOL},
        {T::STRING, T::STRING},
        {T::LIST, T::VOID},
        {T::TABLE, T::VOID},
        {T::CHOICE, T::VOID},
        {T::CHOICE_ARRAY, T::VOID},
        {T::ROW, T::VOID},
        {T::CHOICE_ARRAY_ITEM, T::VOID},
        {T::VOID, T::VOID},
        {99, T::VOID},
        {-4, T::VOID},
    };
    // An array type yields the descriptor of its element, and a scalar yields its own. Aggregates
    // and numbers outside the table, such as 99 and -4, yield the one for VOID instead of null.
    // Addresses are compared, so the result must be the table's own entry and not a copy.
    for (const auto& c : cases) {
        EXPECT_EQ(fndm_ElemAttr::lookupScalar(c.type), &elemattrAttr(c.expected)) << c.type;
    }
}

TEST(fndm_ElemAttr, StringsBindToTheGivenAllocatorAndMoveWithoutCopying) {
    CountingAllocator source, target;
    const fndm_ElemAttr& s = elemattrAttr(T::STRING);
    ElemattrSlot original, copy, moved;
    new (original.get()) fndm_String("a text longer than any short buffer", &source);
    // The copy must take the allocator passed in, not that of the original. Destroying the
    // original before printing shows that the copy has its own characters.
    s.copyConstruct(copy.get(), original.get(), 0, &target);
    EXPECT_EQ(static_cast<fndm_String*>(copy.get())->allocator(), &target);
    s.destroy(original.get());
    EXPECT_EQ(elemattrPrinted(s, copy.get()), "a text longer than any short buffer");

    const char* characters = static_cast<fndm_String*>(copy.get())->data();
    const int allocations = target.allocations;
    // The same character pointer and an unchanged allocation count show that the move hands over
    // the buffer. The source slot is raw storage afterwards.
    s.move(moved.get(), copy.get());
    EXPECT_EQ(static_cast<fndm_String*>(moved.get())->data(), characters);
    EXPECT_EQ(target.allocations, allocations);

    // Resetting a string keeps its allocator, so values stored later in this slot still draw on
    // target.
    s.makeUnset(moved.get());
    EXPECT_EQ(static_cast<fndm_String*>(moved.get())->allocator(), &target);
    s.destroy(moved.get());  // only the destination
    EXPECT_EQ(source.live.size(), 0u);
    EXPECT_EQ(target.live.size(), 0u);
}

TEST(fndm_ElemAttr, AStringUnsetWithoutAllocatorUsesTheDefault) {
    ElemattrSlot slot;
    // A null allocator is replaced by the default one when the string is constructed.
    elemattrAttr(T::STRING).unsetConstruct(slot.get(), 0, nullptr);
    EXPECT_EQ(static_cast<fndm_String*>(slot.get())->allocator(), fndma_Default::allocator());
    elemattrAttr(T::STRING).destroy(slot.get());
}

TEST(fndm_ElemAttr, UnsetPrintsOfTheEdgeList) {
    ElemattrSlot slot;
    elemattrAttr(T::DATETZ).unsetConstruct(slot.get(), 0, nullptr);
    // The zone offset is printed even for an unset value, and zero spaces still end the line.
    EXPECT_EQ(elemattrPrinted(elemattrAttr(T::DATETZ), slot.get(), 0, 0), "01JAN0001+0000\n");
    elemattrAttr(T::CHAR).unsetConstruct(slot.get(), 0, nullptr);
    EXPECT_EQ(elemattrPrinted(elemattrAttr(T::CHAR), slot.get(), 0, -1), std::string(1, '\0'));
}

TEST(fndm_ElemAttr, PrintElementDispatchesByType) {
    const int seven = 7;
    std::ostringstream out;
    fndu_PrintValue::printElement(out, &seven, T::INT, 1, 2);
    // 32 is one past the last type, CHOICE_ARRAY at 31, and must add nothing to the output, not
    // even a newline.
    fndu_PrintValue::printElement(out, &seven, 32, 1, 2);
    fndu_PrintValue::printElement(out, &seven, T::VOID, 1, -1);
    EXPECT_EQ(out.str(), "  7\n<Void>");
}

// Every aggregate slot holds its container's descriptor from the first use
// of the table on; a test may lend a slot another descriptor and put the
// container's back, and no other type's slot can be replaced.
TEST(fndm_ElemAttr, AggregateSlotsHoldTheirContainersDescriptors) {
    const fndm_ElemAttr* const containers[] = {&fndm_ChoiceAttr::CHOICE_ARRAY_ITEM_ATTR,
                                               &fndm_RowAttr::ROW_ATTR,
                                               &fndm_ListAttr::LIST_ATTR,
                                               &fndm_TableAttr::TABLE_ATTR,
                                               &fndm_ChoiceAttr::CHOICE_ATTR,
                                               &fndm_ChoiceArrayAttr::CHOICE_ARRAY_ATTR};
    for (const fndm_ElemAttr* container : containers) {
        SCOPED_TRACE(container->d_elemEnum);
        // Contents are compared, not addresses, so the slot may hold a copy of the container's
        // descriptor.
        const fndm_ElemAttr& slot = elemattrAttr(container->d_elemEnum);
        EXPECT_EQ(slot.d_size, container->d_size);
        EXPECT_EQ(slot.d_alignment, container->d_alignment);
        EXPECT_EQ(slot.unsetConstruct, container->unsetConstruct);
        EXPECT_EQ(slot.print, container->print);
    }

    // Makes a failed assertion throw, which is what lets the refused installation at the end be
    // observed with EXPECT_THROW.
    fnds_AssertHandlerGuard guard(&fnds_Assert::failThrow);
    // This has to be a copy by value, taken before the slot is replaced, or there would be nothing
    // reliable to restore from.
    const fndm_ElemAttr before = elemattrAttr(T::CHOICE_ARRAY);
    fndm_ElemAttr lent = elemattrAttr(T::INT);
    // installAggregate picks the slot from d_elemEnum, so INT's functions land in the CHOICE_ARRAY
    // slot once the copy is relabelled.
    lent.d_elemEnum = T::CHOICE_ARRAY;
    fndm_ElemAttr::installAggregate(lent);
    EXPECT_EQ(elemattrAttr(T::CHOICE_ARRAY).unsetConstruct, elemattrAttr(T::INT).unsetConstruct);
    fndm_ElemAttr::installAggregate(before);
    EXPECT_EQ(elemattrAttr(T::CHOICE_ARRAY).unsetConstruct,
              fndm_ChoiceArrayAttr::CHOICE_ARRAY_ATTR.unsetConstruct);

    fndm_ElemAttr scalar = elemattrAttr(T::INT);
    // With d_elemEnum still INT the call names a scalar slot and must be refused, leaving the
    // entry as it was.
    EXPECT_THROW(fndm_ElemAttr::installAggregate(scalar), fnds_LogicError);
    EXPECT_EQ(elemattrAttr(T::INT).d_elemEnum, T::INT);
}

}  // namespace
}  // namespace OstraneLP
