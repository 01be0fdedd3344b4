/*
 * Checks how a request is completed and sent: the trailer appended behind the body, the request
 * ids, the held-back service codes and the refusals. The fixture connects a real context to a
 * local peer, so tests can compare the bytes the peer received with bytes built by hand. Request
 * makes a plain message; FinishRequest takes it through the whole path, while the Append functions
 * and SendRequestMessage exercise single steps. The registry values, the user set on the context
 * and the first request id are fixed in SetUp, and the expected bytes depend on them. Two tests at
 * the end cover version numbers and program names without a connection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/service_properties.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/request/identity_block.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/request_send.h"
#include "kqoapi/request/trailer.h"
#include "kqoapi/request/version_report.h"
#include "kqoapi/tests/handshake_peer.h"
#include "kqoapi/tests/process_state_guard.h"
#include "platform/base/system_version.h"

namespace kqoapi::testing {
namespace {

// A code the gate lets through, so requests with it reach the peer.
constexpr std::int32_t kHeaderService = 38;

// Writes each value as two bytes, high byte first: {6, 4} becomes 00 06 00 04.
Bytes Short(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>(v & 0xFF));
    }
    return out;
}

// The list holds copies of its parts, so a result may be assigned to one of its own inputs, as
// ExpectedBlock does.
Bytes RequestBuildingConcat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The identity block this test's registry and program give: user 12345, node 777, program
// "kqoapi_core_tests.exe" of an outside application.
Bytes ExpectedBlock() {
    // Each entry is a 16-bit code, a 16-bit value length and the value. The program entry's 36
    // bytes are the 0xFFFF pair plus a 34-byte name field.
    Bytes entries = Short({6, 4});
    Net(entries, {12345});
    entries = RequestBuildingConcat({entries, Short({14, 4})});
    Net(entries, {777});
    entries = RequestBuildingConcat({entries, Short({15, 36, 0xFFFF})});
    Raw(entries, "kqoapi_core_tests.exe", 34);
    Bytes block;
    // The first word leaves itself out: it counts the entry count word and the entries. Here the
    // entries take 8 + 8 + 40 = 56 bytes, so it is 60 and the whole block is 64.
    Net(block, {static_cast<std::int64_t>(4 + entries.size()), 3});
    return RequestBuildingConcat({block, entries});
}

// A request of the context with `bodySize` body bytes 0x5A.
unsigned char* Request(const bMonitor* context, std::int32_t serviceCode, long bodySize = 8) {
    // The length has to be written before any trailer is appended, because the trailer goes behind
    // it. Tests free the message themselves unless they pass it to FinishRequest.
    unsigned char* message = BeginRequest(context, serviceCode, kMsgHeaderSize + bodySize);
    MsgHeader header = LoadMsgHeader(message);
    header.length = static_cast<std::int32_t>(kMsgHeaderSize + bodySize);
    StoreMsgHeader(message, header);
    std::memset(message + kMsgHeaderSize, 0x5A, static_cast<std::size_t>(bodySize));
    return message;
}

// A context of the local connect export, connected to a granting peer of version 1.7.6.0
// (full headers, no older-peer rewrites for the services used here), with the user numbers
// and API version in a registry of its own.
class RequestBuildingTest : public ::testing::Test {
protected:
    // Declared first so it puts the library back after every other member is gone.
    testing::ProcessStateGuard m_processState;

    // The registry must be filled and saved before the connect, and the request id set to 1 before
    // the first request, or the expected bytes won't match.
    void SetUp() override {
        // A random suffix keeps test runs at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("kqoapi_request_test_" + std::to_string(std::random_device{}()));
        SetRegistryFolder(m_dir.string());
        platform::ProfileStore& store = RegistryStore();
        store.SetString(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "UUID", "12345");
        store.SetString(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "NODEID", "777");
        store.SetInt(RegistrySection(RegistryRoot::LocalMachine, kKqoCommKey), "APIVersion", 42);
        ASSERT_TRUE(store.Save());
        // Binding to port 0 lets the system pick a free port, whatever port the library asked for.
        SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
        SetNextRequestId(1);
        m_context = kqo_connect(m_peer.Port());
        ASSERT_NE(m_context, nullptr);
        // The last three words reappear in the header of each request, at offsets 40, 44 and 48.
        const int identity[4] = {0, 0x0A000001, 3, 0};
        ASSERT_EQ(kqo_setuser(m_context, identity), 0);
    }

    // This runs even when SetUp stopped early, so the context may still be null. The bind hook and
    // registry folder are process-wide and have to be put back for later tests.
    void TearDown() override {
        if (m_context != nullptr) kqo_disconnect(m_context);
        SetBindAttempt(nullptr);
        ResetBindRotation();
        SetRegistryFolder({});
        std::filesystem::remove_all(m_dir);
    }

    // The next wire message the peer got, read by its length word.
    Bytes NextWireMessage() {
        // Type and length are the first 8 bytes, and the length counts the whole message, so 8 is
        // subtracted for the rest. A short head is returned as it is when the read fails.
        Bytes head = ReadBytes(m_peer.Socket(), 8);
        if (head.size() < 8) return head;
        const Bytes rest = ReadBytes(m_peer.Socket(), ReadNetworkWord(head.data() + 4) - 8);
        return RequestBuildingConcat({head, rest});
    }

    // Waits 200 ms for anything to arrive. Expected messages must be read first, since an unread
    // one makes the socket readable too.
    bool PeerGotNothing() { return !WaitReadable(m_peer.Socket().Handle(), 200); }

    std::filesystem::path m_dir;
    TraceCapture m_capture;
    GrantingPeer m_peer;
    bMonitor* m_context = nullptr;
};

// The result of a successful send is the request id, here the 1 set in SetUp.
TEST_F(RequestBuildingTest, FirstRequestCarriesTheIdentityBlockAndOneVersionReportFollows) {
    ASSERT_EQ(FinishRequest(m_context, Request(m_context, kHeaderService), true), 1);
    const Bytes block = ExpectedBlock();
    Bytes request;
    // The 88-byte header and 8-byte body put the trailer at 96, which the header repeats at offset
    // 36. With the 64-byte block the length is 160.
    Net(request, {950, static_cast<std::int64_t>(96 + block.size()), 1, 0});
    Raw(request, "\x7F\x00\x00\x01", 4);
    Net(request, {m_peer.Port(), 0});
    Raw(request, "\x7F\x00\x00\x01", 4);
    Net(request, {-1, 96, 0x0A000001, 3, 0, kHeaderService});
    Raw(request, "", 32);
    request = RequestBuildingConcat({request, Bytes(8, 0x5A), block});
    const Bytes sent = NextWireMessage();
    // The destination address bytes aren't numbers and travel unconverted.
    ASSERT_EQ(sent.size(), request.size());
    Bytes expected = request;
    // These three fields are taken over from the sent message, so the comparison covers everything
    // except them. The size check above keeps the copies within both buffers.
    std::memcpy(expected.data() + 16, sent.data() + 16, 4);
    std::memcpy(expected.data() + 28, sent.data() + 28, 4);
    std::memcpy(expected.data() + 32, sent.data() + 32, 4);
    EXPECT_EQ(sent, expected);

    const platform::SystemVersion system = platform::GetSystemVersion();
    Bytes report;
    // The report has the fixed id 0x7FFFFFFF instead of one from the request count.
    Net(report, {950, static_cast<std::int64_t>(kVersionReportSize + block.size()), 0x7FFFFFFF, 0});
    // Bytes 16 to 35 of the header, the address part, must equal those of the request just sent.
    Raw(report, std::string(sent.begin() + 16, sent.begin() + 36), 20);
    Net(report, {kVersionReportSize, 0x0A000001, 3, 0, 17});
    Raw(report, "", 32);
    // The second word counts the six groups of three words that follow. The 42 is the APIVersion
    // from the registry. System version 10.0 build 19045 would give 10019045.
    Net(report,
        {2, 6, 1, 42, 1070600, 2, 42, 1170000,
         3, 0, 0, 4,  0,       0, 5,  system.major * 1000000 + system.minor * 10000 + system.build,
         0, 6, 0, 0});
    report = RequestBuildingConcat({report, block});
    EXPECT_EQ(NextWireMessage(), report);

    // Id 2 shows that the report used up no id, and the silence afterwards that it is sent once,
    // not with each request.
    ASSERT_EQ(FinishRequest(m_context, Request(m_context, kHeaderService), true), 2);
    EXPECT_EQ(ReadNetworkWord(NextWireMessage().data() + 52), kHeaderService);
    EXPECT_TRUE(PeerGotNothing());
}

TEST_F(RequestBuildingTest, GateHoldsBackItsCodesAndCountsThem) {
    // The loop runs two codes past each end of the range, so codes outside it are checked as well.
    for (std::int32_t code = kFirstServiceCode - 2; code <= kLastServiceCode + 2; ++code) {
        const bool gated = code == -1 || code == 0 || code == 4 || code == 9 || code == 10 ||
                           code == 11 || code == 31 || code == 60;
        EXPECT_EQ(ServiceGated(kTypeRequest, code), gated) << code;
        // Gating depends on the message type too: no code is held back for type 953.
        EXPECT_FALSE(ServiceGated(953, code)) << code;
    }
    // Held-back requests return 0, which is neither an id nor an error, whatever the last argument
    // is.
    EXPECT_EQ(FinishRequest(m_context, Request(m_context, 4), true), 0);
    EXPECT_EQ(FinishRequest(m_context, Request(m_context, 60), false), 0);
    EXPECT_EQ(m_context->suppressedRequests, 2);
    EXPECT_TRUE(PeerGotNothing());
    // Held-back requests take no id: the first one sent is still request 1.
    EXPECT_EQ(FinishRequest(m_context, Request(m_context, kHeaderService), true), 1);
}

TEST_F(RequestBuildingTest, SendRefusesBadArgumentsAndTakesTheSpecialTarget) {
    // SendRequestMessage leaves ownership with the caller, so one message serves for each call
    // here and is freed at the end.
    unsigned char* message = Request(m_context, kHeaderService);
    EXPECT_EQ(SendRequestMessage(nullptr, message, 0), -1949);
    EXPECT_EQ(SendRequestMessage(m_context, nullptr, 0), -1949);
    // Besides negative numbers, the capacity itself is refused, being one past the last peer
    // index.
    for (const int peer : {-1, -4, -6, m_context->peerCapacity})
        EXPECT_EQ(SendRequestMessage(m_context, message, peer), -1949) << peer;
    EXPECT_TRUE(PeerGotNothing());
    // Id 1 shows that the refused calls took none.
    EXPECT_EQ(SendRequestMessage(m_context, message, kSpecialPeerTarget), 1);
    FreeRequestMessage(message);
}

TEST_F(RequestBuildingTest, MessageOverTheSizeLimitGivesMinusThree) {
    const long block = IdentityBlockLength();
    // The first length fills the limit exactly once the block is added and is accepted; one byte
    // more gives -3.
    for (const long length : {kMaxMessageSize - block, kMaxMessageSize - block + 1}) {
        unsigned char* message = Request(m_context, kHeaderService, length - kMsgHeaderSize);
        const int expected = length + block > kMaxMessageSize ? -3 : 0;
        EXPECT_EQ(AppendIdentityBlock(message), expected) << length;
        FreeRequestMessage(message);
    }
    // With its 88-byte header this message is 2 bytes under the limit. It would fit alone, but not
    // with the block.
    EXPECT_EQ(
        FinishRequest(m_context, Request(m_context, kHeaderService, kMaxMessageSize - 90), true),
        -3);
    EXPECT_TRUE(PeerGotNothing());
}

TEST_F(RequestBuildingTest, TrailerReplacesAnOldOneAndRefusesOffsetsOutsideTheMessage) {
    unsigned char* message = Request(m_context, kHeaderService);
    ASSERT_EQ(AppendIdentityBlock(message), 0);
    // The second call finds the first block through the header's trailer offset and replaces it,
    // so the length grows by one block only.
    ASSERT_EQ(AppendIdentityBlock(message), 0);
    EXPECT_EQ(LoadMsgHeader(message).length, 96 + IdentityBlockLength());
    MsgHeader header = LoadMsgHeader(message);
    // A trailer offset 4 bytes past the end of the message must be refused.
    header.identity[0] = header.length + 4;
    StoreMsgHeader(message, header);
    EXPECT_EQ(AppendIdentityBlock(message), -1994);
    // The offset is put back to 0 so that the length, one byte over the buffer's capacity, is the
    // only thing wrong.
    header.identity[0] = 0;
    header.length = MessageCapacity(message) + 1;
    StoreMsgHeader(message, header);
    EXPECT_EQ(AppendIdentityBlock(message), -1994);
    EXPECT_EQ(AppendIdentityRecord(message, m_context), -1994);
    FreeRequestMessage(message);
}

TEST_F(RequestBuildingTest, UserNumbersFollowTheRegistryAfterTheConnect) {
    platform::ProfileStore& store = RegistryStore();
    store.SetString(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "UUID", "555");
    store.SetString(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "NODEID", "0");
    ASSERT_TRUE(store.Save());
    unsigned char* message = Request(m_context, kHeaderService);
    ASSERT_EQ(AppendIdentityBlock(message), 0);
    // The user number follows; a node number is never replaced by a missing one.
    EXPECT_EQ(ReadNetworkWord(message + 96 + 8 + 4), 555);
    EXPECT_EQ(ReadNetworkWord(message + 96 + 16 + 4), 777);
    FreeRequestMessage(message);
}

// Exports hand over messages whose length and trailer offset they wrote themselves; a wrong
// one must never make the trailer land outside the buffer.
TEST_F(RequestBuildingTest, RandomLengthsAndOffsetsNeverWriteOutsideTheBuffer) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::int32_t> any;
    // The narrow range lies around the real 188-byte length, where mistakes at the edges show; the
    // other one covers all 32-bit values, negative ones included.
    std::uniform_int_distribution<std::int32_t> near(-16, 200);
    for (int i = 0; i < 3000; ++i) {
        unsigned char* message = Request(m_context, kHeaderService, 100);
        MsgHeader header = LoadMsgHeader(message);
        header.length = i % 2 == 0 ? any(random) : near(random);
        header.identity[0] = i % 3 == 0 ? any(random) : near(random);
        StoreMsgHeader(message, header);
        // Alternates between the two kinds of trailer: 0 gives the identity record, 1 the identity
        // block.
        m_context->identityBlock = i % 2;
        const int result = AppendTrailer(message, m_context);
        EXPECT_TRUE(result == 0 || result == -3 || result == -1994) << result;
        // A refused message is only freed. After a success the new length must lie between the
        // bare header and the buffer's capacity.
        if (result == 0) {
            const long length = LoadMsgHeader(message).length;
            EXPECT_LE(length, MessageCapacity(message));
            EXPECT_GE(length, kMsgHeaderSize);
        }
        FreeRequestMessage(message);
    }
}

TEST_F(RequestBuildingTest, ServerContextsCarryTheIdentityRecord) {
    // With identityBlock 0, AppendTrailer writes the context's identityRecord instead of the user
    // and program entries.
    m_context->identityBlock = 0;
    const std::uint32_t words[10] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 0};
    std::memcpy(m_context->identityRecord, words, sizeof words);
    unsigned char* message = Request(m_context, kHeaderService);
    ASSERT_EQ(AppendTrailer(message, m_context), 0);
    Bytes expected;
    // One entry of 4 + 40 bytes plus the count word makes 48; with the length word itself the
    // trailer is 52 bytes, from 96 to 148.
    Net(expected, {48, 1});
    expected = RequestBuildingConcat({expected, Short({17, 40})});
    Net(expected, {0, 1, 2, 3, 4, 5, 0, 0, 0, 0});
    const MsgHeader header = LoadMsgHeader(message);
    EXPECT_EQ(header.identity[0], 96);
    ASSERT_EQ(header.length, 96 + 52);
    EXPECT_EQ(Bytes(message + 96, message + 148), expected);
    // A trailer already started keeps its entries and counts the record among them.
    ASSERT_EQ(AppendIdentityRecord(message, m_context), 0);
    EXPECT_EQ(ReadNetworkWord(message + 96), 4 + 2 * 44);
    EXPECT_EQ(ReadNetworkWord(message + 100), 2);
    EXPECT_EQ(LoadMsgHeader(message).length, 96 + 8 + 2 * 44);
    FreeRequestMessage(message);

    // No version report for server contexts.
    ASSERT_EQ(FinishRequest(m_context, Request(m_context, kHeaderService), true), 1);
    EXPECT_EQ(ReadNetworkWord(NextWireMessage().data() + 52), kHeaderService);
    EXPECT_TRUE(PeerGotNothing());
}

TEST_F(RequestBuildingTest, RequestWithoutLivePeerIsFreedAndRefused) {
    m_peer.Socket().Close();
    // Drops the live peer from the context, so the send below finds none and gives -1999.
    bMonitorCleanSocketException(m_context, LivePeer(m_context));
    // A copy, so that it keeps the counts from before the request.
    const MemoryStatistics before = GetMemoryStatistics();
    EXPECT_EQ(FinishRequest(m_context, Request(m_context, kHeaderService), true), -1999);
    const MemoryStatistics& after = GetMemoryStatistics();
    // Equal growth on both sides means the refused message was freed by FinishRequest, not left to
    // the caller.
    EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
}

TEST_F(RequestBuildingTest, RequestLostOnABrokenConnectionIsNeverReportedSent) {
    // A linger time of 0 makes the close reset the connection instead of ending it in order.
    m_peer.Socket().SetLinger(true, 0);
    m_peer.Socket().Close();
    int result = 0;
    // The reset may take a write or two to be seen.
    for (int i = 0; i < 20 && result >= 0; ++i)
        result = FinishRequest(m_context, Request(m_context, kHeaderService), true);
    EXPECT_LT(result, 0);
    // The failed write must also have removed the peer from the context.
    EXPECT_EQ(LivePeer(m_context), -1999);
}

TEST(PeerVersionAsDecimal, HexDigitsReadAsDecimal) {
    // 17 is 11 in hex, and those digits are read as decimal 11, giving 1110000 and not 1170000.
    EXPECT_EQ(PeerVersionAsDecimal(PeerVersion(1, 17, 0, 0)), 1110000u);
    EXPECT_EQ(PeerVersionAsDecimal(PeerVersion(1, 7, 6, 0)), 1070600u);
    EXPECT_EQ(PeerVersionAsDecimal(0), 0u);
}

TEST(ProgramFileName, LowerCaseEndingInExe) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name starts after the last slash or backslash, is cut at its first dot and gets .exe in
    // lower case. The last row has 36 characters; 33 are kept and no room is left for the ending.
    const Case cases[] = {
        {"/opt/Plotmere/PlotmereRT", "plotmerert.exe"},
        {"C:\\Apps\\ZEB.EXE.bak", "zeb.exe"},
        {"", ".exe"},
        {"/x/abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz0123456"},
    };
    for (const Case& c : cases) {
        char out[34];
        ProgramFileName(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.path;
        // The buffer starts uninitialised, so the function itself has to zero the last byte, for
        // short names as well.
        EXPECT_EQ(out[33], '\0');
    }
}

}  // namespace
}  // namespace kqoapi::testing
