/*
 * Drives array types through their fndm_ElemAttr descriptors, which are looked up by type number
 * and work on void pointers. Objects live in raw Slot storage: unsetConstruct, copyConstruct or
 * move begins a life there and destroy ends it, and the tests must pair these by hand. Counting
 * allocators show which array owns which memory. Further tests cover comparison, self-assignment
 * and the text layouts.
 */
#include "kqoapi/groups/fnd/fndm_arrayattr.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_array.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndt_datetimetz.h"
#include "kqoapi/groups/fnd/fndt_datetz.h"
#include "kqoapi/groups/fnd/fndt_timetz.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;

// The table is indexed by the type constant itself and holds pointers, so type must be one of the
// T values.
const fndm_ElemAttr& attr(int type) {
    return *fndm_ElemAttr::lookupTable()[type];
}

// Memory without an object in it. No array constructor or destructor runs by itself, so an array
// left undestroyed leaks its storage, and a slot must be empty before it is constructed again. The
// size and alignment have to cover each fndm_Array used here.
struct Slot {
    alignas(16) unsigned char bytes[64];
    void* get() { return bytes; }
};

// Nothing checks TYPE against what was constructed in the slot; the caller must name the element
// type that matches the descriptor.
template <class TYPE>
fndm_Array<TYPE>& as(Slot& slot) {
    return *static_cast<fndm_Array<TYPE>*>(slot.get());
}

std::string printed(const fndm_ElemAttr& a, const void* obj, int level = 0, int spaces = -1) {
    std::ostringstream out;
    a.print(obj, out, level, spaces);
    return out.str();
}

// Fills an unset array of the slot's type with two sample elements.
template <class TYPE>
void fill(void* obj, TYPE first, TYPE second) {
    auto& array = *static_cast<fndm_Array<TYPE>*>(obj);
    array.push_back(first);
    array.push_back(second);
}

const fndt_Datetime kDatetime(1970, 1, 1, 12, 30);

struct ArrayCase {
    int type;
    void (*fillSample)(void* obj);
    const char* sampleText;
};

// For the date and time types the second element is the type's default value, so its time shows as
// 24:00. Offsets are in minutes: 90 prints as +0130 and -60 as -0100.
const ArrayCase kArrays[] = {
    {T::CHAR_ARRAY, [](void* o) { fill<char>(o, 'h', 'i'); }, "\"hi\""},
    {T::SHORT_ARRAY, [](void* o) { fill<short>(o, -1, 2); }, "[ -1 2 ]"},
    {T::INT_ARRAY, [](void* o) { fill(o, 1, INT_MIN); }, "[ 1 -2147483648 ]"},
    {T::INT64_ARRAY, [](void* o) { fill<std::int64_t>(o, 1LL << 40, 3); }, "[ 1099511627776 3 ]"},
    {T::FLOAT_ARRAY, [](void* o) { fill(o, 0.5f, -2.0f); }, "[ 0.5 -2 ]"},
    {T::DOUBLE_ARRAY, [](void* o) { fill(o, 0.25, 1e100); }, "[ 0.25 1e+100 ]"},
    {T::STRING_ARRAY,
     [](void* o) {
         auto& array = *static_cast<fndm_Array<fndm_String>*>(o);
         array.emplace_back(std::string_view("a string long enough to allocate"));
         // The empty string prints as nothing, which leaves two spaces before the closing bracket.
         array.emplace_back(std::string_view(""));
     },
     "[ a string long enough to allocate  ]"},
    {T::DATETIME_ARRAY, [](void* o) { fill(o, kDatetime, fndt_Datetime()); },
     "[ 01JAN1970_12:30:00.000 01JAN0001_24:00:00.000 ]"},
    {T::DATE_ARRAY, [](void* o) { fill(o, kDatetime.date(), fndt_Date()); },
     "[ 01JAN1970 01JAN0001 ]"},
    {T::TIME_ARRAY, [](void* o) { fill(o, kDatetime.time(), fndt_Time()); },
     "[ 12:30:00.000 24:00:00.000 ]"},
    {T::BOOL_ARRAY, [](void* o) { fill(o, true, false); }, "[ 1 0 ]"},
    {T::DATETIMETZ_ARRAY,
     [](void* o) { fill(o, fndt_DatetimeTz(kDatetime, 90), fndt_DatetimeTz()); },
     "[ 01JAN1970_12:30:00.000+0130 01JAN0001_24:00:00.000+0000 ]"},
    {T::DATETZ_ARRAY, [](void* o) { fill(o, fndt_DateTz(kDatetime.date(), -60), fndt_DateTz()); },
     "[ 01JAN1970-0100 01JAN0001+0000 ]"},
    {T::TIMETZ_ARRAY, [](void* o) { fill(o, fndt_TimeTz(kDatetime.time(), 0), fndt_TimeTz()); },
     "[ 12:30:00.000+0000 24:00:00.000+0000 ]"},
};

