#include <gtest/gtest.h>

#include <memory>

#include "kqoapi/tests/reply_messages.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// Whatever a well-formed reply holds, a record of exactly the size sizing reported takes it
// whole: a caller that allocates what it is told never loses a reply. The record is a heap
// block of that size, so the sanitizer sees any write past it.
TEST_F(ReplyReadingTest, ARecordOfTheReportedSizeTakesEveryReplyWhole) {
    ReplyMessages messages(20260214);
    for (int round = 0; round < 600; ++round) {
        const Bytes message = messages.Next();
        Send(message);
        const int kind = WaitForKind();
        ASSERT_NE(kind, 0);
        const int size = kqo_sizeof_nextmsg(m_context);
        ASSERT_GE(size, 16) << "kind " << kind;
        const auto record = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        const int result = kqo_rcvdata(m_context, record.get(), size);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", kind " << kind << ", size " << size << ", status "
                     << ReadNetworkWord(message.data() + 36));
        EXPECT_NE(result, -1931);
        // Well-formed: nothing a decoder could refuse either.
        EXPECT_NE(result, -1917);
        EXPECT_NE(result, -1925);
        EXPECT_NE(result, -1997);
        ASSERT_NE(result, 0);
    }
}

}  // namespace
}  // namespace kqoapi::testing
