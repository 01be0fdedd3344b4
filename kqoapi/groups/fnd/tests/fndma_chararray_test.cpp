/*
 * Checks a growable byte array with explicit length and capacity, mostly by comparing its bytes
 * with expected text. Capacity grows by doubling, stays when the content shrinks, and is taken
 * exactly as given when a capacity is requested without the doubling flag. Much of the code deals
 * with arrays that are their own source, where growth replaces the buffer and shifting moves the
 * bytes being read. Arrays of the fixture tests share one counting allocator, which the fixture
 * checks at the end.
 */
#include "kqoapi/groups/fnd/fndma_chararray.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

// Built from data and length, so zero bytes inside the array are kept and compared.
std::string text(const fndma_CharArray& array) {
    return std::string(array.data(), static_cast<std::size_t>(array.length()));
}

class FndmaCharArrayTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local arrays are gone, so any block still live is a leak.
    // The allocator is a member and is destroyed only after this body.
    ~FndmaCharArrayTest() override {
        EXPECT_TRUE(allocator.live.empty());
        EXPECT_EQ(0, allocator.unknownFrees);
    }
    // When the bytes fit, the array has exactly the requested capacity, which lets a test choose
    // whether the next edit has to grow the buffer.
    fndma_CharArray make(const std::string& bytes, int capacity) {
        fndma_CharArray array(fndma_CharArray::InitialCapacity(capacity), &allocator);
        array.append(bytes.data(), 0, static_cast<int>(bytes.size()));
        return array;
    }
    CountingAllocator allocator;
};

TEST_F(FndmaCharArrayTest, ConstructorsSetLengthAndCapacity) {
    using IC = fndma_CharArray::InitialCapacity;
    struct Case {
        fndma_CharArray array;
        std::string bytes;
        int capacity;
    };
    const fndma_CharArray five("abcde", 5, &allocator);
    // Each array is constructed directly in its Case, so the capacities are the constructors' own.
    // A length rounds up to a power of two (5 gives 8), an InitialCapacity stays exact unless the
    // flag is true, and zero or negative requests end at 1.
    const Case cases[] = {
        {fndma_CharArray(&allocator), "", 1},
        {fndma_CharArray(5, &allocator), std::string(5, '\0'), 8},
        {fndma_CharArray(3, 'x', &allocator), "xxx", 4},
        {fndma_CharArray(0, &allocator), "", 1},
        {fndma_CharArray(IC(5), &allocator), "", 5},
        {fndma_CharArray(IC(0), &allocator), "", 1},
        {fndma_CharArray(IC(5), true, &allocator), "", 8},
        {fndma_CharArray(IC(5), false, &allocator), "", 5},
        {fndma_CharArray(IC(-3), true, &allocator), "", 1},
        {fndma_CharArray("abc", 3, &allocator), "abc", 4},
        {fndma_CharArray(five, &allocator), "abcde", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, text(c.array));
        EXPECT_EQ(c.capacity, c.array.capacity()) << c.bytes;
    }
}

TEST_F(FndmaCharArrayTest, AppendingDoublesTheCapacity) {
    fndma_CharArray array(&allocator);
    std::vector<int> capacities;
    for (char byte : std::string("abcde")) {
        array.append(&byte, 0, 1);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4, 4, 8}), capacities);
    array.insert(0, 'z');
    // Takes 3 bytes from offset 2, "234". The length goes from 6 to 9, past the capacity of 8,
    // which doubles to 16.
    array.append(fndma_CharArray("0123456789", 10, &allocator), 2, 3);
    EXPECT_EQ("zabcde234", text(array));
    EXPECT_EQ(16, array.capacity());
}

// Every insertion of a range of the array into itself, with room to spare and
// with growth, against the same edit of a std::string.
TEST_F(FndmaCharArrayTest, InsertingItsOwnBytes) {
    const std::string original = "abcdef";
    // Capacity 6 is full, so a non-empty insert must grow; 32 leaves room, so the bytes are
    // shifted inside the same buffer.
    for (int capacity : {6, 32}) {
        for (int dst = 0; dst <= 6; ++dst) {
            for (int src = 0; src <= 6; ++src) {
                for (int count = 0; src + count <= 6; ++count) {
                    std::string expected = original;
                    expected.insert(dst, original, src, count);
                    fndma_CharArray viaArray = make(original, capacity);
                    viaArray.insert(dst, viaArray, src, count);
                    EXPECT_EQ(expected, text(viaArray)) << dst << " " << src << " " << count;
                    fndma_CharArray viaBytes = make(original, capacity);
                    // The same edit through a raw pointer, where the array has to notice by
                    // address that the source is its own buffer.
                    viaBytes.insert(dst, viaBytes.data(), src, count);
                    EXPECT_EQ(expected, text(viaBytes)) << dst << " " << src << " " << count;
                }
            }
        }
    }
    fndma_CharArray array = make(original, 16);
    // The gap opens at 2, inside the source range 1 to 3: "b" stays in place while "cd" moves up
    // by three. The copy must collect both parts to give "ab" + "bcd" + "cdef".
    array.insert(2, array, 1, 3);
    EXPECT_EQ("abbcdcdef", text(array));
}

// Appending an array to itself when it is full used to free the buffer before
// reading the source out of it.
TEST_F(FndmaCharArrayTest, AppendingItselfWhileGrowing) {
    fndma_CharArray array = make("abcd", 4);
    array.append(array);
    EXPECT_EQ("abcdabcd", text(array));
    // Offset 1 and 7 bytes take everything but the first byte, growing the length from 8 to 15.
    array.append(array.data(), 1, 8 - 1);
    EXPECT_EQ("abcdabcdbcdabcd", text(array));
    array.append(array, 0, 2);
    EXPECT_EQ("abcdabcdbcdabcdab", text(array));
    array.insert(3, array);
    EXPECT_EQ("abcabcdabcdbcdabcdabdabcdbcdabcdab", text(array));
}

