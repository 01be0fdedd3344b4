/*
 * Feeds random input to the codec at two depths. The first test sends raw byte streams through
 * FrameReader, DecodeMessage and the parsers and ignores what they return, so it fails on a crash
 * or a sanitizer report. The second skips framing and hands built messages to RequestAnswers over
 * a scripted market, checking the size of what comes back. Both use fixed seeds, and mt19937 gives
 * the same sequence on every platform, so a failing round can be run again.
 */
#include <gtest/gtest.h>

#include <random>

#include "services/kqocomm/codec/entitlement_requests.h"
#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/reference_requests.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/server/request_answers.h"
#include "services/kqocomm/tests/service_fixture.h"

namespace kqocomm {
namespace {

// Random streams, half of them starting from a plausible header, must never
// crash the framer, the header decoder or the request parsers.
TEST(CodecFuzz, RandomStreamsAreHandledSafely) {
    std::mt19937 random(1234);
    const int32_t codes[] = {1,  2,  3,  5,  6,  7,  8,  13, 14, 15, 16, 17, 22, 28, 30, 37,
                             38, 46, 49, 50, 61, 67, 68, 69, 70, 71, 72, 74, 75, 80, 87, 95};
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> stream(random() % 400);
        for (uint8_t& b : stream) b = static_cast<uint8_t>(random());
        // 56 bytes reach past the full header's code word at 52. A fitting type, the true length,
        // the compact flag and a code from the list can carry the stream through the framer, so
        // that its random rest reaches the parsers.
        if (round % 2 == 0 && stream.size() >= 56) {
            const bool compact = random() % 2 == 0;
            PutU32At(stream, 0, 950);
            PutU32At(stream, 4, static_cast<uint32_t>(stream.size()));
            PutU32At(stream, 12, compact ? kCompactFlag : 0);
            PutU32At(stream, compact ? 20 : 52,
                     static_cast<uint32_t>(codes[random() % std::size(codes)]));
        }
        FrameReader reader;
        size_t offset = 0;
        while (offset < stream.size()) {
            // Pieces of 1 to 64 bytes cut headers and bodies at random places, as a socket may.
            const size_t chunk = std::min<size_t>(stream.size() - offset, 1 + random() % 64);
            reader.Append(std::span(stream).subspan(offset, chunk));
            offset += chunk;
            std::vector<uint8_t> frame;
            FrameReader::Result result;
            // One piece may complete several frames, so the reader is drained before the next is
            // appended.
            while ((result = reader.Next(kFirstCompactVersion, &frame)) ==
                   FrameReader::Result::Frame) {
                Message message;
                if (DecodeMessage(frame, kFirstCompactVersion, &message) != DecodeStatus::Ok)
                    continue;
                // A decoded message goes to the parsers below whatever its service code, so they
                // also meet bodies meant for others.
                Hello hello;
                ParseHello(message, &hello);
                ParseHeaderRequest(message);
                ParseMonitorRequest(message);
                ParseStopRequest(message);
                ParseHistoryRequest(message);
                ParseTimeSeriesRequest(message);
                ParsePointsRequest(message);
                ParseTicksRequest(message);
                ParseResumeRequest(message);
                ParseDataRequest(message);
                ParseSeveralDataRequest(message);
                ParseLookupRequest(message);
                ParseRawTickRequest(message);
                ParseValuesRequest(message);
                ParseSecurityEntitlementsRequest(message);
                ParseFeatureRequest(message);
                ParseParameterSetting(message);
            }
            // After Invalid the rest of this stream is given up; the next round starts with a
            // fresh reader.
            if (result == FrameReader::Result::Invalid) break;
        }
    }
}

// Random bodies under every service code, built from pieces a request is made of (counts,
// securities, dates), are answered within a client's largest message or refused, never more.
TEST(CodecFuzz, RandomBodiesOfEveryCodeAreAnsweredOrRefused) {
    market::MarketScript script;
    std::string error;
    ASSERT_TRUE(market::ParseMarketScript(test::kScript, &script, &error)) << error;
    market::ScriptedMarket replay(script);
    // Both clocks stand still, so answers do not depend on when the test runs.
    RequestAnswers answers(replay, {[] { return test::kNow; }, [] { return int64_t{0}; }},
                           Compression::Lzw);
    std::mt19937 random(77);
    const std::vector<std::vector<uint8_t>> pieces = {
        {0, 0, 0, 1},
        {0, 0, 0, 2},
        {0, 0, 0, 0},
        {0xff, 0xff, 0xff, 0xff},
        {0x7f, 0, 0, 0},
        {0, 0, 2, 0xda},
        {'A', 'C', 'M', 'E', ' ', 'S', 't', 'o', 'c', 'k', 0},
        {'2', '0', '2', '5', '1', '2', '1', '0', 0},
        {0},
        {0x69, 0x3c, 0x03, 0xc0}};
    for (int round = 0; round < 20000; ++round) {
        Message message;
        message.header.type = kTypeRequest;
        message.header.requestId = round;
        message.header.serviceCode = static_cast<int32_t>(random() % 100);
        if (random() % 2 == 0) message.header.SetDescription("ACME Stock");
        message.compact = random() % 2 == 0;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) {
            const auto& piece = pieces[random() % pieces.size()];
            message.body.insert(message.body.end(), piece.begin(), piece.end());
        }
        // One byte in every fifth body is overwritten, which yields values the pieces cannot. The
        // empty check also avoids a remainder by zero.
        if (round % 5 == 0 && !message.body.empty())
            message.body[random() % message.body.size()] = static_cast<uint8_t>(random());
        const auto reply = answers.Answer(message);
        if (reply) {
            // The full header is counted even for compact messages, as it is the longer one.
            ASSERT_LE(reply->body.size() + kFullHeaderSize, size_t{kMaxMessageLength});
        }
    }
}

}  // namespace
}  // namespace kqocomm
