#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "kqoapi/api/reply_exports.h"
#include "kqoapi/reply/next_message.h"
#include "kqoapi/tests/request_export_peer.h"
#include "kqoapi/tests/socket_fixture.h"
#include "platform/base/testing/eventually.h"

namespace kqoapi::testing {
namespace {

class ReplySizingTest : public RequestExportTest {
protected:
    void Send(const Bytes& message) {
        ASSERT_TRUE(m_peer.Socket().WriteAll(message.data(), message.size(), 3000));
    }

    // Loopback delivers at once in practice; the bound only keeps a lost message from hanging.
    int WaitForKind() {
        int kind = 0;
        platform::testing::Eventually([&] { return (kind = kqo_typeof_nextmsg(m_context)) != 0; },
                                      std::chrono::seconds(2));
        return kind;
    }
};

struct SizeCase {
    std::int32_t kind;
    std::initializer_list<std::int64_t> body;
    std::int32_t status;
    int expected;
};

TEST_F(ReplySizingTest, SizesEachReplyKindByItsFormula) {
    const SizeCase cases[] = {
        {1, {3}, 0, 3 * 224 + 16},
        {2, {12}, 0, 12 * 4 + 16},
        {3, {1, 2, 3, 4, 5}, 0, 108 - 76},
        {6, {}, 0, 16},
        {7, {2}, 0, 2 * 48 + 240},
        {8, {4}, 0, 5 * 16},
        {9, {1, 2}, 0, 96 - 72},
        {38, {2}, 0, 2 * 576 + 592},
        {61, {3}, 0, 3 * 16 + 248},
        // Beyond 8 securities of 5 fields, their tables need more than the usual 248 bytes.
        {61, {1, 0, 12, 7}, 0, 16 + 24 + 4 * 12 * (7 + 2)},
        {6145, {9, 2, 64}, 0, 2 * 64 + 24},
        {68, {1}, 0, 96},
        // Too short for ticks, yet its header record is filled.
        {75, {1, 2}, 0, 240},
        {500, {1, 2, 3}, 0, 100 + 16},
        {13, {2}, 0, 92 + 8 * 2 + 44},
        {37, {1, 2, 3}, 0, 100 - 36},
        // The authorization's entries are counted by its second word, 40 bytes each.
        {70, {9, 3, 8}, 0, 3 * 40 + 24},
        // A pointer for each group in front of the groups.
        {80, {40, 1, 0}, 0, 100 + 4 * 40 - 76},
        // A refused connection becomes a status record with one 28-byte item, whatever its
        // kind.
        {1, {3}, -205, 16 + 28},
        // A negative count from the peer sizes no items rather than a negative record.
        {1, {-5}, 0, 16},
        // A count whose record would pass INT_MAX is capped instead of wrapping.
        {2, {0x7FFFFFFF}, 0, INT_MAX},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Send(WireMessage(kTypeReply, c.kind, 11, c.body, {}, c.status));
        ASSERT_EQ(WaitForKind(), c.kind);
        EXPECT_EQ(kqo_sizeof_nextmsg(m_context), c.expected);
        // Sizing leaves the message waiting; drop it for the next case.
        ClearPending();
    }
}

TEST_F(ReplySizingTest, RawTickSizeComesFromTheCountAtOffset356) {
    std::initializer_list<std::int64_t> body = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7};
    Send(WireMessage(kTypeReply, 75, 11, body));
    ASSERT_EQ(WaitForKind(), 75);
    EXPECT_EQ(kqo_sizeof_nextmsg(m_context), 7 * 48 + 240);
}

TEST_F(ReplySizingTest, AShortRawTickReplyReadsIntoARecordOfItsSize) {
    Send(WireMessage(kTypeReply, 75, 11, {1, 2}));
    ASSERT_EQ(WaitForKind(), 75);
    const int size = kqo_sizeof_nextmsg(m_context);
    std::vector<unsigned char> record(static_cast<std::size_t>(size));
    EXPECT_EQ(kqo_rcvdata(m_context, record.data(), size), 75);
}

TEST_F(ReplySizingTest, NothingWaitingAndMissingContext) {
    EXPECT_EQ(kqo_typeof_nextmsg(nullptr), -1907);
    EXPECT_EQ(kqo_sizeof_nextmsg(nullptr), -1907);
    EXPECT_EQ(kqo_typeof_nextmsg(m_context), 0);
}

TEST_F(ReplySizingTest, TypingAndSizingKeepTheSameMessagePending) {
    Send(WireMessage(kTypeReply, 2, 11, {2, 100, 101}));
    Send(WireMessage(kTypeReply, 1, 12, {1}));
    ASSERT_EQ(WaitForKind(), 2);
    EXPECT_EQ(kqo_typeof_nextmsg(m_context), 2);
    EXPECT_EQ(kqo_sizeof_nextmsg(m_context), 24);
    EXPECT_EQ(kqo_sizeof_nextmsg(m_context), 24);
    ClearPending();
    ASSERT_EQ(WaitForKind(), 1);
    EXPECT_EQ(kqo_sizeof_nextmsg(m_context), 240);
    ClearPending();
}

}  // namespace
}  // namespace kqoapi::testing
