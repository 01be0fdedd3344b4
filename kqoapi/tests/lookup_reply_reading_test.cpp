#include <gtest/gtest.h>

#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// A lookup answer: n, the result word, n words A, n words B, then the strings.
Bytes LookupBody(std::int32_t n, std::int32_t result, std::initializer_list<std::int64_t> words,
                 const std::string& strings) {
    Bytes body;
    Net(body, {n, result});
    Net(body, words);
    body.insert(body.end(), strings.begin(), strings.end());
    return body;
}

const std::string kTwoPairs("IBM\0MSFT\0International\0Microsoft\0end", 37);

TEST_F(ReplyReadingTest, LookupRecordPointsIntoItsOwnStrings) {
    Send(WithBody(WireMessage(kTypeReply, 13, 90), LookupBody(2, 7, {11, 12, 21, 22}, kTwoPairs)));
    ASSERT_EQ(WaitForKind(), 13);
    const int size = kqo_sizeof_nextmsg(m_context);
    ASSERT_EQ(Read(size), 13);
    EXPECT_EQ(Word(0), 90);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(Word(16), 7);
    // Offsets of the record: words A at 40, B at 48, the pointer arrays at 56 and 64, the
    // strings from 72.
    EXPECT_EQ(Word(32), 40);
    EXPECT_EQ(Word(36), 48);
    EXPECT_EQ(Word(24), 56);
    EXPECT_EQ(Word(28), 64);
    EXPECT_EQ(Word(40), 11);
    EXPECT_EQ(Word(44), 12);
    EXPECT_EQ(Word(48), 21);
    EXPECT_EQ(Word(52), 22);
    const std::string expected[] = {"IBM", "MSFT", "International", "Microsoft"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(Word(56 + 4 * i)), expected[i]);
    EXPECT_EQ(Word(56), 72);
    EXPECT_EQ(Text(Word(20)), "end");
    EXPECT_EQ(Word(20), 72 + 4 + 5 + 14 + 10);
}

TEST_F(ReplyReadingTest, LookupRecordSizesAndDamagedStrings) {
    const Bytes body = LookupBody(2, 7, {11, 12, 21, 22}, kTwoPairs);
    // The arrays and every string exactly: 72 + 37 bytes.
    Send(WithBody(WireMessage(kTypeReply, 13, 91), body));
    EXPECT_EQ(Read(72 + 37), 13);
    Send(WithBody(WireMessage(kTypeReply, 13, 92), body));
    EXPECT_EQ(Read(72 + 36), -1931);
    // Room for the arrays but not the first string.
    Send(WithBody(WireMessage(kTypeReply, 13, 93), body));
    EXPECT_EQ(Read(72), -1931);
    Send(WithBody(WireMessage(kTypeReply, 13, 94), body));
    EXPECT_EQ(Read(23), -1931);
    // No closing NUL: the last string runs to the end of the message.
    std::string open = kTwoPairs;
    open.pop_back();
    Send(WithBody(WireMessage(kTypeReply, 13, 95), LookupBody(2, 7, {11, 12, 21, 22}, open)));
    EXPECT_EQ(Read(), -1917);
    // More words claimed than the message has.
    Send(WithBody(WireMessage(kTypeReply, 13, 96), LookupBody(3, 7, {11, 12, 21, 22}, "")));
    EXPECT_EQ(Read(), -1917);
}

TEST_F(ReplyReadingTest, LookupWithoutDataMarksItemZeroTwo) {
    struct Case {
        const char* name;
        Bytes message;
    };
    const Case cases[] = {
        {"no matches", WireMessage(kTypeReply, 13, 97, {0, 7})},
        {"no-data status", WithBody(WireMessage(kTypeReply, 13, 98, {}, {}, -31),
                                    LookupBody(2, 7, {11, 12, 21, 22}, kTwoPairs))},
        {"no arrays", WireMessage(kTypeReply, 13, 99, {1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(c.message);
        ASSERT_EQ(Read(24), 13);
        EXPECT_EQ(Word(12), 0);
        EXPECT_EQ(Word(16), 2);
    }
}

}  // namespace
}  // namespace kqoapi::testing
