/*
 * Sends replies of kind 37 to the reader and checks the record it fills: the entry count at 12,
 * the pointers from 20 and a copy of the strings from 60. Each test builds a body from two counts
 * and raw strings, sends it, reads it and looks into the record. The pointers are offsets from the
 * start of that record.
 */
#include <gtest/gtest.h>

#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// c entries of s strings each, behind the two counts.
Bytes EntriesBody(std::int32_t c, std::int32_t s, const std::string& strings) {
    Bytes body;
    Net(body, {c, s});
    body.insert(body.end(), strings.begin(), strings.end());
    return body;
}

TEST_F(ReplyReadingTest, ReferenceDataPointsAtEachEntryInTheCopy) {
    // The length is given because a string built from the literal alone would end at the first
    // NUL; 4 + 5 + 5 + 3 makes 17.
    const std::string strings(
        "IBM\0"
        "12.5\0"
        "MSFT\0"
        "30\0",
        17);
    Send(WithBody(WireMessage(kTypeReply, 37, 70), EntriesBody(2, 2, strings)));
    ASSERT_EQ(WaitForKind(), 37);
    const int size = kqo_sizeof_nextmsg(m_context);
    EXPECT_EQ(size, 60 + 17);
    ASSERT_EQ(Read(size), 37);
    EXPECT_EQ(Word(0), 70);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(16), 2);
    EXPECT_EQ(Word(20), 60);
    EXPECT_EQ(Word(24), 60 + 9);
    EXPECT_EQ(Text(Word(20)), "IBM");
    EXPECT_EQ(Text(Word(20) + 4), "12.5");
    EXPECT_EQ(Text(Word(24)), "MSFT");
    EXPECT_EQ(Text(Word(24) + 5), "30");
    // The same reply read into a record one byte short, 76 instead of 77, is refused.
    Send(WithBody(WireMessage(kTypeReply, 37, 71), EntriesBody(2, 2, strings)));
    EXPECT_EQ(Read(size - 1), -1931);
}

// Only ten pointers fit between the head and the copy: more entries are kept in the copy but
// get no pointer, and never overwrite it.
TEST_F(ReplyReadingTest, ReferenceDataKeepsTenPointersAtMost) {
    std::string strings;
    for (int i = 0; i < 12; ++i) strings += std::string(1, static_cast<char>('a' + i)) + '\0';
    Send(WithBody(WireMessage(kTypeReply, 37, 72), EntriesBody(12, 1, strings)));
    ASSERT_EQ(WaitForKind(), 37);
    ASSERT_EQ(Read(kqo_sizeof_nextmsg(m_context)), 37);
    EXPECT_EQ(Word(12), 10);
    // The tenth and last pointer sits at 20 + 9 * 4 = 56, right below the copy at 60.
    EXPECT_EQ(Text(Word(56)), "j");
    EXPECT_EQ(Text(60), "a");
    // An entry takes two bytes here, so the twelfth starts 11 * 2 = 22 into the copy.
    EXPECT_EQ(Text(60 + 22), "l");
}

TEST_F(ReplyReadingTest, ReferenceDataEntriesMustLieInTheBody) {
    struct Case {
        const char* name;
        Bytes body;
        int result;
        std::int32_t count;
    };
    // Counts below zero or asking for more than the body holds give -1917; a body too short for
    // both counts reads as one without entries.
    const Case cases[] = {
        {"an entry's last string without NUL", EntriesBody(2, 2, std::string("a\0b\0c\0d", 7)),
         -1917, 0},
        {"more strings than came", EntriesBody(1, 5, std::string("a\0b\0", 4)), -1917, 0},
        {"negative count", EntriesBody(-1, 1, std::string("a\0", 2)), -1917, 0},
        {"no entries", EntriesBody(0, 1, ""), 37, 0},
        {"a body under 8 bytes", Bytes{0, 0, 0, 1}, 37, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(WithBody(WireMessage(kTypeReply, 37, 73), c.body));
        ASSERT_EQ(Read(), c.result);
        if (c.result > 0) {
            EXPECT_EQ(Word(12), c.count);
        }
    }
}

}  // namespace
}  // namespace kqoapi::testing
