/*
 * Checks how a buffer record is created, grows, compacts and shrinks while its pending bytes and
 * guard bytes survive. Make puts a record in m_record, Put moves the write pointer, and a test
 * moves the read pointer itself to play a consumer. Time comes from g_now, so the shrink delay
 * passes without waiting. TearDown frees the record and gives the clock back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;

// Global because the lambda given to SetNowFunction captures nothing.
std::int64_t g_now = 0;

// A buffer record of the given capacity on a clock the test moves.
class BufferRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000;
        SetNowFunction([] { return g_now; });
    }
    void TearDown() override {
        // m_record is null here when a test never called Make or destroyed its records itself.
        BufferDestroy(m_record, true);
        SetNowFunction(nullptr);
    }

    BufferRecord* Make(long size) {
        m_record = BufferCreate(nullptr, size);
        return m_record;
    }

    // Queues count bytes 0, 1, 2 ... behind the write position.
    void Put(long count) {
        // Nothing checks the space left: a count beyond the capacity would write into the guard.
        for (long i = 0; i < count; ++i) *m_record->write++ = static_cast<char>(i);
    }

    BufferRecord* m_record = nullptr;
};

TEST_F(BufferRecordTest, DefaultSizeWithGuards) {
    BufferRecord* r = Make(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->capacity, 256);
    EXPECT_EQ(r->read, r->start);
    EXPECT_EQ(r->write, r->start);
    EXPECT_TRUE(BufferGuardsIntact(*r));
    r->start[r->capacity + 5] = 0;
    EXPECT_FALSE(BufferGuardsIntact(*r));
    r->start[r->capacity + 5] = 0x11;
}

TEST_F(BufferRecordTest, GrowsTo512ForA300ByteNeedAndKeepsPendingBytes) {
    BufferRecord* r = Make(0);
    Put(200);
    // With 50 bytes read, the need of 300 leaves 250, which would fit in 256, yet below the limit
    // the record still doubles to 512.
    r->read += 50;
    g_now = 1005;
    ASSERT_EQ(BufferGrow(BufferPeerKind::Client, r, 300), 0);
    EXPECT_EQ(r->capacity, 512);
    EXPECT_EQ(r->read, r->start);
    ASSERT_EQ(BufferPending(*r), 150);
    EXPECT_EQ(r->start[0], 50);
    EXPECT_EQ(r->start[149], static_cast<char>(199));
    EXPECT_EQ(r->resizeTime, 1005);
    EXPECT_TRUE(BufferGuardsIntact(*r));
}

TEST_F(BufferRecordTest, GrowthStaysWithinThePeersLimit) {
    // Growth doubles the capacity but stops at the peer kind's limit: 0x180000 would double to
    // 0x300000 and gets 0x200000, while a large buffer goes on to 0x800000. A need above the limit
    // gives -1915 and leaves the capacity alone.
    const struct {
        BufferPeerKind kind;
        long capacity;
        long needed;
        int result;
        long after;
    } cases[] = {
        {BufferPeerKind::Client, 0x180000, 0x1F0000, 0, 0x200000},
        {BufferPeerKind::Client, 0x200000, 0x200001, -1915, 0x200000},
        {BufferPeerKind::Client, 0x100000, 0x300000, -1915, 0x100000},
        {BufferPeerKind::Server, 0x180000, 0x180001, 0, 0x200000},
        {BufferPeerKind::LargeBuffer, 0x200000, 0x200001, 0, 0x400000},
        {BufferPeerKind::LargeBuffer, 0x600000, 0x600001, 0, 0x800000},
    };
    for (const auto& c : cases) {
        BufferRecord* r = Make(c.capacity);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(BufferGrow(c.kind, r, c.needed), c.result) << std::hex << c.needed;
        EXPECT_EQ(r->capacity, c.after) << std::hex << c.needed;
        EXPECT_TRUE(BufferGuardsIntact(*r));
        BufferDestroy(r, true);
        // Keeps TearDown from destroying the same record again.
        m_record = nullptr;
    }
}

TEST_F(BufferRecordTest, AtTheLimitPendingBytesMoveToTheStart) {
    BufferRecord* r = Make(0x200000);
    Put(0x200000);
    r->read += 100;
    // The need counts from the start of the buffer, so the 100 bytes already read come off and
    // exactly 0x200000 remain. After the move nothing is left to reclaim, and one byte more fails.
    EXPECT_EQ(BufferGrow(BufferPeerKind::Client, r, 0x200000 + 100), 0);
    EXPECT_EQ(r->capacity, 0x200000);
    EXPECT_EQ(r->read, r->start);
    EXPECT_EQ(BufferPending(*r), 0x200000 - 100);
    EXPECT_EQ(r->start[0], 100);
    EXPECT_EQ(BufferGrow(BufferPeerKind::Client, r, 0x200000 + 1), -1915);
}

TEST_F(BufferRecordTest, ShrinksOnlyAfterThreeSeconds) {
    BufferRecord* r = Make(0);
    Put(200);
    // Doubling 256 gives only 512, so the capacity becomes the need itself.
    ASSERT_EQ(BufferGrow(BufferPeerKind::Client, r, 2000), 0);
    ASSERT_EQ(r->capacity, 2000);
    g_now += 2;
    EXPECT_EQ(BufferShrink(r), 0);
    EXPECT_EQ(r->capacity, 2000);
    g_now += 1;
    EXPECT_EQ(BufferShrink(r), 0);
    EXPECT_EQ(r->capacity, 200 + 88);
    EXPECT_EQ(BufferPending(*r), 200);
    EXPECT_EQ(r->start[199], static_cast<char>(199));
    EXPECT_TRUE(BufferGuardsIntact(*r));

    // With nothing pending the record falls back to the default 256, not to the bare 88 bytes of
    // slack.
    r->read = r->write;
    g_now += 3;
    EXPECT_EQ(BufferShrink(r), 0);
    EXPECT_EQ(r->capacity, 256);
    EXPECT_EQ(BufferPending(*r), 0);
}

TEST_F(BufferRecordTest, GivenRecordIsFilledInPlace) {
    BufferRecord own{};
    ASSERT_EQ(BufferCreate(&own, 64), &own);
    EXPECT_EQ(own.capacity, 64);
    EXPECT_TRUE(BufferGuardsIntact(own));
    BufferDestroy(&own, false);
    EXPECT_EQ(BufferCreate(&own, -1), nullptr);
}

}  // namespace
}  // namespace kqoapi
