/*
 * Pins down the bytes that bMonitorMarshal makes from a host message and that bMonitorUnmarshal
 * turns back. Tests build messages with the shared byte helpers, run them through the local
 * Marshal and Unmarshal wrappers, and compare the outcome with bytes written out by hand or with
 * the original. The peer version decides between the full 88-byte header and a compact one of 60,
 * 28 or 24 bytes, and whether a request is rewritten under another service code, so a round trip
 * passes the same version both ways.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "kqoapi/monitor/marshal.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/unmarshal.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/message_bytes.h"

namespace kqoapi {
namespace {

using testing::Bytes;
using testing::Header;
using testing::Host;
using testing::HostMessage;
using testing::Net;
using testing::Raw;

// New enough for compact headers, but below the versions where the newer service codes pass
// unchanged.
constexpr std::int32_t kCompactPeer = PeerVersion(1, 8, 0, 0);
constexpr std::int32_t kCurrentPeer = PeerVersion(2, 1, 0, 0);

Bytes Marshal(const Bytes& host, std::int32_t version, int* result = nullptr) {
    // The wire form is never longer than the host form, so the host size is enough. A refused
    // message comes back as an empty vector, with the negative code in result.
    Bytes wire(host.size());
    const int length = bMonitorMarshal(host.data(), wire.data(), version);
    if (result != nullptr) *result = length;
    wire.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wire;
}

Bytes Unmarshal(const Bytes& wire, std::int32_t version, int* result = nullptr) {
    // A 24-byte compact header expands to 88 bytes, so the host form can be 64 bytes longer than
    // the wire form.
    Bytes host(wire.size() + 64);
    const int consumed = bMonitorUnmarshal(wire.data(), static_cast<long>(wire.size()), host.data(),
                                           static_cast<long>(host.size()), version);
    if (result != nullptr) *result = consumed;
    // The host length comes from the rebuilt header, since consumed counts wire bytes. On failure
    // the buffer keeps its full size and its content means nothing.
    if (consumed > 0) host.resize(static_cast<std::size_t>(LoadMsgHeader(host.data()).length));
    return host;
}

// A full-form wire message with zero addresses, ports and description.
Bytes FullWire(std::int32_t type, std::int32_t serviceCode, const Bytes& body,
               std::uint32_t flags = 0, std::int32_t identity0 = 0) {
    Bytes wire;
    // Fourteen words make 56 bytes and the description 32 more, 88 in all. This puts identity[0]
    // at byte 36 and the service code at byte 52, the offsets other tests read.
    Net(wire, {type, static_cast<std::int64_t>(kMsgHeaderSize + body.size()), 7, flags, 0, 0, 0, 0,
               0, identity0, 0, 0, 0, serviceCode});
    Raw(wire, "", 32);
    wire.insert(wire.end(), body.begin(), body.end());
    return wire;
}

Bytes HostBody(std::initializer_list<std::int64_t> words) {
    Bytes body;
    // Host returns a reference to the local body; the return type is a value, so the bytes are
    // copied out before body ends.
    return Host(body, words);
}

Bytes NetBody(std::initializer_list<std::int64_t> words) {
    Bytes body;
    return Net(body, words);
}

TEST(MarshalTest, CompactHeaderFormsAndTheirSavings) {
    // Service 7 keeps its description: seven words and 32 bytes give a 60-byte header, and two
    // body words bring the length to 68. The 0x100 flag marks the compact form.
    MsgHeader keeps = Header(kTypeRequest, 7);
    SetDescription(keeps, "ABC");
    Bytes expected60;
    Net(expected60, {950, 68, 7, 0x100, 0, 7, 0x0A0B0C0D});
    Raw(expected60, "ABC", 32);
    Net(expected60, {1, 2});
    EXPECT_EQ(Marshal(HostMessage(keeps, HostBody({1, 2})), kCompactPeer), expected60);

    // Without the description the header is 28 bytes, so one body word gives 32. The words are
    // type, length, request id, flags, identity[0], service code and identity[1].
    Bytes expected28;
    Net(expected28, {950, 32, 7, 0x100, 0, 2, 0x0A0B0C0D, 0x11223344});
    EXPECT_EQ(Marshal(HostMessage(Header(kTypeRequest, 2), HostBody({0x11223344})), kCompactPeer),
              expected28);

    // Type 953 also drops identity[1], leaving 24 bytes. Its body isn't converted, so the four raw
    // bytes must come out in the same order.
    const Bytes raw = {0xAA, 0xBB, 0xCC, 0xDD};
    Bytes expected24;
    Net(expected24, {953, 28, 7, 0x100, 0, 9});
    expected24.insert(expected24.end(), raw.begin(), raw.end());
    EXPECT_EQ(Marshal(HostMessage(Header(953, 9), raw), kCompactPeer), expected24);
}

TEST(MarshalTest, HelloAndGrantAlwaysTravelInFull) {
    for (std::int32_t type : {kTypeHello, kTypeGrant}) {
        MsgHeader header = Header(type, 0);
        SetDescription(header, "4.1.0.0");
        Bytes expected;
        Net(expected, {type, 100, 7, 0});
        expected.insert(expected.end(), {0x7F, 0, 0, 1});  // addresses keep their bytes
        Net(expected, {8194, 0});
        expected.insert(expected.end(), {0x7F, 0, 0, 2});
        Net(expected, {5000, 0, 0x0A0B0C0D, 3, 4, 0});
        Raw(expected, "4.1.0.0", 32);
        Net(expected, {1, 2, 3});
        EXPECT_EQ(Marshal(HostMessage(header, HostBody({1, 2, 3})), PeerVersion(2, 0, 0, 0)),
                  expected);
    }
}

TEST(MarshalTest, CompactHeadersStartAt1770) {
    const Bytes host = HostMessage(Header(kTypeRequest, 2), HostBody({5}));
    struct Case {
        std::int32_t version;
        std::size_t wireLength;
    } cases[] = {{0, 92},
                 {PeerVersion(1, 7, 6, 255), 92},
                 {PeerVersion(1, 7, 7, 0), 32},
                 {PeerVersion(127, 0, 0, 0), 32},
                 {PeerVersion(128, 0, 0, 0), 92}};
    for (const Case& c : cases) {
        const Bytes wire = Marshal(host, c.version);
        EXPECT_EQ(wire.size(), c.wireLength) << std::hex << c.version;
        // Whichever header was sent, the receiver rebuilds the full 88 bytes.
        EXPECT_EQ(Unmarshal(wire, c.version).size(), 92u) << std::hex << c.version;
    }
}

TEST(MarshalTest, OldPeersGetOlderServiceCodes) {
    struct Case {
        std::int32_t service;
        std::int32_t version;
        std::int32_t sent;
    } cases[] = {{47, PeerVersion(1, 8, 4, 9), 40}, {66, PeerVersion(1, 8, 4, 9), 41},
                 {49, PeerVersion(1, 8, 4, 9), 16}, {50, PeerVersion(1, 8, 4, 9), 2},
                 {47, PeerVersion(1, 8, 3, 0), 33}, {55, PeerVersion(1, 8, 3, 0), 35},
                 {43, PeerVersion(1, 8, 3, 0), 16}, {44, PeerVersion(1, 8, 3, 0), 2},
                 {47, PeerVersion(1, 8, 5, 0), 47}, {47, 0, 47}};
    for (const Case& c : cases) {
        const Bytes wire =
            Marshal(HostMessage(Header(kTypeRequest, c.service), HostBody({1})), c.version);
        ASSERT_GE(wire.size(), 24u);
        // The service code is the word at byte 20 of a compact header and at byte 52 of a full
        // one. Its last byte, at + 3, is enough because the codes here are below 256.
        const std::size_t at = c.version >= PeerVersion(1, 7, 7, 0) ? 20 : 52;
        EXPECT_EQ(wire[at + 3], c.sent) << c.service << " " << std::hex << c.version;
    }
}

// Service 62 with two monitor ids, one field and their two values, then an 8-byte trailer.
Bytes Service62WithTrailer() {
    // After the first two words come the count 2 with ids 101 and 102, the count 1 with field 7,
    // and then each value behind its byte length: 4, 55 and 4, 66.
    Bytes body = HostBody({0, 1, 2, 101, 102, 1, 7, 4, 55, 4, 66});
    Raw(body, "TRAILER", 8);
    MsgHeader header = Header(kTypeRequest, 62);
    // Eleven words are 44 bytes, so the trailer starts at 88 + 44 = 132 and the whole message has
    // 140 bytes.
    header.identity[0] = kMsgHeaderSize + 44;
    return HostMessage(header, body);
}

TEST(MarshalTest, Service62BecomesService5BelowVersion1100AndAt2000) {
    Bytes rewritten;
    // Only the id count and the ids survive the rewrite. The trailer offset becomes 28 + 12 = 40,
    // and the 8 trailer bytes end the message at 48.
    Net(rewritten, {950, 48, 7, 0x100, 28 + 12, 5, 0x0A0B0C0D, 2, 101, 102});
    Raw(rewritten, "TRAILER", 8);
    for (std::int32_t v : {PeerVersion(1, 9, 0, 0), PeerVersion(2, 0, 0, 0)}) {
        EXPECT_EQ(Marshal(Service62WithTrailer(), v), rewritten) << std::hex << v;
    }
    // One step past each rewritten version the request goes out as service 62, and only the header
    // shrinks, from 88 to 28 bytes.
    for (std::int32_t v : {PeerVersion(1, 10, 0, 0), PeerVersion(2, 0, 0, 1)}) {
        const Bytes wire = Marshal(Service62WithTrailer(), v);
        EXPECT_EQ(wire.size(), 140u - 60u) << std::hex << v;
        EXPECT_EQ(wire[23], 62) << std::hex << v;
    }
}

TEST(MarshalTest, Service65BecomesService42AndBelow1840Service14) {
    // One group of one 14-word item, an empty override entry, no fields.
    Bytes body = HostBody({9, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 0});
    const Bytes host = HostMessage(Header(kTypeRequest, 65), body);

    Bytes as42;
    // The leading 9 is dropped, and of the item's fourteen words only 2, 3, 4 and 14 are kept.
    // Header, two counts, item and the closing zero add up to 28 + 8 + 16 + 4 = 56.
    Net(as42, {950, 56, 7, 0x100, 0, 42, 0x0A0B0C0D, 1, 1});
    // The kept item words are expected in host order, between counts in network order.
    Host(as42, {2, 3, 4, 14});
    Net(as42, {0});
    EXPECT_EQ(Marshal(host, PeerVersion(1, 9, 0, 0)), as42);

    Bytes as14;
    // The service 14 form has no closing override word, so it is 4 bytes shorter than the one
    // above.
    Net(as14, {950, 52, 7, 0x100, 0, 14, 0x0A0B0C0D, 1, 1});
    Host(as14, {2, 3, 4, 14});
    EXPECT_EQ(Marshal(host, PeerVersion(1, 8, 0, 0)), as14);
}

TEST(MarshalTest, TrailerOffsetMovesWithTheCompactHeader) {
    Bytes body = HostBody({5});
    // The body is filled with zeros to 132 bytes, so the message has 220 and offset 200 lies well
    // inside it.
    body.resize(220 - kMsgHeaderSize);
    MsgHeader header = Header(kTypeRequest, 2);
    header.identity[0] = 200;
    const Bytes host = HostMessage(header, body);
    const Bytes wire = Marshal(host, kCompactPeer);
    // The header loses 60 bytes, so the length falls from 220 to 160 and the offset from 200 to
    // 140; unmarshalling adds the 60 back.
    ASSERT_EQ(wire.size(), 160u);
    EXPECT_EQ(Bytes(wire.begin() + 16, wire.begin() + 20), NetBody({140}));
    EXPECT_EQ(LoadMsgHeader(Unmarshal(wire, kCompactPeer).data()).identity[0], 200);

    // Types 1037/1038/1058/1059 carry a trailer offset only from 1.9.9.0 on.
    MsgHeader stamp = Header(1037, 2);
    stamp.identity[0] = 200;
    const Bytes stampHost = HostMessage(stamp, body);
    EXPECT_EQ(Marshal(stampHost, PeerVersion(1, 9, 8, 255))[19], 200);
    EXPECT_EQ(Marshal(stampHost, PeerVersion(1, 9, 9, 0))[19], 200 - 64);
}

// An offset outside the message (a peer's 0x7FFFFFFF, a caller's negative word) stays as it was
// both ways instead of wrapping when the header grows or shrinks.
TEST(MarshalTest, TrailerOffsetOutsideTheMessageStaysAsItIs) {
    // The smallest int32 is written as -0x7FFFFFFF - 1 because 0x80000000 itself doesn't fit in an
    // int. 27 lies inside the 28-byte compact header, so it isn't a trailer either.
    for (const std::int32_t offset : {std::int32_t{0x7FFFFFFF}, std::int32_t{-0x7FFFFFFF - 1},
                                      std::int32_t{29}, std::int32_t{27}}) {
        Bytes wire;
        // The message is a 28-byte header and one body byte, 29 in all.
        Net(wire, {950, 29, 7, 0x100, offset, 5, 0x0A0B0C0D});
        wire.push_back(0);
        int result = 0;
        const Bytes host = Unmarshal(wire, kCompactPeer, &result);
        ASSERT_EQ(result, 29) << offset;
        // An offset equal to the length still counts as inside and moves with the body: 29 becomes
        // 89, the length of the host form.
        const std::int32_t expected = offset == 29 ? 29 + 60 : offset;  // 29 is the last byte
        EXPECT_EQ(LoadMsgHeader(host.data()).identity[0], expected) << offset;
    }

    MsgHeader header = Header(kTypeRequest, 2);
    for (const std::int32_t offset :
         {std::int32_t{-0x7FFFFFFF - 1}, std::int32_t{60}, std::int32_t{kMsgHeaderSize + 5}}) {
        header.identity[0] = offset;
        const Bytes wire = Marshal(HostMessage(header, HostBody({5})), kCompactPeer);
        ASSERT_EQ(wire.size(), 32u);
        EXPECT_EQ(ReadNetworkWord(wire.data() + 16), offset) << offset;
    }
}

// A caller's offset into the header is no trailer to the sender. Over a compact header it would
// point inside the message (60 + 60 = 120 on the far side) and the peer would convert the body
// only up to there, so the message goes with the full header and arrives as it was.
TEST(MarshalTest, TrailerOffsetIntoTheHeaderTravelsInFull) {
    MsgHeader header = Header(kTypeRequest, 2);
    // Sixteen words are 64 bytes, so a compact message would be 28 + 64 = 92 bytes long and
    // offsets 28, 60 and 87 would all fall into its body.
    const Bytes body = HostBody({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    for (const std::int32_t offset : {28, 60, 87}) {
        header.identity[0] = offset;
        const Bytes host = HostMessage(header, body);
        const Bytes wire = Marshal(host, kCompactPeer);
        ASSERT_EQ(wire.size(), static_cast<std::size_t>(kMsgHeaderSize) + 64u) << offset;
        // Byte 36 is where the full header keeps identity[0].
        EXPECT_EQ(ReadNetworkWord(wire.data() + 36), offset) << offset;
        EXPECT_EQ(Unmarshal(wire, kCompactPeer), host) << offset;
    }
    // Past the compact message's end the word can't be mistaken: the header stays compact.
    header.identity[0] = 87;
    // One body word makes a compact message of 32 bytes, well short of 87.
    EXPECT_EQ(Marshal(HostMessage(header, HostBody({5})), kCompactPeer).size(), 32u);
}

TEST(MarshalTest, TheTrailerIsNeverConverted) {
    // The trailer's words are already in network order. On a little-endian host, a conversion that
    // ran too far would reverse its bytes and fail the comparison.
    const Bytes trailer = {0, 0, 0, 12, 0,   0,   0,   1,
                           0, 0, 0, 2,  'I', 'D', '0', '1'};  // network order
    struct Case {
        const char* name;
        std::int32_t service;
        Bytes body;
    } cases[] = {
        {"ids", 5, HostBody({2, 11, 12})},
        {"a count reaching into the trailer", 5, HostBody({4, 11, 12})},
        {"records counted up to the trailer", 29, HostBody({1, 1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        MsgHeader header = Header(kTypeRequest, c.service);
        // The offset is taken before the trailer is appended, so it points at the trailer's first
        // byte.
        header.identity[0] = static_cast<std::int32_t>(kMsgHeaderSize + c.body.size());
        Bytes body = c.body;
        body.insert(body.end(), trailer.begin(), trailer.end());
        const Bytes host = HostMessage(header, body);
        // Both header forms are tried, because the compact one also has to move the trailer
        // offset.
        for (std::int32_t version : {0, kCompactPeer}) {
            int result = 0;
            const Bytes wire = Marshal(host, version, &result);
            ASSERT_GT(result, 0) << c.name;
            EXPECT_EQ(Bytes(wire.end() - 16, wire.end()), trailer) << c.name;
            const Bytes back = Unmarshal(wire, version);
            EXPECT_EQ(Bytes(back.end() - 16, back.end()), trailer) << c.name;
            EXPECT_EQ(back.size(), host.size()) << c.name;
        }
    }
}

TEST(UnmarshalTest, SenderOnlyFlagsAreClearedOnReceipt) {
    // 0x1801 comes back as 1: the two bits of 0x1800 are dropped and the rest stays.
    const Bytes full = FullWire(kTypeReply, 1, NetBody({3}), 0x1801);
    EXPECT_EQ(LoadMsgHeader(Unmarshal(full, kCompactPeer).data()).flags, 1u);

    Bytes compact;
    // A reply's compact header has 24 bytes, so one body word makes 28 on the wire and 92 once
    // expanded. The 0x100 mark goes together with the 0x1800 bits.
    Net(compact, {962, 28, 7, 0x1900, 0, 1, 3});
    const Bytes host = Unmarshal(compact, kCompactPeer);
    const MsgHeader h = LoadMsgHeader(host.data());
    EXPECT_EQ(h.flags, 0u);
    EXPECT_EQ(h.length, 92);
    // Fields that the compact header doesn't carry are filled with zero instead of being left
    // undefined.
    EXPECT_EQ(h.dstAddr, 0u);
    EXPECT_EQ(h.identity[1], 0);
    EXPECT_EQ(Bytes(host.begin() + 88, host.end()), HostBody({3}));
}

TEST(UnmarshalTest, AGrantOf108BytesCarriesTwoMoreNumbers) {
    // Five words after the 88-byte header make the 108 bytes, and all five must be converted.
    const Bytes host = Unmarshal(FullWire(kTypeGrant, 17, NetBody({1, 2, 3, 4, 5})), 0);
    EXPECT_EQ(Bytes(host.begin() + 88, host.end()), HostBody({1, 2, 3, 4, 5}));
}

TEST(UnmarshalTest, WhatCannotBeAMessageIsHandedUpAsType984) {
    // Three cases have an unacceptable type and one a length of 7, too short even for the type and
    // length words.
    struct Case {
        std::int32_t type;
        std::int32_t length;
    } cases[] = {{899, 88}, {2000, 88}, {950, 7}, {-1, 88}};
    for (const Case& c : cases) {
        Bytes wire;
        Net(wire, {c.type, c.length});
        wire.resize(88);
        int consumed = 0;
        const Bytes host = Unmarshal(wire, kCompactPeer, &consumed);
        // A usable length is trusted to skip just that message; with 7 there is no boundary to go
        // by, so all 88 bytes are consumed.
        EXPECT_EQ(consumed, c.length >= 8 ? c.length : 88) << c.type;
        const MsgHeader h = LoadMsgHeader(host.data());
        EXPECT_EQ(h.type, kTypeInvalid) << c.type;
        EXPECT_EQ(h.identity[0], 0) << c.type;
    }
    int consumed = 0;
    // 0x800003B6 is 950 with the top bit set. It must consume its framed 92 bytes, the header and
    // one word.
    Unmarshal(FullWire(static_cast<std::int32_t>(0x800003B6), 1, NetBody({1})), 0, &consumed);
    EXPECT_EQ(consumed, 92);
}

TEST(UnmarshalTest, FramingThatDoesNotHoldItsHeaderIsInvalid) {
    Bytes keeps;  // service 7 keeps the description: a 60-byte compact header
    // The framing says 40 bytes, fewer than the 60 this service's header needs.
    Net(keeps, {950, 40, 7, 0x100, 0, 7});
    keeps.resize(40);
    int result = 0;
    Unmarshal(keeps, kCompactPeer, &result);
    EXPECT_EQ(result, -1921);

    Bytes plain = keeps;  // service 2: a 28-byte header, 12 bytes of body
    // Byte 23 is the low byte of the service code. Changing it alone makes the same 40 bytes
    // valid.
    plain[23] = 2;
    Unmarshal(plain, kCompactPeer, &result);
    EXPECT_EQ(result, 40);

    Bytes longer = FullWire(kTypeReply, 1, NetBody({1}));
    // The header still says 92 bytes but only 90 are there, so the message can't be complete.
    longer.resize(90);
    Unmarshal(longer, 0, &result);
    EXPECT_EQ(result, -1921);
}

TEST(CodecTest, CountsBeyondTheirLimitsAreRefused) {
    // The two flags are separate because the directions check differently: reply 2 compares its
    // count with the length only when sending. A false flag means only that -1917 isn't returned,
    // not that the body was converted.
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t service;
        std::vector<std::int64_t> body;
        bool marshalRefused;
        bool unmarshalRefused;
    } cases[] = {
        {"request 3 count 1001", 950, 3, {0, 1001}, true, true},
        {"request 3 count 1000, body short", 950, 3, {0, 1000, 1}, false, false},
        {"request 5 count 100001", 950, 5, {100001}, true, true},
        {"request 5 negative count", 950, 5, {-1}, true, true},
        {"request 29 count not matching the length", 950, 29, {2, 1, 2, 3, 4}, true, true},
        {"request 42 override length negative", 950, 42, {1, 1, 2, 3, 4, 5, -5}, true, true},
        {"reply 13 count 2001", 962, 13, {2001, 0}, true, true},
        {"reply 2 count not matching, checked on sending", 962, 2, {3, 1}, true, false},
        {"reply 5 count not matching is left unconverted", 962, 5, {3, 1}, false, false},
    };
    for (const Case& c : cases) {
        // The same words are built in both orders so that each direction reads the counts it would
        // really meet. Version 0 keeps the full header, leaving the body as the one thing tested.
        Bytes hostBody, netBody;
        for (std::int64_t w : c.body) {
            Host(hostBody, {w});
            Net(netBody, {w});
        }
        int marshalled = 0, unmarshalled = 0;
        Marshal(HostMessage(Header(c.type, c.service), hostBody), 0, &marshalled);
        Unmarshal(FullWire(c.type, c.service, netBody), 0, &unmarshalled);
        EXPECT_EQ(marshalled == -1917, c.marshalRefused) << c.name;
        EXPECT_EQ(unmarshalled == -1917, c.unmarshalRefused) << c.name;
    }
}

Bytes Strings(const char* text, std::size_t size) {
    Bytes bytes;
    return Raw(bytes, text, size);
}

// Elements of an initializer_list are const, so the parts are copied into the result.
Bytes MsgCodecConcat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each layout is walked with the host values on the way out and the network values on the
// way in: whatever the walk converts, the round trip must give back the message.
TEST(CodecTest, EveryLayoutSurvivesTheRoundTripInBothForms) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t service;
        std::int32_t requestId;
        Bytes body;
    } cases[] = {
        {"request 3", 950, 3, 7, HostBody({0, 2, 10, 20, 1, 30})},
        {"request 42", 950, 42, 7, HostBody({1, 1, 2, 3, 4, 5, 20, 1, 2, 3, 4, 5})},
        {"request 59", 950, 59, 7, HostBody({0, 1, 1, 1, 2, 3, 4, 5, 0, 1, 6, 8, 7, 8})},
        {"request 65", 950, 65, 7,
         HostBody({0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 4, 1, 0})},
        {"request 57", 950, 57, 7,
         MsgCodecConcat({HostBody({1, 2, 1, 3}), Strings("AB", 3), HostBody({1, 4, 1, 5})})},
        {"request 68", 950, 68, 7,
         MsgCodecConcat({HostBody({1, 3}), Strings("X", 2), HostBody({4, 1, 5})})},
        {"request 62", 950, 62, 7, HostBody({0, 1, 1, 9, 1, 3, 4, 6})},
        {"request 5894", 950, 5894, 7, HostBody({1, 2, 3, 4, 5, 6})},
        {"request 10241", 950, 10241, 7,
         MsgCodecConcat(
             {HostBody({1, 5}), Strings("twelve bytes", 12), HostBody({6, 4, 1, 2, 3, 4, 1})})},
        {"reply 2", 962, 2, 7,
         MsgCodecConcat({HostBody({1, 5}), Strings("twelve bytes", 12), HostBody({6})})},
        {"reply 13", 962, 13, 7, HostBody({2, 9, 1, 2, 3, 4})},
        {"reply 17 monitor", 962, 17, 0x7FFFFFFE, HostBody({1, 2, 3})},
        {"reply 58", 962, 58, 7,
         MsgCodecConcat({HostBody({1, 2, 1, 3}), Strings("twelve bytes", 12),
                         HostBody({4, 8, 1, 2, 1, 5, 4, 6})})},
        {"reply 10241", 962, 10241, 7,
         MsgCodecConcat(
             {HostBody({1, 5}), Strings("twelve bytes", 12), HostBody({6, 0, 7, 8, 2, 9, 10})})},
        {"comm report 4", 986, 9, 4, HostBody({1, 2, 8, 2, 1, 2, 3, 4})},
        {"status 997", 997, 0, 7, MsgCodecConcat({HostBody({1, 2, 3}), Strings("x", 144 + 156)})},
        {"list 1050", 1050, 0, 7, HostBody({3, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        const Bytes host = HostMessage(Header(c.type, c.service, c.requestId), c.body);
        for (std::int32_t version : {0, kCurrentPeer}) {
            int marshalled = 0, unmarshalled = 0;
            const Bytes wire = Marshal(host, version, &marshalled);
            ASSERT_GT(marshalled, 0) << c.name;
            const Bytes back = Unmarshal(wire, version, &unmarshalled);
            // The receiver must consume exactly what the sender produced, or the next message in a
            // stream would start at the wrong byte.
            ASSERT_EQ(unmarshalled, marshalled) << c.name;
            const bool compact = version != 0 && c.type != kTypeGrant;
            if (!compact) {
                // The full header carries every field, so the whole message is compared.
                EXPECT_EQ(back, host) << c.name;
                continue;
            }
            // A compact header loses addresses, ports and more, so only the fields it does carry
            // and the body can be compared.
            const MsgHeader h = LoadMsgHeader(back.data());
            EXPECT_EQ(h.length, static_cast<std::int32_t>(host.size())) << c.name;
            EXPECT_EQ(h.serviceCode, c.service) << c.name;
            EXPECT_EQ(h.requestId, c.requestId) << c.name;
            EXPECT_EQ(Bytes(back.begin() + 88, back.end()), c.body) << c.name;
        }
    }
}

TEST(CodecTest, RandomBytesNeverCrashTheCodec) {
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::int32_t types[] = {950,
                                  962,
                                  951,
                                  952,
                                  954,
                                  965,
                                  986,
                                  995,
                                  997,
                                  1050,
                                  1214,
                                  1215,
                                  static_cast<std::int32_t>(0x800003B6)};
    const std::int32_t services[] = {1,  3,  5,  7,  13, 14, 17, 18,   29,   42,   57,    58,
                                     59, 62, 65, 68, 69, 2,  40, 5889, 5894, 9985, 10241, 10242};
    const std::int32_t versions[] = {0, PeerVersion(1, 7, 7, 0), PeerVersion(1, 8, 0, 0),
                                     PeerVersion(2, 0, 0, 0), kCurrentPeer};
    auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    for (int i = 0; i < 4000; ++i) {
        Bytes bytes(random() % 400);
        for (auto& b : bytes) b = static_cast<unsigned char>(random());
        // Three quarters of the buffers that can hold a full header are shaped into likely
        // messages; the others stay pure noise.
        const bool shaped = bytes.size() >= 88 && random() % 4 != 0;
        if (shaped) {
            // Mostly small numbers, so counts and lengths land near the edges.
            for (std::size_t at = 88; at + 4 <= bytes.size(); at += 4) {
                // A third of the words stay random. The others lose their two high bytes and so
                // stay below 65536 in network order.
                if (random() % 3 == 0) continue;
                bytes[at] = 0;
                bytes[at + 1] = 0;
            }
            Bytes head;
            // The length word matches the buffer, so the input gets past the framing check and
            // reaches the body walks.
            Net(head, {pick(types), static_cast<std::int64_t>(bytes.size()), 4,
                       static_cast<std::int64_t>(random() % 2) * 0x100});
            std::copy(head.begin(), head.end(), bytes.begin());
            Bytes code;
            Net(code, {pick(services)});
            // The place of the service code is drawn apart from the compact flag, so the two may
            // disagree. Byte 52 is within reach because a shaped buffer has at least 88 bytes.
            std::copy(code.begin(), code.end(), bytes.begin() + (random() % 2 ? 20 : 52));
        }
        const std::int32_t version = pick(versions);
        Bytes out(bytes.size() + 64);
        const int consumed = bMonitorUnmarshal(bytes.data(), static_cast<long>(bytes.size()),
                                               out.data(), static_cast<long>(out.size()), version);
        // Negative codes are fine here; claiming more bytes than were given is not.
        EXPECT_LE(consumed, static_cast<int>(bytes.size()));
        // Unshaped buffers may be shorter than the 88 bytes LoadMsgHeader reads.
        if (!shaped) continue;
        // The same bytes as a host message of our own.
        Bytes host = bytes;
        MsgHeader h = LoadMsgHeader(host.data());
        h.type = pick(types);
        // The sender goes by the header's length, so it must be the buffer's true size or the call
        // would read past the end.
        h.length = static_cast<std::int32_t>(host.size());
        h.serviceCode = pick(services);
        StoreMsgHeader(host.data(), h);
        // The output has no slack: marshalling may shorten a message but must never lengthen it.
        Bytes wire(host.size());
        const int length = bMonitorMarshal(host.data(), wire.data(), version);
        EXPECT_LE(length, static_cast<int>(host.size()));
    }
}

}  // namespace
}  // namespace kqoapi