// Every array type through its descriptor alone: the copy is bound to the
// allocator it is given, so destroying the source leaves it intact, and all
// memory goes back to the allocator it came from.
TEST(fndm_ArrayAttr, RoundTripsForEveryArrayType) {
    for (const ArrayCase& c : kArrays) {
        SCOPED_TRACE(T::name(c.type));
        const fndm_ElemAttr& a = attr(c.type);
        EXPECT_EQ(T::baseTypeOf(c.type), fndm_ElemAttr::lookupScalar(c.type)->d_elemEnum);
        CountingAllocator sourceAllocator, copyAllocator;
        {
            Slot sample, copy, moved, other;
            a.unsetConstruct(sample.get(), 0, &sourceAllocator);
            EXPECT_TRUE(a.isUnset(sample.get()));
            c.fillSample(sample.get());
            EXPECT_FALSE(a.isUnset(sample.get()));
            EXPECT_EQ(printed(a, sample.get()), c.sampleText);

            a.copyConstruct(copy.get(), sample.get(), 0, &copyAllocator);
            a.unsetConstruct(other.get(), 0, &copyAllocator);
            EXPECT_FALSE(a.areEqual(other.get(), sample.get()));
            a.assign(other.get(), sample.get());
            EXPECT_TRUE(a.areEqual(other.get(), sample.get()));
            // With the source gone and its allocator empty, the copy can be relied on to print its
            // text only if it shares no memory with it.
            a.destroy(sample.get());
            EXPECT_EQ(sourceAllocator.live.size(), 0u);
            EXPECT_EQ(printed(a, copy.get()), c.sampleText);

            // An unchanged count shows that move hands the storage over instead of copying it.
            // Only moved is destroyed later; destroying copy too would free the same blocks twice.
            const int allocations = copyAllocator.allocations;
            a.move(moved.get(), copy.get());  // copy is raw storage from here on
            EXPECT_EQ(copyAllocator.allocations, allocations);
            EXPECT_TRUE(a.areEqual(moved.get(), other.get()));

            // An unset array is still a living object that may hold storage, so other needs its
            // destroy below.
            a.makeUnset(other.get());
            EXPECT_TRUE(a.isUnset(other.get()));
            EXPECT_FALSE(a.areEqual(moved.get(), other.get()));
            a.destroy(moved.get());
            a.destroy(other.get());
        }
        EXPECT_EQ(copyAllocator.live.size(), 0u);
        EXPECT_EQ(sourceAllocator.unknownFrees + copyAllocator.unknownFrees, 0);
    }
}

TEST(fndm_ArrayAttr, StringElementsFollowTheirArraysAllocator) {
    CountingAllocator sourceAllocator, copyAllocator;
    const fndm_ElemAttr& a = attr(T::STRING_ARRAY);
    Slot source, copy;
    a.unsetConstruct(source.get(), 0, &sourceAllocator);
    for (int i = 0; i < 40; ++i) {  // growth relocates the strings within the array
        as<fndm_String>(source).emplace_back(std::string(20 + i, 'a' + i % 26));
    }
    a.copyConstruct(copy.get(), source.get(), 0, &copyAllocator);
    for (const fndm_String& element : as<fndm_String>(copy)) {
        EXPECT_EQ(element.allocator(), &copyAllocator);
    }
    for (const fndm_String& element : as<fndm_String>(source)) {
        EXPECT_EQ(element.allocator(), &sourceAllocator);
    }
    // Assigning 3 elements over 40 shrinks the target. Its elements must still use the target's
    // allocator, or they would depend on memory that belongs with the source.
    as<fndm_String>(source).resize(3);
    a.assign(copy.get(), source.get());
    EXPECT_TRUE(a.areEqual(copy.get(), source.get()));
    EXPECT_EQ(as<fndm_String>(copy)[2].allocator(), &copyAllocator);
    a.destroy(source.get());
    EXPECT_EQ(sourceAllocator.live.size(), 0u);
    // Emptying frees the blocks of the strings themselves, so the one left is the array's.
    a.makeUnset(copy.get());
    EXPECT_EQ(copyAllocator.live.size(), 1u);  // the emptied array keeps its storage
    a.destroy(copy.get());
    EXPECT_EQ(copyAllocator.live.size(), 0u);
}

TEST(fndm_ArrayAttr, GrownArraysCompareElementByElement) {
    const fndm_ElemAttr& a = attr(T::INT_ARRAY);
    Slot left, right;
    a.unsetConstruct(left.get(), 0, nullptr);
    a.unsetConstruct(right.get(), 0, nullptr);
    for (int i = 0; i < 1000; ++i) {
        as<int>(left).push_back(i);
        as<int>(right).push_back(i);
    }
    EXPECT_TRUE(a.areEqual(left.get(), right.get()));
    // Only the last of 1000 elements differs, so a comparison that stops early would miss it.
    as<int>(right).back() = -1;
    EXPECT_FALSE(a.areEqual(left.get(), right.get()));
    as<int>(right).pop_back();
    EXPECT_FALSE(a.areEqual(left.get(), right.get()));  // a prefix is not equal
    EXPECT_FALSE(a.areEqual(right.get(), left.get()));
    a.destroy(left.get());
    a.destroy(right.get());
}

