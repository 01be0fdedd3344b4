/*
 * Checks how entitlement, authorization and record-list replies become host records. A test sends
 * a reply made of network words, reads it into a record and compares words at byte offsets; where
 * the exact size matters it first waits for the kind and asks kqo_sizeof_nextmsg. A count that
 * promises more than the body carries gives -1917, except for kind 71, a negative inner count
 * gives -1925, and a buffer one byte too small gives -1931.
 */
#include <gtest/gtest.h>

#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// Neither kind carries a count, so the body must hold every fixed word: five words are too few for
// kind 67, and none is too few for kind 74.
TEST_F(ReplyReadingTest, PermissionAndLogonWords) {
    Send(WireMessage(kTypeReply, 67, 120, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(Read(), 67);
    EXPECT_EQ(Word(12), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Word(16 + 4 * i), i + 1);
    Send(WireMessage(kTypeReply, 67, 121, {1, 2, 3, 4, 5}));
    EXPECT_EQ(Read(), -1917);
    Send(WireMessage(kTypeReply, 74, 122, {-7}));
    ASSERT_EQ(Read(), 74);
    EXPECT_EQ(Word(16), -7);
    Send(WireMessage(kTypeReply, 74, 123));
    EXPECT_EQ(Read(), -1917);
}

TEST_F(ReplyReadingTest, UserEntitlementsAndAShortList) {
    Send(WireMessage(kTypeReply, 71, 124, {3, 10, 20, 30}));
    ASSERT_EQ(Read(), 71);
    EXPECT_EQ(Word(12), 3);
    EXPECT_EQ(Word(24), 30);
    // Three entries are claimed and two carried, yet the read succeeds: the error goes into the
    // status word at 8 and the count becomes 0.
    Send(WireMessage(kTypeReply, 71, 125, {3, 10, 20}));
    ASSERT_EQ(Read(), 71);
    EXPECT_EQ(Word(8), -3000);
    EXPECT_EQ(Word(12), 0);
}

TEST_F(ReplyReadingTest, SecurityEntitlementGroups) {
    Send(WireMessage(kTypeReply, 72, 129, {2, 5, 1, 50, 6, 2, 60, 61}));
    // The groups take seven words, 28 bytes: {5, 1, 50} at 16 and {6, 2, 60, 61} at 28, straight
    // after the first.
    ASSERT_EQ(Read(16 + 28), 72);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(16), 5);
    EXPECT_EQ(Word(24), 50);
    EXPECT_EQ(Word(28), 6);
    EXPECT_EQ(Word(40), 61);
    Send(WireMessage(kTypeReply, 72, 130, {2, 5, 1, 50, 6, 2, 60, 61}));
    EXPECT_EQ(Read(16 + 27), -1931);
    Send(WireMessage(kTypeReply, 72, 131, {1, 5, -1}));
    EXPECT_EQ(Read(), -1925);
    Send(WireMessage(kTypeReply, 72, 132, {1, 5, 3, 50}));
    EXPECT_EQ(Read(), -1917);
}

// A pointer for each group, then the groups; the record is exactly as large as sizing says,
// however many groups there are.
TEST_F(ReplyReadingTest, UserEntitlementGroupsBehindTheirPointers) {
    Send(WireMessage(kTypeReply, 80, 133, {2, 5, 1, 50, 6, 2, 60, 61}));
    ASSERT_EQ(WaitForKind(), 80);
    const int size = kqo_sizeof_nextmsg(m_context);
    EXPECT_EQ(size, 16 + 2 * 4 + 7 * 4);
    ASSERT_EQ(Read(size), 80);
    EXPECT_EQ(Word(12), 2);
    // Pointers are offsets from the start of the record: 16 + 2 * 4 = 24 for the first group, and
    // 24 + 3 * 4 = 36 for the second.
    EXPECT_EQ(Word(16), 24);
    EXPECT_EQ(Word(20), 36);
    EXPECT_EQ(Word(24), 5);
    EXPECT_EQ(Word(28), 1);
    EXPECT_EQ(Word(32), 50);
    EXPECT_EQ(Word(36), 6);
    EXPECT_EQ(Word(48), 61);
    Send(WireMessage(kTypeReply, 80, 134, {2, 5, 1, 50, 6, 2, 60, 61}));
    EXPECT_EQ(Read(size - 1), -1931);

    Bytes body;
    Net(body, {40});
    // Each group is an id and a zero count, so the last pointer, at 172, leads to 16 + 160 + 39 *
    // 8 = 488, where id 39 stands.
    for (int g = 0; g < 40; ++g) Net(body, {g, 0});
    Send(WithBody(WireMessage(kTypeReply, 80, 135), body));
    ASSERT_EQ(WaitForKind(), 80);
    ASSERT_EQ(Read(kqo_sizeof_nextmsg(m_context)), 80);
    EXPECT_EQ(Word(12), 40);
    EXPECT_EQ(Word(Word(16 + 4 * 39)), 39);

    Send(WireMessage(kTypeReply, 80, 136, {1, 5, -1}));
    EXPECT_EQ(Read(), -1925);
    Send(WireMessage(kTypeReply, 80, 137, {2, 5, 1, 50}));
    EXPECT_EQ(Read(), -1917);
    Send(WireMessage(kTypeReply, 80, 138, {1, 5, 3, 50}));
    EXPECT_EQ(Read(), -1917);
}

TEST_F(ReplyReadingTest, AuthorizationEntriesArePaddedToForty) {
    Send(WireMessage(kTypeReply, 70, 126, {9, 2, 8, 11, 12, 21, 22}));
    ASSERT_EQ(WaitForKind(), 70);
    // 24 bytes of head and two entries of 40. The wire entries are 8 bytes long, so the second
    // starts at 64 and the rest of each is zero.
    ASSERT_EQ(kqo_sizeof_nextmsg(m_context), 104);
    ASSERT_EQ(Read(104), 70);
    EXPECT_EQ(Word(20), 9);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(16), -1);
    EXPECT_EQ(Word(24), 11);
    EXPECT_EQ(Word(28), 12);
    EXPECT_EQ(Word(32), 0);
    EXPECT_EQ(Word(64), 21);
    EXPECT_EQ(Word(100), 0);
    Send(WireMessage(kTypeReply, 70, 127, {9, 2, 8, 11, 12, 21, 22}));
    EXPECT_EQ(Read(103), -1931);
    // More entries claimed than carried.
    Send(WireMessage(kTypeReply, 70, 128, {9, 3, 8, 11, 12, 21, 22}));
    EXPECT_EQ(Read(), -1917);
}

TEST_F(ReplyReadingTest, RecordListKeepsEachRecordAtSixtyFourBytes) {
    const Bytes message = WireMessage(kTypeReply, 6145, 170, {2, 2, 8, 0, 77, 1, 2, 3, 4});
    Send(message);
    ASSERT_EQ(WaitForKind(), 6145);
    ASSERT_EQ(kqo_sizeof_nextmsg(m_context), 24 + 2 * 64);
    ASSERT_EQ(Read(24 + 2 * 64), 6145);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(20), 77);
    EXPECT_EQ(Word(24), 1);
    // The first word of a record is in host order, but what follows it stays in network order as
    // it was sent.
    EXPECT_EQ(ReadNetworkWord(&m_record[28]), 2);
    EXPECT_EQ(Word(32), 0);
    EXPECT_EQ(Word(24 + 64), 3);
    Send(message);
    EXPECT_EQ(Read(24 + 2 * 64 - 1), -1931);
    Send(WireMessage(kTypeReply, 6145, 171, {3, 3, 8, 0, 77, 1, 2, 3, 4}));
    EXPECT_EQ(Read(), -1917);
}

}  // namespace
}  // namespace kqoapi::testing
