/*
 * Compares the custom VWAP start and stop requests byte for byte with what reaches a peer. The
 * fixture fixes the new-format id counter and the stored user number, since both show up in the
 * message. Expected messages are put together from a BER payload and trailing segments for
 * identity and addresses. Refused calls must send nothing and use up no id.
 */
#include <gtest/gtest.h>

#include <string>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/newformat/new_format_send.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/request/identity_block.h"
#include "kqoapi/tests/new_format_bytes.h"
#include "kqoapi/tests/request_export_peer.h"

namespace kqoapi::testing {
namespace {

// Lays texts out in 32-byte fields, the fixed-width form in which the exports take securities and
// override values; their number is passed separately.
Bytes TextFields(std::initializer_list<std::string> texts) {
    Bytes fields;
    for (const std::string& text : texts) Raw(fields, text, 32);
    return fields;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The identity block's run-time entry and user number as the identity mode passes them on.
class CustomVwapRequestTest : public RequestExportTest {
protected:
    void SetUp() override {
        RequestExportTest::SetUp();
        // Start and stop share this counter, separate from the one for older requests, and the
        // tests expect exact ids.
        setNextNewFormatRequestId(1);
        platform::ProfileStore& store = RegistryStore();
        // Comes back on the wire as segment 1031 with the number 12345.
        store.SetString(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "UUID", "12345");
        ASSERT_TRUE(store.Save());
    }
    void TearDown() override {
        // The mode applies to the whole process and would carry over to other tests.
        SetIdentityMode(0);
        RequestExportTest::TearDown();
    }

    // One security and one override: field 5821 with 09:30 becomes VWAP_START_TIME=09:30 in the
    // topic. Returns the request id.
    int StartExample() {
        const Bytes security = TextFields({"ABC US"});
        const Bytes value = TextFields({"09:30"});
        const int ids[] = {5821};
        return kqo_tickmntr_custom_vwap(m_context, 108, 733,
                                        reinterpret_cast<const char*>(security.data()), 1, ids,
                                        reinterpret_cast<const char*>(value.data()), 0);
    }

    // Where the request comes from: the context's and the live peer's addresses and ports.
    Bytes AddressSegment() {
        // Needs a connected peer. Addresses are kept in network byte order and converted here,
        // while the ports go in as they are.
        const bPeer& peer = m_context->Peers()[LivePeer(m_context)];
        const auto* context = reinterpret_cast<const unsigned char*>(&m_context->address);
        const auto* far = reinterpret_cast<const unsigned char*>(&peer.address);
        return Segment(
            1, {ReadNetworkWord(context), ReadNetworkWord(far), m_context->port, peer.port});
    }
};

TEST_F(CustomVwapRequestTest, TheExampleStartGoesOutWhole) {
    const std::string topic =
        "\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=09:30?";
    ASSERT_EQ(StartExample(), 1);
    // 80 opens an element of indefinite length and 00 00 closes it, so the last four bytes close
    // A3 and the outer 30. The topic's length fits one byte because its 67 characters are below
    // 128.
    const Bytes payload = Cat({Hex("30 80 A0 80 00 00 81 01 00 82 01 01 A3 80 0C"),
                               {static_cast<unsigned char>(topic.size())},
                               Octets(topic),
                               Hex("00 00 00 00")});
    const Bytes segments = Cat({Segment(1031, {12345}), AddressSegment()});
    const WireRequest sent = NextWireMessage();
    EXPECT_EQ(sent.bytes, NewFormatWire(1208, {1}, 2, payload, segments));
    EXPECT_EQ(sent.bytes.back(), ' ');  // padded with a blank

    // The next start takes the next id of the new-format counter.
    ASSERT_EQ(StartExample(), 2);
    EXPECT_EQ(NextWireMessage().Word(20), 2);
}

TEST_F(CustomVwapRequestTest, TheStopCarriesTheWholeHandle) {
    ASSERT_EQ(kqo_stopmntr_custom_vwap(m_context, 2, 1), 1);
    // The handle joins both arguments, the second as the high half: 2 and 1 make 0x0100000002, an
    // integer of five bytes.
    const Bytes payload = Hex("30 80 A0 80 02 05 01 00 00 00 02 00 00 00 00");
    const Bytes segments = Cat({Segment(1031, {12345}), AddressSegment()});
    EXPECT_EQ(NextWireMessage().bytes, NewFormatWire(1210, {1}, 2, payload, segments));

    ASSERT_EQ(kqo_stopmntr_custom_vwap(m_context, 0xFFFFFFFF, 0xFFFFFFFF), 2);
    const WireRequest minusOne = NextWireMessage();
    // All 64 bits set read as -1, which BER writes as the single byte FF. One blank fills the 11
    // payload bytes up to 12.
    EXPECT_EQ(Bytes(minusOne.bytes.end() - 12, minusOne.bytes.end()),
              Cat({Hex("30 80 A0 80 02 01 FF 00 00 00 00"), Octets(" ")}));
}

TEST_F(CustomVwapRequestTest, IdentitySegmentsFollowTheIdentityMode) {
    // A block whose first entry is the run-time identity, then the user number.
    unsigned char* block = IdentityBlockBytes();
    // Each entry is a 16-bit type, a 16-bit length and its data: type 4 with 20 bytes holding 1,
    // 42, 99, 0, 0, and type 6 with the user number 999.
    const Bytes entries = Cat({Hex("00 04 00 14 00 00 00 01 00 00 00 2A 00 00 00 63 00 00 00 00 "
                                   "00 00 00 00"),
                               Hex("00 06 00 04 00 00 03 E7")});
    Bytes head;
    // The length counts the word for the number of entries as well: 4 + 24 + 8 = 36.
    Net(head, {4 + static_cast<std::int64_t>(entries.size()), 2});
    std::memcpy(block, head.data(), head.size());
    std::memcpy(block + 8, entries.data(), entries.size());

    ASSERT_EQ(kqo_stopmntr_custom_vwap(m_context, 5, 0), 1);
    // Past the 24-byte header come 24 bytes of segment 1029 and 8 of 1031. In mode 0 the 99 is
    // sent as 0 and the user number is the stored one; mode 1 passes on 99 and 999.
    Bytes sent = NextWireMessage().bytes;
    EXPECT_EQ(Bytes(sent.begin() + 24, sent.begin() + 24 + 32),
              Cat({Segment(1029, {1, 42, 0, 0, 0}), Segment(1031, {12345})}));

    SetIdentityMode(1);
    ASSERT_EQ(kqo_stopmntr_custom_vwap(m_context, 5, 0), 2);
    sent = NextWireMessage().bytes;
    EXPECT_EQ(Bytes(sent.begin() + 24, sent.begin() + 24 + 32),
              Cat({Segment(1029, {1, 42, 99, 0, 0}), Segment(1031, {999})}));
}

TEST_F(CustomVwapRequestTest, AFieldOtherThanTheTwoVwapsSendsNothing) {
    const Bytes security = TextFields({"ABC US"});
    // Field 95 is refused for its number, the next call for its null securities. The peer is
    // checked before the valid start, which does send.
    EXPECT_EQ(
        kqo_tickmntr_custom_vwap(m_context, 95, 733, reinterpret_cast<const char*>(security.data()),
                                 0, nullptr, nullptr, 0),
        -1996);
    EXPECT_EQ(kqo_tickmntr_custom_vwap(m_context, 94, 733, nullptr, 0, nullptr, nullptr, 0), -1996);
    EXPECT_TRUE(PeerGotNothing());
    EXPECT_EQ(
        kqo_tickmntr_custom_vwap(nullptr, 94, 733, reinterpret_cast<const char*>(security.data()),
                                 0, nullptr, nullptr, 0),
        -1907);
    // Refusals take no request id.
    EXPECT_EQ(StartExample(), 1);
}

}  // namespace
}  // namespace kqoapi::testing