TEST_F(FndmaCharArrayTest, RemoveAndReplaceKeepTheCapacity) {
    fndma_CharArray array = make("abcdefgh", 8);
    array.remove(0);
    // After the first byte is gone the array is "bcdefgh"; three bytes from index 2 remove "def".
    array.remove(2, 3);
    EXPECT_EQ("bcgh", text(array));
    EXPECT_EQ(8, array.capacity());
    // A position equal to the length is accepted when the count is 0.
    array.remove(4, 0);
    array.remove(0, 4);
    EXPECT_EQ("", text(array));

    struct Case {
        int dst;
        int src;
        int count;
        const char* result;
    };
    // Replacing overwrites in place and keeps the length. The first two cases overlap in opposite
    // directions, the third copies a range onto itself, and the last has a count of 0.
    const Case cases[] = {{0, 2, 4, "cdefefgh"},
                          {2, 0, 4, "ababcdgh"},
                          {1, 1, 7, "abcdefgh"},
                          {7, 0, 1, "abcdefga"},
                          {3, 3, 0, "abcdefgh"}};
    for (const Case& c : cases) {
        fndma_CharArray self = make("abcdefgh", 8);
        self.replace(c.dst, self, c.src, c.count);
        EXPECT_EQ(c.result, text(self)) << c.dst << " " << c.src << " " << c.count;
    }
    fndma_CharArray target = make("abcdefgh", 8);
    target.replace(6, make("XYZ", 4), 1, 2);
    EXPECT_EQ("abcdefYZ", text(target));
}

TEST_F(FndmaCharArrayTest, SetLengthFillsAndShrinks) {
    fndma_CharArray array = make("ab", 2);
    // Five bytes need the capacity to double from 2 through 4 to 8; the new bytes take the fill
    // value.
    array.setLength(5, 'x');
    EXPECT_EQ("abxxx", text(array));
    EXPECT_EQ(8, array.capacity());
    array.setLength(1);
    EXPECT_EQ("a", text(array));
    EXPECT_EQ(8, array.capacity());
    // The bytes cut off earlier were "bxx". Growing within the old capacity must write zeros over
    // them and not bring them back.
    array.setLength(3);
    EXPECT_EQ(std::string("a\0\0", 3), text(array));
}

TEST_F(FndmaCharArrayTest, ReservingAndAssigning) {
    fndma_CharArray array = make("abc", 3);
    array.reserveCapacity(2);
    EXPECT_EQ(3, array.capacity());
    // reserveCapacity grows to exactly 7 and ignores smaller requests, whereas reserveCapacityRaw
    // below doubles 7 to 14 to cover 9.
    array.reserveCapacity(7);
    EXPECT_EQ(7, array.capacity());
    array.reserveCapacityRaw(9);
    EXPECT_EQ(14, array.capacity());
    EXPECT_EQ("abc", text(array));

    fndma_CharArray target(&allocator);
    target = array;
    EXPECT_EQ("abc", text(target));
    // Assignment sizes the target for the 3 bytes in use, doubling from 1 to 4, and does not take
    // over the source's capacity of 14.
    EXPECT_EQ(4, target.capacity());
    target = make("0123456789", 10);
    EXPECT_EQ("0123456789", text(target));
    EXPECT_EQ(16, target.capacity());
    target = array;
    EXPECT_EQ("abc", text(target));
    // The 16 bytes from the previous assignment are enough, so the buffer is kept.
    EXPECT_EQ(16, target.capacity());
    const fndma_CharArray& self = target;
    target = self;
    EXPECT_EQ("abc", text(target));
}

TEST(FndmaCharArray, CapacitiesStopAtWhatIsNeededNearIntMax) {
    struct Case {
        int minLength;
        int size;
        int result;
    };
    // The size doubles until it covers minLength: 3 becomes 6, then 12 for 9. Beyond 2^30 another
    // doubling would overflow int, so minLength itself is the result.
    const Case cases[] = {{5, 1, 8},
                          {8, 8, 8},
                          {0, 4, 4},
                          {9, 3, 12},
                          {(1 << 30) + 1, 1, (1 << 30) + 1},
                          {INT_MAX, 2, INT_MAX},
                          {1 << 30, 1, 1 << 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, fndma_CharArray::calculateSufficientSize(c.minLength, c.size))
            << c.minLength << " " << c.size;
    }
    EXPECT_EQ(8, fndma_CharArray::nextCapacity(4));
    // Doubling this value would pass INT_MAX, so the result stops there.
    EXPECT_EQ(INT_MAX, fndma_CharArray::nextCapacity((1 << 30) + 1));
}

TEST(FndmaCharArrayDeathTest, PreconditionsEndTheProcess) {
    // Room for 16 bytes but only 4 in use, so the refusals below come from the length and not from
    // the capacity.
    fndma_CharArray array(fndma_CharArray::InitialCapacity(16));
    array.append("abcd", 0, 4);
    // Bytes 2 to 4 would be overwritten, one past the length of 4. Each death check runs in a
    // child process, so the array here stays unchanged for the next one.
    EXPECT_DEATH(array.replace(2, array, 0, 3), "");
    EXPECT_DEATH(array.insert(5, 'x'), "");
    EXPECT_DEATH(array.insert(0, array, 2, 3), "");
    // A raw source inside the array must lie in the bytes in use.
    EXPECT_DEATH(array.insert(1, array.data(), 2, 3), "");
}

}  // namespace
}  // namespace OstraneLP
