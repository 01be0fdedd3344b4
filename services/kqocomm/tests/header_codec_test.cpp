/*
 * Pins the byte layout of messages and the way a stream is cut into them. A header is encoded in
 * full form (88 bytes) or compact form (24, 28 or 60 bytes, by type and service code), and
 * decoding restores the full form's view whichever was sent. The frame reader collects received
 * bytes and hands out one message per call, judging the length word against the header size that
 * applies. The version tests cover the packed number that decoder and reader compare with the
 * first compact version.
 */
#include <gtest/gtest.h>

#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/codec/version_text.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/tests/hex_bytes.h"

namespace kqocomm {
namespace {

using test::Hex;
using test::ToHex;

// Builds a request whose identity words and description are all distinct, so a test can tell which
// of them survive the compact form. Identity word 0 stays zero because it serves as the trailer
// offset, which a test sets itself when it needs one.
MsgHeader Request(int32_t code) {
    MsgHeader header;
    header.type = kTypeRequest;
    header.requestId = 7;
    header.identity = {0, 0x11, 0x22, 0x33};
    header.serviceCode = code;
    header.SetDescription("IBM Stock");
    return header;
}

TEST(HeaderCodec, FullFormKeepsAddressesAndConvertsWords) {
    MsgHeader header = ReplyHeader(0x01020304, 38, -31);
    header.dstAddr = {127, 0, 0, 1};
    header.dstPort = 8195;
    header.srcAddr = {10, 0, 0, 2};
    header.srcPort = 8194;
    header.SetDescription("Reply");
    const std::vector<uint8_t> body{0xAA, 0xBB, 0xCC, 0xDD};
    const std::vector<uint8_t> wire = EncodeMessage(header, body, false);
    // Numbers are big-endian, while addresses keep their byte order. The length word 5c is 92: 88
    // of header and 4 of body. The four identity words start at byte 36, with -31 as ff ff ff e1,
    // then comes service code 26 (38) at byte 52 and the description, zero-padded to 32 bytes.
    EXPECT_EQ(ToHex(wire), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 5c 01 02 03 04 00 00 00 00
        7f 00 00 01 00 00 20 03 00 00 00 00 0a 00 00 02
        00 00 20 02 ff ff ff e1 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 26 52 65 70 6c 79 00 00 00
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 aa bb cc dd)")));
    Message decoded;
    // The version allows compact messages, but the flags word carries no compact bit, so the
    // message is still read as full.
    ASSERT_EQ(DecodeMessage(wire, kFirstCompactVersion, &decoded), DecodeStatus::Ok);
    EXPECT_EQ(decoded.header.length, 92);
    EXPECT_EQ(decoded.header.srcAddr, header.srcAddr);
    EXPECT_EQ(decoded.header.identity[0], -31);
    EXPECT_EQ(decoded.header.DescriptionText(), "Reply");
    EXPECT_EQ(decoded.body, body);
}

TEST(HeaderCodec, CompactReplyIsTwentyFourBytes) {
    const std::vector<uint8_t> wire =
        EncodeMessage(ReplyHeader(5, 50, 0), Hex("00 00 00 01"), true);
    // Six words remain: type, length (1c, 24 + 4), request id, flags with the compact bit 0x100,
    // identity word 0 and service code 0x32 (50).
    EXPECT_EQ(ToHex(wire), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 1c 00 00 00 05 00 00 01 00
        00 00 00 00 00 00 00 32 00 00 00 01)")));
}

TEST(HeaderCodec, CompactRequestSizesFollowTheServiceCode) {
    struct Case {
        int32_t type;
        int32_t code;
        size_t headerSize;
    };
    // A compact request takes 28 bytes, and services 7 and 30 add the 32-byte description to reach
    // 60. Type 953 does without identity word 1 and ends at 24.
    for (const Case c : {Case{950, 7, 60}, Case{950, 30, 60}, Case{950, 2, 28}, Case{953, 0, 24}}) {
        MsgHeader header = Request(c.code);
        header.type = c.type;
        const std::vector<uint8_t> body(12, 0x5A);
        const std::vector<uint8_t> wire = EncodeMessage(header, body, true);
        ASSERT_EQ(wire.size(), c.headerSize + body.size()) << c.code;
        EXPECT_EQ(GetI32(wire.data() + 4), static_cast<int32_t>(wire.size()));
        Message decoded;
        ASSERT_EQ(DecodeMessage(wire, kFirstCompactVersion, &decoded), DecodeStatus::Ok);
        // The decoded length is what the full form would have had: with 12 body bytes, a 40-byte
        // wire message reports 100. Code behind the decoder need not know which form arrived.
        EXPECT_EQ(decoded.header.length, static_cast<int32_t>(88 + body.size()));
        EXPECT_EQ(decoded.header.flags & kCompactFlag, 0u);
        EXPECT_EQ(decoded.body, body);
        EXPECT_EQ(decoded.header.DescriptionText(), c.headerSize == 60 ? "IBM Stock" : "");
        EXPECT_EQ(decoded.header.identity[1], c.type == 950 ? 0x11 : 0);
        // Identity word 2 has no place in a compact header, so the 0x22 set by Request comes back
        // as zero.
        EXPECT_EQ(decoded.header.identity[2], 0);
    }
}

TEST(HeaderCodec, TrailerOffsetMovesWithTheSaving) {
    // Identity word 0 is an offset from the start of the message to its trailer. Compact form
    // shortens the header by 88 - 28 = 60, so 200 travels as 140 and decoding adds the 60 back.
    // The request body then ends at the trailer: 112 of the 120 bytes.
    MsgHeader header = Request(2);
    header.identity[0] = 200;
    const std::vector<uint8_t> wire = EncodeMessage(header, std::vector<uint8_t>(120, 0), true);
    EXPECT_EQ(GetI32(wire.data() + 16), 140);
    Message decoded;
    ASSERT_EQ(DecodeMessage(wire, kFirstCompactVersion, &decoded), DecodeStatus::Ok);
    EXPECT_EQ(decoded.header.identity[0], 200);
    EXPECT_EQ(RequestBody(decoded).size(), 200u - 88u);
}

// The trailer word of a compact request comes from the client: moving it by
// the saving must not overflow, and a word that lands outside the message
// leaves the whole body as the request.
TEST(HeaderCodec, TrailerWordNearTheLimitDoesNotOverflow) {
    for (const char* word : {"7f ff ff f0", "80 00 00 10"}) {
        // Length 20 is 32: a 28-byte header and four body bytes. Adding 60 to 7f ff ff f0 would
        // pass the top of a signed 32-bit number; 80 00 00 10 is already far below zero.
        const std::vector<uint8_t> wire =
            Hex(std::string("00 00 03 b6 00 00 00 20 00 00 00 01 00 00 01 00 ") + word +
                " 00 00 00 02 00 00 00 00 aa bb cc dd");
        Message decoded;
        ASSERT_EQ(DecodeMessage(wire, kFirstCompactVersion, &decoded), DecodeStatus::Ok) << word;
        EXPECT_EQ(RequestBody(decoded).size(), 4u) << word;
    }
}

TEST(HeaderCodec, HelloAndGrantStayFull) {
    MsgHeader header;
    header.type = kTypeGrant;
    // Compact form is asked for here, but the type overrides the request.
    EXPECT_EQ(EncodeMessage(header, {}, true).size(), 88u);
}

TEST(HeaderCodec, ReceivedFlagsLoseBookkeepingBits) {
    MsgHeader header = Request(2);
    // Bits 0x1000 and 0x0800 must be gone after decoding, while 0x4 passes through.
    header.flags = 0x1804;
    std::vector<uint8_t> wire = EncodeMessage(header, {}, false);
    Message decoded;
    ASSERT_EQ(DecodeMessage(wire, 0, &decoded), DecodeStatus::Ok);
    EXPECT_EQ(decoded.header.flags, 0x4u);
}

TEST(HeaderCodec, InvalidTypesAndLengthsAreRefused) {
    for (int32_t type : {899, 2000}) {
        MsgHeader header = Request(2);
        header.type = type;
        Message decoded;
        // The encoder writes these types without complaint; the refusal comes from the decoder.
        EXPECT_EQ(DecodeMessage(EncodeMessage(header, {}, false), 0, &decoded),
                  DecodeStatus::Invalid);
    }
}

// Frames are cut by the length word; broken lengths end the stream.
TEST(FrameReaderTest, CutsFramesAndRefusesBadLengths) {
    MsgHeader header = Request(2);
    const std::vector<uint8_t> one = EncodeMessage(header, Hex("00 00 00 01"), true);
    std::vector<uint8_t> stream = one;
    stream.insert(stream.end(), one.begin(), one.end());
    FrameReader reader;
    std::vector<uint8_t> frame;
    // Ten bytes include the length word but not the whole 32-byte message, so nothing may be
    // handed out yet.
    reader.Append(std::span(stream).first(10));
    EXPECT_EQ(reader.Next(kFirstCompactVersion, &frame), FrameReader::Result::NeedMore);
    reader.Append(std::span(stream).subspan(10));
    EXPECT_EQ(reader.Next(kFirstCompactVersion, &frame), FrameReader::Result::Frame);
    EXPECT_EQ(frame, one);
    EXPECT_EQ(reader.Next(kFirstCompactVersion, &frame), FrameReader::Result::Frame);
    EXPECT_EQ(reader.Next(kFirstCompactVersion, &frame), FrameReader::Result::NeedMore);

    struct Case {
        const char* hex;
        FrameReader::Result expected;
    };
    // The entries of only eight bytes must be refused on the length word alone, without waiting
    // for more input. 14 is 20, below the smallest header of 24, and 7f ff ff ff would otherwise
    // have the reader wait for two gigabytes.
    const Case cases[] = {
        // a compact 950/7 of length 40 is shorter than its 60-byte header
        {"00 00 03 b6 00 00 00 28 00 00 00 01 00 00 01 00 00 00 00 00 00 00 00 07"
         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         FrameReader::Result::Invalid},
        // the same with service 2 fits its 28-byte header
        {"00 00 03 b6 00 00 00 28 00 00 00 01 00 00 01 00 00 00 00 00 00 00 00 02"
         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         FrameReader::Result::Frame},
        {"00 00 03 b6 00 00 00 14", FrameReader::Result::Invalid},
        {"00 00 03 b6 00 00 00 00", FrameReader::Result::Invalid},
        {"00 00 03 b6 ff ff ff ff", FrameReader::Result::Invalid},
        {"00 00 03 b6 7f ff ff ff", FrameReader::Result::Invalid},
        // a full header needs 88 bytes
        {"00 00 03 b6 00 00 00 18 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 02",
         FrameReader::Result::Invalid},
    };
    for (const Case& c : cases) {
        // A refused length ends its stream, so each case needs a reader of its own.
        FrameReader fresh;
        fresh.Append(Hex(c.hex));
        EXPECT_EQ(fresh.Next(kFirstCompactVersion, &frame), c.expected) << c.hex;
    }
}

// A client streaming without pause, its reads ending inside a message every
// time, costs the reader one chunk and a partial message, not all it sent.
TEST(FrameReaderTest, FramedBytesAreNotKeptWhileTheStreamGoesOn) {
    const std::vector<uint8_t> one = EncodeMessage(Request(2), Hex("00 00 00 01 02"), true);
    std::vector<uint8_t> stream;
    for (int i = 0; i < 20000; ++i) stream.insert(stream.end(), one.begin(), one.end());
    constexpr size_t kChunk = 1000;  // a chunk ends on a message only every 33 chunks
    // A message is 28 + 5 = 33 bytes and 1000 leaves a remainder of 10, so the first chunk ends
    // inside a message. With a size that divided evenly, the buffer would empty after each chunk
    // and the test would prove nothing.
    ASSERT_NE(kChunk % one.size(), 0u);
    FrameReader reader;
    std::vector<uint8_t> frame;
    size_t frames = 0;
    for (size_t at = 0; at < stream.size(); at += kChunk) {
        reader.Append(std::span(stream).subspan(at, std::min(kChunk, stream.size() - at)));
        while (reader.Next(kFirstCompactVersion, &frame) == FrameReader::Result::Frame) ++frames;
        // All complete messages have been taken by now, so the bound of 1033 bytes leaves room for
        // the last chunk and one partial message, however much was streamed before.
        ASSERT_LE(reader.Held(), kChunk + one.size()) << at;
    }
    EXPECT_EQ(frames, 20000u);
}

TEST(VersionText, ReadsTheFourParts) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"Release 2.0", PackVersion(1, 6, 2, 0)},
        {"Version 1.17.0.0|0|0", PackVersion(1, 17, 0, 0)},
        {"Version 1.9.0.5", PackVersion(1, 9, 0, 5)},
        {"Version 2", PackVersion(1, 17, 0, 0)},
        {"Version 0.5.1.1", PackVersion(1, 17, 0, 0)},
        {"Version 1.-2.0.0", PackVersion(1, 17, 0, 0)},
        {"Version 1.8.-1", PackVersion(1, 8, 0, 0)},
        {"Version 1.7.6.255", PackVersion(1, 7, 6, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionFromText(c.text), c.expected) << c.text;
    // Packed versions are compared as plain numbers: even with 255 in its last part, 1.7.6 must
    // stay below the first compact version.
    EXPECT_LT(PackVersion(1, 7, 6, 255), kFirstCompactVersion);
}

}  // namespace
}  // namespace kqocomm
