/*
 * Sends header replies as complete messages and reads them back through the reply-reading fixture.
 * A body is a count in network order followed by the records. The tests check the request id, kind
 * and count placed ahead of the items, as well as the errors for short records and false counts.
 */
#include <gtest/gtest.h>

#include "kqoapi/reply/header_item.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

WireRecord HeaderRecord(float last) {
    WireRecord w(kWireHeaderSize);
    w.Float(20, 1.0f).Float(72, last).Byte(76, 64);
    return w;
}

Bytes HeaderBody(std::int32_t n, const std::vector<WireRecord>& records) {
    Bytes body;
    Net(body, {n});
    for (const auto& r : records) body.insert(body.end(), r.bytes.begin(), r.bytes.end());
    return body;
}

TEST_F(ReplyReadingTest, ThreeHeaderItemsNeedExactlyTheirRecord) {
    const Bytes body = HeaderBody(3, {HeaderRecord(1.0f), HeaderRecord(2.0f), HeaderRecord(3.0f)});
    Send(WithBody(WireMessage(kTypeReply, 1, 80), body));
    // 688 is 16 + 3 * 224, the exact need. The same body is sent again under a new id for the
    // attempt with one byte less.
    ASSERT_EQ(Read(688), 1);
    EXPECT_EQ(Word(0), 80);
    EXPECT_EQ(Word(12), 3);
    EXPECT_EQ(HostDouble(m_record.data(), 16 + 224 * 2 + 32), 3.0);
    Send(WithBody(WireMessage(kTypeReply, 1, 81), body));
    EXPECT_EQ(Read(687), -1931);
    // More records claimed than carried.
    Send(WithBody(WireMessage(kTypeReply, 15, 82), HeaderBody(4, {HeaderRecord(1.0f)})));
    EXPECT_EQ(Read(2000), -1917);
}

TEST_F(ReplyReadingTest, ExtendedHeadersAndKindEightySevenComingBackAs39) {
    WireRecord first = HeaderRecord(2.0f);
    first.Float(172, 2.5f);
    Send(WithBody(WireMessage(kTypeReply, 38, 83), HeaderBody(1, {first})));
    // 592 is 16 + 576, the room for one extended item with its extension.
    ASSERT_EQ(Read(592), 38);
    EXPECT_EQ(Word(12), 1);
    EXPECT_EQ(HostDouble(m_record.data(), 16 + 56), 2.5);

    WireRecord later(352);
    later.Word(4, 14).Word(256, 352).Float(20, 1.0f).Float(72, 7.5f);
    Send(WithBody(WireMessage(kTypeReply, 87, 84), HeaderBody(1, {later})));
    // Kind 87 is reported as 39 both in the return value and in the record's word 4, so callers do
    // not see 87.
    ASSERT_EQ(Read(592), 39);
    EXPECT_EQ(Word(4), 39);
    EXPECT_EQ(HostDouble(m_record.data(), 16 + 56), 7.5);
    // The extension pointer is an offset into the record, behind the one item.
    EXPECT_EQ(Word(16 + 304), 16 + 336);
    Send(WithBody(WireMessage(kTypeReply, 38, 85), HeaderBody(1, {HeaderRecord(2.0f)})));
    // This record has no later version, yet the room for an extension is still demanded.
    EXPECT_EQ(Read(591), -1931);
}

TEST_F(ReplyReadingTest, HeaderNoDataAndEmptyAnswers) {
    // The -31 in the message overrides the body: one record is carried, but the count comes back
    // as 0 and the call still succeeds.
    Send(WithBody(WireMessage(kTypeReply, 38, 86, {}, {}, -31),
                  HeaderBody(1, {HeaderRecord(2.0f)})));
    ASSERT_EQ(Read(), 38);
    EXPECT_EQ(Word(12), 0);
    // Here the body itself holds a count of zero, which is a valid empty answer and not an error.
    Send(WireMessage(kTypeReply, 1, 87, {0}));
    ASSERT_EQ(Read(), 1);
    EXPECT_EQ(Word(12), 0);
}

}  // namespace
}  // namespace kqoapi::testing
