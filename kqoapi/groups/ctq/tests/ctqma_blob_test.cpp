/*
 * Tests the blob, a row of shared buffers of which a leading part holds data. Most tests drive it
 * with a factory of fixed-size buffers and compare four counters after each change. Others break
 * preconditions under a throwing or a returning assertion handler, or push the total size past
 * INT_MAX. The last one runs random operations against a plain model.
 */
#include "kqoapi/groups/ctq/ctqma_blob.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kqoapi/groups/ctq/ctqma_sharedptrutil.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/fndu_print.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

ctqma_BlobBuffer makeBuffer(int size, fndma_Allocator* allocator = nullptr) {
    return ctqma_BlobBuffer(ctqma_SharedPtrUtil::createInplaceBuffer(size, allocator), size);
}

// Hands out buffers of one size and counts the calls. A size of 0 or below is passed on as the
// buffer's size, with storage for 0 bytes, to provoke the blob's check.
class FixedSizeFactory : public ctqma_BlobBufferFactory {
public:
    explicit FixedSizeFactory(int size) : d_size(size) {}
    void allocate(ctqma_BlobBuffer* buffer) override {
        ++calls;
        buffer->reset(ctqma_SharedPtrUtil::createInplaceBuffer(d_size > 0 ? d_size : 0, nullptr),
                      d_size);
    }
    int calls = 0;

private:
    int d_size;
};

// totalSize sums all buffers and length counts the data bytes. The data ends in buffer dataIndex,
// and preDataIndexLength is the size of the buffers before that one.
struct Counters {
    int totalSize;
    int length;
    int dataIndex;
    int preDataIndexLength;
};

void expectCounters(const Counters& expected, const ctqma_Blob& blob) {
    EXPECT_EQ(expected.totalSize, blob.totalSize());
    EXPECT_EQ(expected.length, blob.length());
    EXPECT_EQ(expected.dataIndex, blob.dataIndex());
    EXPECT_EQ(expected.preDataIndexLength, blob.preDataIndexLength());
    EXPECT_EQ(0, blob.assertInvariants());
}

TEST(CtqmaBlob, SetLengthGrowsWithFactoryBuffersAndShrinksKeepingThem) {
    FixedSizeFactory factory(10);
    ctqma_Blob blob(&factory);
    struct Step {
        int length;
        Counters expected;
    };
    // With buffers of 10, length 25 needs three and ends in buffer 2 with 20 bytes before it.
    // Length 10 fills buffer 0 exactly and still ends there, while 11 moves on to buffer 1. Only
    // 31 needs a fourth buffer, since shrinking gave none back.
    const Step steps[] = {
        {25, {30, 25, 2, 20}}, {5, {30, 5, 0, 0}}, {10, {30, 10, 0, 0}},  {11, {30, 11, 1, 10}},
        {30, {30, 30, 2, 20}}, {0, {30, 0, 0, 0}}, {31, {40, 31, 3, 30}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.length);
        blob.setLength(step.length);
        expectCounters(step.expected, blob);
    }
    EXPECT_EQ(4, factory.calls);
    EXPECT_EQ(4, blob.numBuffers());
}

TEST(CtqmaBlob, SetLengthZeroOnAnEmptyBlobAllocatesNothing) {
    FixedSizeFactory factory(10);
    ctqma_Blob blob(&factory);
    blob.setLength(0);
    EXPECT_EQ(0, factory.calls);
    EXPECT_EQ(0, blob.numBuffers());
}

TEST(CtqmaBlob, BrokenPreconditionsAreAssertions) {
    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    const auto expectAssertion = [](auto operation, const char* text) {
        try {
            operation();
            ADD_FAILURE() << "no assertion: " << text;
        } catch (const fnds_LogicError& error) {
            // The assertion's message carries the text of the failed condition, which tells one
            // broken precondition from another.
            EXPECT_NE(std::string::npos, std::string(error.what()).find(text)) << error.what();
            EXPECT_NE(std::string::npos, std::string(error.what()).find("ctqma_blob:"));
        }
    };
    ctqma_Blob withoutFactory;
    expectAssertion([&] { withoutFactory.setLength(1); }, "!\"Invalid Blob Buffer Factory Used!\"");
    EXPECT_EQ(0, withoutFactory.numBuffers());
    expectAssertion([&] { withoutFactory.setLength(-1); }, "length >= 0");
    expectAssertion([&] { withoutFactory.insertBuffer(1, makeBuffer(4)); }, "index <=");
    expectAssertion([&] { withoutFactory.removeBuffer(0); }, "index <");

    // An empty buffer from the factory would never bring the size up to the
    // length asked for.
    for (const int size : {0, -4}) {
        FixedSizeFactory empty(size);
        ctqma_Blob blob(&empty);
        expectAssertion([&] { blob.setLength(5); }, "0 < buffer.size()");
        EXPECT_EQ(1, empty.calls);
        EXPECT_EQ(0, blob.totalSize());
    }
}

