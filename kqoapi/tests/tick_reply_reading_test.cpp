/*
 * Sends replies from a peer and checks the records the library makes of them, octet by octet. A
 * test builds a body, wraps it with WireMessage and WithBody, sends it, and reads it back with a
 * buffer size; Word then looks into the record by octet offset. Where the size is asked for first,
 * WaitForKind comes before kqo_sizeof_nextmsg. Buffers one octet too small give -1931, and bodies
 * shorter than they claim give -1917.
 */
#include <gtest/gtest.h>

#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/tests/reply_reading_peer.h"
#include "kqoapi/tests/tick_bytes.h"

namespace kqoapi::testing {
namespace {

// Holds the count, n ids, 3n zero words and, unless lastArrayFirst is negative, n more ids.
// IdsBody(2, 200, 300) is 1 + 2 + 6 + 2 = 11 words.
Bytes IdsBody(std::int32_t n, std::int32_t firstId, std::int32_t lastArrayFirst = -1) {
    Bytes body;
    Net(body, {n});
    for (std::int32_t i = 0; i < n; ++i) Net(body, {firstId + i});
    for (std::int32_t i = 0; i < 3 * n; ++i) Net(body, {0});
    for (std::int32_t i = 0; lastArrayFirst >= 0 && i < n; ++i) Net(body, {lastArrayFirst + i});
    return body;
}

TEST_F(ReplyReadingTest, MonitorRepliesKeepTheFirstTenIds) {
    Send(WithBody(WireMessage(kTypeReply, 50, 90), IdsBody(12, 100)));
    ASSERT_EQ(Read(64), 50);
    EXPECT_EQ(Word(12), 10);
    EXPECT_EQ(Word(16), 100);
    // The tenth id sits at 16 + 4 * 9 = 52. An eleventh would show as 110 at 56, which has to stay
    // untouched.
    EXPECT_EQ(Word(52), 109);
    EXPECT_EQ(Word(56), static_cast<std::int32_t>(0xEEEEEEEE));
    Send(WithBody(WireMessage(kTypeReply, 50, 91), IdsBody(12, 100)));
    EXPECT_EQ(Read(63), -1931);
}

TEST_F(ReplyReadingTest, EnhancedMonitorReplyZeroFillsBothHalves) {
    Send(WithBody(WireMessage(kTypeReply, 68, 92), IdsBody(2, 200, 300)));
    ASSERT_EQ(Read(96), 68);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(16), 200);
    EXPECT_EQ(Word(20), 201);
    // Each half has ten slots, at 16 to 52 and 56 to 92; with two ids, the third and tenth slots
    // show the zero fill.
    EXPECT_EQ(Word(24), 0);
    EXPECT_EQ(Word(52), 0);
    EXPECT_EQ(Word(56), 300);
    EXPECT_EQ(Word(60), 301);
    EXPECT_EQ(Word(64), 0);
    EXPECT_EQ(Word(92), 0);
}

TEST_F(ReplyReadingTest, StopRepliesListTheirIdsAndShortBodiesAreRefused) {
    Send(WireMessage(kTypeReply, 5, 93, {3, 7, 8, 9}));
    ASSERT_EQ(Read(28), 5);
    EXPECT_EQ(Word(12), 3);
    EXPECT_EQ(Word(24), 9);
    // Claims five ids but carries two.
    Send(WireMessage(kTypeReply, 69, 94, {5, 7, 8}));
    EXPECT_EQ(Read(), -1917);
}

// Monitors resumed by id: the ids as they came, and a status record saying so.
TEST_F(ReplyReadingTest, ResumedMonitorsBecomeALibraryStatusRecord) {
    Bytes body;
    Net(body, {2});
    Net(body, {501});
    Raw(body, "IBM Stock", 12);
    Net(body, {502});
    Raw(body, "MSFT Stock", 12);
    Send(WithBody(WireMessage(kTypeReply, 14, 96), body));
    ASSERT_EQ(WaitForKind(), 14);
    // Only the ids are kept, 4 octets each behind a 16-octet head; the 12-octet texts are dropped.
    ASSERT_EQ(kqo_sizeof_nextmsg(m_context), 2 * 4 + 16);
    // The record's kind is 9, not the 14 that WaitForKind gave; the reply's own code moves to
    // offset 8.
    ASSERT_EQ(Read(24), 9);
    EXPECT_EQ(Word(0), kLibraryRequestId);
    EXPECT_EQ(Word(4), 9);
    EXPECT_EQ(Word(8), 14);
    EXPECT_EQ(Word(12), 0);
    // These ids stay in network order, unlike the words before them.
    EXPECT_EQ(ReadNetworkWord(&m_record[16]), 501);
    EXPECT_EQ(ReadNetworkWord(&m_record[20]), 502);
    Send(WithBody(WireMessage(kTypeReply, 14, 97), body));
    EXPECT_EQ(Read(23), -1931);
    // One octet off the second text leaves 35 of the 36 that two entries need.
    body.resize(body.size() - 1);
    Send(WithBody(WireMessage(kTypeReply, 14, 98), body));
    EXPECT_EQ(Read(), -1917);
}

TEST_F(ReplyReadingTest, TickDataFillExactlyTheSizeReported) {
    const Bytes body =
        Concat({TickBytes(42, 1, 12.5, 100, 3600), TickBytes(43, 2, 12.25, 300, 3601)});
    const Bytes message = WithBody(WireMessage(kTypeReply, 4, 95), body);
    Send(message);
    ASSERT_EQ(WaitForKind(), 4);
    ASSERT_EQ(Read(kqo_sizeof_nextmsg(m_context)), 4);
    EXPECT_EQ(Word(0), kLibraryRequestId);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(16), 42);
    // Each 20-octet wire tick takes 40 octets in the record, so the second id is at 56.
    EXPECT_EQ(Word(16 + 40), 43);

    Send(message);
    ASSERT_EQ(WaitForKind(), 4);
    const int size = kqo_sizeof_nextmsg(m_context);
    EXPECT_EQ(size, TickReplySize(body.data(), body.size(), 0));
    EXPECT_EQ(Read(size - 1), -1931);

    // Monitor data arriving after a stop-all are marked as such.
    m_context->stopAll = 1;
    Send(message);
    // The kind comes back negated, -4 for 4, when stopAll is set.
    EXPECT_EQ(Read(size), -4);
    m_context->stopAll = 0;
}

}  // namespace
}  // namespace kqoapi::testing
