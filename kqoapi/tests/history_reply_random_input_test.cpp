/*
 * Feeds random reply bodies to the history, time-series and monitor decoders and accepts only a
 * few outcomes. Every message gets a consistent header, so the decoders work on the body instead
 * of stopping at the header. Both buffers have their exact size, which lets a memory checker
 * notice a step outside them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/full_history_reply.h"
#include "kqoapi/reply/history_reply.h"
#include "kqoapi/reply/monitor_reply.h"
#include "kqoapi/reply/time_series_reply.h"

namespace kqoapi {
namespace {

// History and monitor bodies come from the network: small counts so that they often look
// consistent, any bytes otherwise, and exact-size records the sanitizers watch.
TEST(HistoryReplyRandomInput, NeverWritesPastTheRecord) {
    std::mt19937 random(10141);
    const std::int32_t kinds[] = {8, 28, 46, 61, 95, 2, 68, 5, 7, 30};
    for (int i = 0; i < 4000; ++i) {
        const std::int32_t kind = kinds[random() % 10];
        std::vector<unsigned char> message(kMsgHeaderSize + random() % 480);
        // About three quarters of the bytes are 0, 1 or 2, which makes small words likely. The
        // others take any value.
        for (auto& byte : message)
            byte = static_cast<unsigned char>(random() % 4 == 0 ? random() : random() % 3);
        MsgHeader header = NewMsgHeader();
        header.type = kTypeReply;
        header.serviceCode = kind;
        header.identity[0] = 0;
        // The header is stored after the random fill and states the true size, so only the body is
        // inconsistent.
        header.length = static_cast<std::int32_t>(message.size());
        StoreMsgHeader(message.data(), header);
        // From 16 bytes, just the record header, up to 415, so both cramped and roomy records
        // occur.
        std::vector<unsigned char> bytes(16 + random() % 400);
        ReplyRecord record(bytes.data(), static_cast<long>(bytes.size()));
        const long length = static_cast<long>(message.size());
        const int result =
            kind == 7 || kind == 30    ? DecodeTimeSeriesReply(message.data(), length, 3600, record)
            : kind == 8 || kind == 28  ? DecodeHistoryReply(message.data(), length, record)
            : kind >= 46 && kind <= 95 ? DecodeFullHistoryReply(message.data(), length, record)
                                       : DecodeMonitorReply(message.data(), length, record);
        // A success must return the kind that was sent; otherwise only these three errors are
        // allowed.
        EXPECT_TRUE(result == kind || result == -1917 || result == -1931 || result == -1997)
            << result;
    }
}

}  // namespace
}  // namespace kqoapi