// With a handler that returns, the blob must still stop rather than loop.
TEST(CtqmaBlob, EmptyFactoryBuffersStopSetLengthEvenWithoutAnAbort) {
    fnds_AssertHandlerGuard handler(&fnds_Assert::failNoop);
    FixedSizeFactory empty(0);
    ctqma_Blob blob(&empty);
    // The assertion returns here, so a loop that waited for the size to reach 5 would never end;
    // one factory call shows that it stopped.
    blob.setLength(5);
    EXPECT_EQ(1, empty.calls);
    EXPECT_EQ(0, blob.assertInvariants());
}

class NearLimitFactory : public ctqma_BlobBufferFactory {
public:
    void allocate(ctqma_BlobBuffer* buffer) override {
        // Claims 1073741824 bytes but backs them with one, so the contents must not be touched.
        // One such buffer fits in an int; two make 2147483648, one more than INT_MAX.
        buffer->reset(ctqma_SharedPtrUtil::createInplaceBuffer(1, nullptr), INT_MAX / 2 + 1);
    }
};

TEST(CtqmaBlob, TotalSizeBeyondThirtyTwoBitsIsALengthError) {
    NearLimitFactory factory;
    ctqma_Blob blob(&factory);
    blob.setLength(INT_MAX / 2 + 1);
    EXPECT_THROW(blob.setLength(INT_MAX), std::length_error);
    // The refused growth must leave size and buffer count as they were.
    EXPECT_EQ(INT_MAX / 2 + 1, blob.totalSize());
    EXPECT_THROW(blob.appendBuffer(blob.buffer(0)), std::length_error);
    EXPECT_THROW(blob.insertBuffer(0, blob.buffer(0)), std::length_error);
    EXPECT_EQ(1, blob.numBuffers());
    EXPECT_EQ(0, blob.assertInvariants());
}

TEST(CtqmaBlob, InsertAndRemoveKeepTheDataEnd) {
    FixedSizeFactory factory(10);
    ctqma_Blob blob(&factory);
    blob.setLength(15);  // buffers 10, 10; data ends in buffer 1
    blob.appendBuffer(makeBuffer(7));
    expectCounters({27, 15, 1, 10}, blob);
    // The sizes become 10, 4, 10, 7. The 4 new bytes join the data, so length goes from 15 to 19
    // and the end moves to buffer 2 with 14 before it.
    blob.insertBuffer(1, makeBuffer(4));  // before the data's end: counts as data
    expectCounters({31, 19, 2, 14}, blob);
    blob.insertBuffer(3, makeBuffer(3));  // after it: spare room
    expectCounters({34, 19, 2, 14}, blob);
    // Buffer 0 held 10 data bytes, so length falls from 19 to 9 and the end moves back to buffer
    // 1.
    blob.removeBuffer(0);
    expectCounters({24, 9, 1, 4}, blob);
    // The 5 data bytes in the removed buffer are lost, which leaves the 4 of buffer 0.
    blob.removeBuffer(1);  // the data buffer: the data ends where buffer 0 ends
    expectCounters({14, 4, 0, 0}, blob);
    blob.removeAll();
    expectCounters({0, 0, 0, 0}, blob);
}

TEST(CtqmaBlob, RemovingTheOnlyDataBufferLeavesNoData) {
    ctqma_BlobBuffer buffers[] = {makeBuffer(8), makeBuffer(8)};
    FixedSizeFactory factory(8);
    ctqma_Blob blob(buffers, 2, &factory);
    // Buffers passed to the constructor count as room, not as data.
    expectCounters({16, 0, 0, 0}, blob);
    blob.setLength(6);
    // No earlier buffer is left for the data to end in, so length drops from 6 to 0.
    blob.removeBuffer(0);
    expectCounters({8, 0, 0, 0}, blob);
}

