#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/api/tick_iterator_exports.h"
#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/header_reply_items.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/stand_in_service.h"

namespace kqoapi {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::HostDouble;
using testing::HostInt;

constexpr long kHeaderSize = 88;

// Header and tick replies of the stand-in service, read off the socket and decoded here: each
// side keeps its own codec, so this checks the decoders against the protocol.
class HeaderTickServiceTest : public testing::StandInServiceTest {
protected:
    // Request ids and tick features are reached through global functions, so both are reset for
    // each test. The configuration is written before the service starts.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrepareFolder("kqoapi_header_tick_test_"));
        SetNextRequestId(1);
        GetTickFeatures() = TickFeatures{};
        WriteConfig("ticks_per_second = 20\n");
        StartService(true);
    }

    // The next message of the reply kind, whole and in host form; empty after ten seconds.
    Bytes NextOfKind(std::int32_t kind) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            const int peer = LivePeer(m_context);
            if (peer < 0) return {};
            std::int32_t code = 0;
            // Peeking gives the size for the buffer and the kind, and leaves the message queued
            // until it is taken.
            const long size = bMonitorPeekMessage(m_context, peer, &code, nullptr, nullptr);
            if (size > 0) {
                Bytes message(static_cast<std::size_t>(size));
                const long taken = bMonitorTakeMessage(m_context, peer, message.data(), size);
                if (taken <= 0) return {};
                // The taken length may differ from the peeked one, so the vector is cut to what
                // was really delivered.
                message.resize(static_cast<std::size_t>(taken));
                if (code == kind) return message;
                // Another kind is already off the queue and is lost here. The loop looks for the
                // next queued message without waiting.
                continue;
            }
            // Pauses only when nothing was received, which avoids a busy loop without slowing down
            // a message that comes in pieces.
            if (bMonitorReceive(m_context, peer) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return {};
    }
};

TEST_F(HeaderTickServiceTest, ExtendedHeadersOfAKnownAndAnUnknownSecurity) {
    char securities[2][32] = {"ACME Stock", "NONE Stock"};
    // The two 32-byte names lie next to each other, so the address of the first one passes both.
    ASSERT_GT(kqo_getheaderx(m_context, 0, 0, 2, securities[0]), 0);
    const Bytes message = NextOfKind(38);
    ASSERT_GT(message.size(), static_cast<std::size_t>(kHeaderSize + 4));
    const std::int32_t n = ReadNetworkWord(message.data() + kHeaderSize);
    ASSERT_EQ(n, 2);
    Bytes record(576 * 2 + 16);
    // Decoding starts behind the count word, and the length shrinks by the same four bytes.
    ASSERT_EQ(DecodeExtendedHeaderReplyItems(38, message.data() + kHeaderSize + 4,
                                             message.size() - kHeaderSize - 4, n, 0, record.data(),
                                             static_cast<long>(record.size())),
              2);
    const unsigned char* known = record.data() + 16;
    EXPECT_EQ(HostInt(known, 0), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(known + 264), "ACME INDUSTRIES");
    EXPECT_EQ(HostDouble(known, 176), 1.0);
    // With a scale of 1.0 each of these prices must equal its copy eight bytes further on.
    for (const int offset : {8, 24, 40, 56}) {
        EXPECT_GT(HostDouble(known, offset), 0.0) << offset;
        EXPECT_EQ(HostDouble(known, offset), HostDouble(known, offset + 8)) << offset;
    }
    EXPECT_GE(HostDouble(known, 24), HostDouble(known, 40));
    EXPECT_GT(HostInt(known, 300), 20000101);
    EXPECT_EQ(HostInt(known, 300), HostInt(known, 296));
    // The second item starts 336 bytes after the first, and -1 marks the unknown security without
    // failing the whole reply.
    EXPECT_EQ(HostInt(record.data() + 16 + 336, 0), -1);
}

TEST_F(HeaderTickServiceTest, MonitoredTicksDecodeAndIterate) {
    char security[32] = "ACME Stock";
    ASSERT_GT(kqo_tickmntrx(m_context, 1, security, 0), 0);
    // Must come before the wait for ticks, since waiting for kind 4 first would throw the
    // confirmation away and lose the monitor id.
    const Bytes confirmation = NextOfKind(2);  // the plain monitor's confirmation
    ASSERT_GE(confirmation.size(), static_cast<std::size_t>(kHeaderSize + 8));
    // The take step leaves monitor replies in host order.
    const std::int32_t monitorId = ReadHostWord(confirmation.data() + kHeaderSize + 4);
    const Bytes ticks = NextOfKind(4);
    ASSERT_GT(ticks.size(), static_cast<std::size_t>(kHeaderSize));
    const unsigned char* body = ticks.data() + kHeaderSize;
    const std::size_t length = ticks.size() - kHeaderSize;
    // The size is computed first from the same body and offset, so the decoder gets a record of
    // exactly that size. More than 16 means that there is something behind the record header.
    const long size = TickReplySize(body, length, 0);
    ASSERT_GT(size, 16);
    Bytes record(static_cast<std::size_t>(size));
    const int count = DecodeTickReply(body, length, 0, record.data(), size);
    // A tick takes 20 bytes on the wire, so a body of 60 bytes must give 3.
    ASSERT_EQ(count, static_cast<int>(length / 20));
    TickIterator it;
    // The iterator is set up on the record's memory, so the record has to stay alive and unmoved
    // during the loop.
    kqo_tickiterator_init(&it, record.data());
    int seen = 0;
    while (const auto* item =
               static_cast<const unsigned char*>(kqo_tickiterator_getNextTick(&it))) {
        ++seen;
        EXPECT_EQ(HostInt(item, 0), monitorId);
        const std::int32_t type = HostInt(item, 4);
        EXPECT_TRUE(type == 1 || type == 2 || type == 3 || type == 7) << type;
        EXPECT_GE(HostInt(item, 16), 0);
        EXPECT_LT(HostInt(item, 16), 86400);
        // Offset 24 holds an integer for type 7 and a double for the other types, so the type must
        // be checked before reading it.
        if (type == 7) {
            EXPECT_GT(HostInt(item, 24), 0);
        } else {
            EXPECT_GT(HostDouble(item, 24), 0.0);
        }
        EXPECT_EQ(kqo_tickiterator_getNumSmartTicks(&it), 0);
    }
    // Ties the iterator to the decoder: no tick may be skipped or delivered twice.
    EXPECT_EQ(seen, count);
}

}  // namespace
}  // namespace kqoapi
