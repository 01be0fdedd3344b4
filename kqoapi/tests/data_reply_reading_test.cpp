/*
 * Feeds data replies to the reader through a peer and checks the record that comes back. One test
 * covers the exact size of the output buffer, the other how a time zone answer updates the
 * context.
 */
#include <gtest/gtest.h>

#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// One word, then the text with its terminating zero.
Bytes DataBody(const std::string& text) {
    Bytes body;
    Net(body, {1});
    Raw(body, text, text.size() + 1);
    return body;
}

TEST_F(ReplyReadingTest, DataRepliesCopyTheirText) {
    Send(WithBody(WireMessage(kTypeReply, 3, 130), DataBody("12.5")));
    // The text starts at offset 16 and needs 5 bytes with its terminator, so 21 bytes just suffice
    // and 20 give -1931.
    ASSERT_EQ(Read(21), 3);
    EXPECT_EQ(Word(12), 1);
    EXPECT_EQ(Text(16), "12.5");
    Send(WithBody(WireMessage(kTypeReply, 3, 131), DataBody("12.5")));
    EXPECT_EQ(Read(20), -1931);
}

TEST_F(ReplyReadingTest, TimeZoneAnswerSetsTheOffset) {
    struct Case {
        std::int32_t flags;
        int kind;
        std::int32_t requestId;
    };
    // With flags 1 the answer is relabelled as kind 9 under the library's own id; with flags 3 it
    // becomes kind 36 and keeps id 140.
    for (const Case c : {Case{1, 9, kLibraryRequestId}, Case{3, 36, 140}}) {
        SCOPED_TRACE(c.kind);
        m_context->timeZoneRequest = 140;
        m_context->timeZoneFlags = c.flags;
        m_context->timeZoneOffset = 0;
        // Nothing in the answer: relabelled, still waiting for the real one.
        Send(WithBody(WireMessage(kTypeReply, 3, 140, {}, {}, -31), DataBody("")));
        ASSERT_EQ(Read(), c.kind);
        EXPECT_EQ(m_context->timeZoneRequest, 140);
        Send(WithBody(WireMessage(kTypeReply, 3, 140), DataBody("-18000")));
        ASSERT_EQ(Read(), c.kind);
        EXPECT_EQ(Word(0), c.requestId);
        EXPECT_EQ(Word(8), 0);
        EXPECT_EQ(m_context->timeZoneOffset, -18000);
        EXPECT_EQ(m_context->timeZoneRequest, 0);
        // Answered, but still tracked: the nightly refresh must come again.
        EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone);
    }
    m_context->timeZoneOffset = 0;
}

}  // namespace
}  // namespace kqoapi::testing