TEST(CtqmaBlob, CopiesShareBytesThatOutliveTheOriginal) {
    CountingAllocator allocator;
    FixedSizeFactory factory(10);
    auto original = std::make_unique<ctqma_Blob>(&factory, &allocator);
    original->setLength(12);
    std::memcpy(original->buffer(1).data(), "ab", 2);
    ctqma_Blob copy(*original, &allocator);
    ctqma_Blob withFactory(*original, &factory);
    ctqma_Blob assigned(&factory);
    assigned = copy;
    EXPECT_TRUE(copy == *original);
    EXPECT_TRUE(assigned == *original);
    // Assignment takes over the buffers and the length but keeps the target's own factory.
    EXPECT_EQ(&factory, assigned.factory());
    EXPECT_EQ(&factory, withFactory.factory());
    EXPECT_NE(&factory, copy.factory());
    // The four blobs each hold one reference; once the original is gone, three remain.
    EXPECT_EQ(4, original->buffer(1).buffer().numReferences());
    original.reset();
    EXPECT_EQ(0, std::memcmp(copy.buffer(1).data(), "ab", 2));
    EXPECT_EQ(3, copy.buffer(1).buffer().numReferences());
    // Length belongs to each blob: this one goes from 12 to 5 while copy stays at 12, so they
    // differ although the buffers are shared.
    withFactory.setLength(5);
    EXPECT_TRUE(withFactory != copy);
}

TEST(CtqmaBlobBuffer, EqualByAddressAndSizeAndPrintsAHexDump) {
    ctqma_BlobBuffer buffer = makeBuffer(3);
    std::memcpy(buffer.data(), "AB\n", 3);
    // Same address but a smaller size, so it must not compare equal; the fresh buffer below has
    // the same size at another address.
    ctqma_BlobBuffer shorter(buffer.buffer(), 2);
    EXPECT_TRUE(buffer == ctqma_BlobBuffer(buffer));
    EXPECT_FALSE(buffer == shorter);
    EXPECT_FALSE(buffer == makeBuffer(3));
    std::ostringstream printed;
    printed << buffer;
    std::ostringstream dumped;
    fndu_Print::hexDump(dumped, buffer.data(), 3);
    EXPECT_EQ(dumped.str(), printed.str());
}

// A random sequence of inserts, removes and length changes checked after every
// step against a plain model of the buffers and the data length.
TEST(CtqmaBlob, RandomOperationsKeepTheInvariants) {
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(20261212);
    FixedSizeFactory factory(16);
    ctqma_Blob blob(&factory);
    std::vector<ctqma_BlobBuffer> model;
    int length = 0;
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int step = 0; step < 3000; ++step) {
        const int operation = pick(0, 3);
        const int count = static_cast<int>(model.size());
        if (operation == 0) {
            const int index = pick(0, count);
            const ctqma_BlobBuffer buffer = makeBuffer(pick(0, 12));
            // Worked out before the insertion, which moves dataIndex. Without data dataIndex is 0
            // too, so the length test keeps an insertion at 0 from counting as data.
            if (length > 0 && index <= blob.dataIndex()) length += buffer.size();
            blob.insertBuffer(index, buffer);
            model.insert(model.begin() + index, buffer);
        } else if (operation == 1 && count > 0) {
            const int index = pick(0, count - 1);
            // Removing the buffer where the data ends cuts the data back to the buffers before it;
            // removing an earlier one takes away its full size. Both need the blob's state from
            // before the removal.
            if (index == blob.dataIndex()) length = blob.preDataIndexLength();
            if (index < blob.dataIndex()) length -= model[index].size();
            blob.removeBuffer(index);
            model.erase(model.begin() + index);
        } else if (operation == 2) {
            // Up to 40 bytes beyond the present size makes the factory add at most three buffers
            // of 16.
            length = pick(0, blob.totalSize() + 40);
            blob.setLength(length);
            // Buffers the factory added sit at the end, so copying the missing tail brings the
            // model level again.
            while (static_cast<int>(model.size()) < blob.numBuffers()) {
                model.push_back(blob.buffer(static_cast<int>(model.size())));
            }
        } else if (operation == 3 && pick(0, 30) == 0) {
            blob.removeAll();
            model.clear();
            length = 0;
        }
        ASSERT_EQ(0, blob.assertInvariants()) << "step " << step;
        ASSERT_EQ(model.size(), static_cast<std::size_t>(blob.numBuffers()));
        int total = 0;
        for (int i = 0; i < blob.numBuffers(); ++i) {
            ASSERT_TRUE(model[i] == blob.buffer(i));
            total += model[i].size();
        }
        ASSERT_EQ(total, blob.totalSize());
        ASSERT_EQ(length, blob.length()) << "step " << step;
    }
}

}  // namespace
}  // namespace OstraneLP
