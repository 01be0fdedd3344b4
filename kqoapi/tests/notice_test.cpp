/*
 * Drives the notices the library sends its peers and reads back the bytes queued for the test
 * peers. The notice code and the peer's version together decide whether a message goes out and
 * which type it has. The buffer-level tests start one step earlier: a queue's fill crosses a mark,
 * a notice code results, and the plain clients are told. The last test covers a separate note that
 * goes to server peers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kqoapi/monitor/buffer_level.h"
#include "kqoapi/monitor/identity_note.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/notice.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/tests/message_bytes.h"
#include "kqoapi/tests/monitor_fixture.h"

namespace kqoapi {
namespace {

using testing::Bytes;
using testing::Net;

constexpr std::int32_t kNoticeCurrent = PeerVersion(1, 8, 0, 0);
constexpr std::int32_t kOld = PeerVersion(1, 7, 3, 0);

class NoticeTest : public testing::MonitorFixture {
protected:
    void SetUp() override { MakeContext(kDefaultPeerCapacity); }
};

TEST_F(NoticeTest, CodesOutsideTheRangeOrUnknownToThePeerSendNothing) {
    bPeer& current = AddPeer(7, kNoticeCurrent);
    bPeer& old = AddPeer(8, kOld);
    EXPECT_EQ(bMonitorNotice(m_context, 0, 1, -2160, nullptr, nullptr, 0, false), -1909);
    EXPECT_EQ(bMonitorNotice(m_context, 0, 1, -2201, nullptr, nullptr, 0, false), -1909);
    // Within the range, a code the peer doesn't know returns 1, a positive result like that of a
    // notice sent. The empty queues at the end are what show that nothing went out.
    EXPECT_EQ(bMonitorNotice(m_context, 0, 1, -2170, nullptr, nullptr, 0, false), 1);
    EXPECT_EQ(bMonitorNotice(m_context, 1, 1, -2177, nullptr, nullptr, 0, false), 1);
    EXPECT_EQ(Global().lastSuppressedNotice, -2177);
    EXPECT_EQ(bMonitorNotice(m_context, 1, 1, -2190, nullptr, nullptr, 0, false), 1);
    EXPECT_TRUE(Sent(current).empty());
    EXPECT_TRUE(Sent(old).empty());
}

TEST_F(NoticeTest, PeersBefore1740GetTheOlderMessages) {
    bPeer& peer = AddPeer(7, 0);
    EXPECT_EQ(bMonitorNotice(m_context, 0, 3, -2182, nullptr, nullptr, 0, false), 1);
    // The -2182 above queues nothing for this version, so the one message found comes from -2196.
    ASSERT_GT(bMonitorNotice(m_context, 0, 3, -2196, nullptr, nullptr, 0, false), 0);
    const auto sent = Sent(peer);
    ASSERT_EQ(sent.size(), 1u);
    const MsgHeader header = LoadMsgHeader(sent[0].data());
    EXPECT_EQ(header.type, 962);
    EXPECT_EQ(header.serviceCode, -1);
    EXPECT_STREQ(header.description, "!!! UNAUTHORIZED !!!");
}

TEST_F(NoticeTest, CurrentPeersGetTheNewerMessages) {
    bPeer& peer = AddPeer(7, PeerVersion(1, 7, 4, 0));
    // The negative request id is replaced by the library's own, and the missing text by a standard
    // one. The last argument puts the address and a word of -1 in front of the caller's two bytes,
    // ten body bytes in all.
    ASSERT_GT(bMonitorNotice(m_context, 0, -5, -2182, nullptr, "\x01\x02", 2, true), 0);
    ASSERT_GT(bMonitorNotice(m_context, 0, 12, -2197, "A text longer than thirty-one characters",
                             nullptr, 0, false),
              0);
    const auto sent = Sent(peer);
    ASSERT_EQ(sent.size(), 2u);

    const MsgHeader onHold = LoadMsgHeader(sent[0].data());
    EXPECT_EQ(onHold.type, 956);
    EXPECT_STREQ(onHold.description, "User is on hold");
    EXPECT_EQ(onHold.srcAddr, m_context->address);
    EXPECT_EQ(onHold.dstPort, 8194);
    EXPECT_EQ(onHold.serviceCode, 9);
    EXPECT_EQ(onHold.requestId, kLibraryRequestId);
    EXPECT_EQ(onHold.identity[0], -2182);
    Bytes body;
    body.insert(body.end(), {127, 0, 0, 1});
    Net(body, {-1});
    body.insert(body.end(), {1, 2});
    EXPECT_EQ(Bytes(sent[0].begin() + 88, sent[0].end()), body);

    const MsgHeader down = LoadMsgHeader(sent[1].data());
    EXPECT_EQ(down.type, 957);
    EXPECT_EQ(down.requestId, 12);
    // The header alone, since this call gave no data and asked for no address.
    EXPECT_EQ(down.length, 88);
    // 31 characters and the closing zero fill the 32 bytes of the description.
    EXPECT_EQ(std::string(down.description),
              std::string("A text longer than thirty-one characters").substr(0, 31));
}

// Warnings go out at 70 % of the queue limit and the all-clear at 50 %.
TEST_F(NoticeTest, BufferLevelsAreToldOnceEachWay) {
    // The limits are shared by the whole process, so they are saved here and put back at the end.
    LibrarySizes& sizes = GetLibrarySizes();
    const LibrarySizes saved = sizes;
    sizes.clientQueueLimit = 1000;
    sizes.serverQueueLimit = 1000;
    bPeer& client = AddPeer(7, PeerVersion(1, 7, 4, 0));
    bPeer& server = AddPeer(8, PeerVersion(1, 7, 4, 0), kPeerServer | kPeerHandshakeDone);
    // Pending bytes are the distance from read to write, so moving the pointers sets the level
    // without real messages.
    auto fill = [](bPeer& peer, long bytes) {
        BufferRecord& buffer = *peer.receiveBuffer;
        ASSERT_EQ(BufferGrow(BufferPeerKind::Client, &buffer, 1000), 0);
        buffer.read = buffer.start;
        buffer.write = buffer.start + bytes;
    };
    std::vector<std::int32_t> told;
    auto codes = [&] {
        told.clear();
        for (const auto& m : Sent(client)) told.push_back(LoadMsgHeader(m.data()).identity[0]);
    };

    // With a limit of 1000, 700 reaches the upper mark and warns, the repeated check stays silent,
    // 600 lies between the marks, and 500 brings the all-clear. The immediate queue adds nothing,
    // which leaves two codes.
    fill(client, 700);
    bMonitorCheckBufferLevel(m_context, 0, kReceiveQueue);
    bMonitorCheckBufferLevel(m_context, 0, kReceiveQueue);
    fill(client, 600);
    bMonitorCheckBufferLevel(m_context, 0, kReceiveQueue);
    fill(client, 500);
    bMonitorCheckBufferLevel(m_context, 0, kReceiveQueue);
    bMonitorCheckBufferLevel(m_context, 0, kImmediateQueue);
    codes();
    EXPECT_EQ(told, (std::vector<std::int32_t>{-2175, -2173}));

    // A server peer's warning goes to the plain clients, with its address, port and queue.
    fill(server, 800);
    bMonitorCheckBufferLevel(m_context, 1, kReceiveQueue);
    codes();
    // Sent still holds the two earlier notices, so the server's warning is the third.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2], -2175);
    EXPECT_TRUE(Sent(server).empty());
    const auto last = Sent(client).back();
    Bytes tail;
    Net(tail, {8194, -1});
    EXPECT_EQ(Bytes(last.end() - 8, last.end()), tail);
    sizes = saved;
}

TEST_F(NoticeTest, TheIdentityNoteGoesToServerPeers) {
    // Puts the identity words back to their starting values, which the body check at the end
    // relies on.
    ResetIdentityValues();
    bPeer& client = AddPeer(7, 0);
    bPeer& server = AddPeer(8, 0, kPeerServer);
    bMonitorSendIdentityNote(m_context);
    EXPECT_TRUE(Sent(client).empty());
    const auto sent = Sent(server);
    ASSERT_EQ(sent.size(), 1u);
    const MsgHeader header = LoadMsgHeader(sent[0].data());
    EXPECT_EQ(header.type, 963);
    // The header's 88 bytes and seven words of four: 88 + 28 = 116.
    EXPECT_EQ(header.length, 116);
    EXPECT_EQ(header.requestId, kLibraryRequestId);
    EXPECT_EQ(header.serviceCode, 9);
    EXPECT_STREQ(header.description, "Note from 127.0.0.1");
    Bytes body;
    Net(body, {0xFEEDF00D, 0xF00DFEED, 0xDEADFEED, 0xDEADFEED, 0xDEADFEED, 0xDEADFEED, 0xDEADFEED});
    EXPECT_EQ(Bytes(sent[0].begin() + 88, sent[0].end()), body);
}
}  // namespace
}  // namespace kqoapi