TEST(fndm_ArrayAttr, NanElementsAreUnequalAndAnUnsetElementIsNoUnsetArray) {
    Slot left, right;
    const fndm_ElemAttr& f = attr(T::FLOAT_ARRAY);
    f.unsetConstruct(left.get(), 0, nullptr);
    f.unsetConstruct(right.get(), 0, nullptr);
    // Both hold the same NaN, yet NaN is unequal even to itself, so a byte comparison would give
    // the wrong answer.
    as<float>(left).push_back(std::numeric_limits<float>::quiet_NaN());
    as<float>(right).push_back(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(f.areEqual(left.get(), right.get()));
    f.destroy(left.get());
    f.destroy(right.get());

    const fndm_ElemAttr& i = attr(T::INT_ARRAY);
    i.unsetConstruct(left.get(), 0, nullptr);
    // An array is unset when it is empty; one element is enough to make it set, even INT_MIN.
    as<int>(left).push_back(INT_MIN);
    EXPECT_FALSE(i.isUnset(left.get()));
    i.destroy(left.get());
}

TEST(fndm_ArrayAttr, AssigningAnArrayToItselfKeepsIt) {
    const fndm_ElemAttr& a = attr(T::STRING_ARRAY);
    Slot slot;
    a.unsetConstruct(slot.get(), 0, nullptr);
    as<fndm_String>(slot).emplace_back(std::string_view("kept"));
    // An assignment that cleared its target first would lose the element it is about to copy.
    a.assign(slot.get(), slot.get());
    EXPECT_EQ(printed(a, slot.get()), "[ kept ]");
    a.destroy(slot.get());
}

struct LayoutCase {
    int level, spaces;
    const char* text;
};

TEST(fndm_ArrayAttr, PrintLayouts) {
    Slot slot;
    const fndm_ElemAttr& ints = attr(T::INT_ARRAY);
    const fndm_ElemAttr& shorts = attr(T::SHORT_ARRAY);
    Slot shortSlot;
    ints.unsetConstruct(slot.get(), 0, nullptr);
    shorts.unsetConstruct(shortSlot.get(), 0, nullptr);
    // With spaces at -1 the text stays on one line; otherwise the brackets take lines of their
    // own, indented by level times spaces, and a newline ends the text.
    const LayoutCase empty[] = {{0, -1, "[ ]"}, {0, 4, "[\n]\n"}, {1, 2, "  [\n  ]\n"}};
    for (const LayoutCase& c : empty) {
        EXPECT_EQ(printed(ints, slot.get(), c.level, c.spaces), c.text);
        EXPECT_EQ(printed(shorts, shortSlot.get(), c.level, c.spaces), c.text);
    }
    for (int value : {1, 2, 3}) {
        as<int>(slot).push_back(value);
        as<short>(shortSlot).push_back(static_cast<short>(value));
    }
    // Elements stand one level deeper than the brackets: level 1 with 2 spaces puts them at 4 and
    // the closing bracket at 2. A negative level leaves out the indentation of the first line
    // only, so -1 with 4 spaces still puts elements at 8 and the closing bracket at 4. With spaces
    // at -1, level 2 indents by two.
    const LayoutCase filled[] = {
        {0, -1, "[ 1 2 3 ]"},
        {2, -1, "  [ 1 2 3 ]"},
        {1, 2, "  [\n    1\n    2\n    3\n  ]\n"},
        {-1, 4, "[\n        1\n        2\n        3\n    ]\n"},
    };
    for (const LayoutCase& c : filled) {
        SCOPED_TRACE(c.text);
        // INT_ARRAY goes through the sequence printer, SHORT_ARRAY through the
        // element printer: both write the same text.
        EXPECT_EQ(printed(ints, slot.get(), c.level, c.spaces), c.text);
        EXPECT_EQ(printed(shorts, shortSlot.get(), c.level, c.spaces), c.text);
    }
    std::ostringstream failed;
    // A stream that has already failed must receive nothing, not even the opening bracket.
    failed.setstate(std::ios::badbit);
    ints.print(slot.get(), failed, 0, 4);
    failed.clear();
    EXPECT_EQ(failed.str(), "");
    ints.destroy(slot.get());
    shorts.destroy(shortSlot.get());
}

TEST(fndm_ArrayAttr, CharArraysPrintAsQuotedText) {
    const fndm_ElemAttr& a = attr(T::CHAR_ARRAY);
    Slot slot;
    a.unsetConstruct(slot.get(), 0, nullptr);
    EXPECT_EQ(printed(a, slot.get()), "\"\"");
    // The zero byte and the value 200, hexadecimal C8, print as escapes, while the inner quote is
    // written as it is.
    for (char c : {'a', '\0', '"', static_cast<char>(200)}) as<char>(slot).push_back(c);
    EXPECT_EQ(printed(a, slot.get(), 0, -1), "\"a\\x00\"\\xC8\"");
    EXPECT_EQ(printed(a, slot.get(), 1, 2), "  \"a\\x00\"\\xC8\"\n");
    a.destroy(slot.get());
}

}  // namespace
}  // namespace OstraneLP
