#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "kqoapi/tests/reply_messages.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// Bodies of the lookup, resumed-monitor, feature, several-securities data and user entitlement
// replies from the network: damaged well-formed ones and plain random bytes, read into records
// of the reported size or smaller. Every message is taken and answered with a result; the
// sanitizers watch the exact-size records.
TEST_F(ReplyReadingTest, RandomBodiesOfTheNewKindsAreReadSafely) {
    std::mt19937 random(3014);
    ReplyMessages messages(3015);
    const std::int32_t kinds[] = {13, 14, 22, 37, 80};
    for (int round = 0; round < 1500; ++round) {
        const std::int32_t kind = kinds[random() % std::size(kinds)];
        Bytes message = messages.Of(kind);
        if (round % 3 == 0) {
            message.resize(kMsgHeaderSize + random() % 160);
            for (std::size_t i = kMsgHeaderSize; i < message.size(); ++i)
                message[i] = static_cast<unsigned char>(random());
        } else if (message.size() > kMsgHeaderSize) {
            for (int flips = 1 + random() % 6; flips > 0; --flips) {
                const std::size_t at =
                    kMsgHeaderSize + random() % (message.size() - kMsgHeaderSize);
                message[at] = static_cast<unsigned char>(random());
            }
        }
        // The lookup's counts are checked as the message is taken, and a count beyond them
        // drops the connection; that check has tests of its own.
        if (kind == 13 && message.size() >= kMsgHeaderSize + 4)
            WriteNetworkWord(&message[kMsgHeaderSize], static_cast<std::int32_t>(random() % 2001));
        WriteNetworkWord(&message[4], static_cast<std::int32_t>(message.size()));
        Send(message);
        const int waiting = WaitForKind();
        ASSERT_EQ(waiting, kind) << "round " << round;
        const int reported = kqo_sizeof_nextmsg(m_context);
        ASSERT_GE(reported, 16);
        // A random count may ask for gigabytes; such a record is only ever too small.
        const int wanted = std::min(reported, 1 << 20);
        const int size = round % 4 == 0 ? 16 + static_cast<int>(random() % wanted) : wanted;
        const auto record = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        const int result = kqo_rcvdata(m_context, record.get(), size);
        ASSERT_NE(result, 0) << "round " << round;
        ASSERT_NE(result, -1907) << "round " << round;
    }
}

}  // namespace
}  // namespace kqoapi::testing
