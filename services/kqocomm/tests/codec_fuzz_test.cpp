#include <gtest/gtest.h>

#include <random>

#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

// Random streams, half of them starting from a plausible header, must never
// crash the framer, the header decoder or the request parsers.
TEST(CodecFuzz, RandomStreamsAreHandledSafely) {
    std::mt19937 random(1234);
    const int32_t codes[] = {2, 5, 30, 38, 50, 61, 17, 6};
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> stream(random() % 400);
        for (uint8_t& b : stream) b = static_cast<uint8_t>(random());
        if (round % 2 == 0 && stream.size() >= 56) {
            const bool compact = random() % 2 == 0;
            PutU32At(stream, 0, 950);
            PutU32At(stream, 4, static_cast<uint32_t>(stream.size()));
            PutU32At(stream, 12, compact ? kCompactFlag : 0);
            PutU32At(stream, compact ? 20 : 52, static_cast<uint32_t>(codes[random() % 8]));
        }
        FrameReader reader;
        size_t offset = 0;
        while (offset < stream.size()) {
            const size_t chunk = std::min<size_t>(stream.size() - offset, 1 + random() % 64);
            reader.Append(std::span(stream).subspan(offset, chunk));
            offset += chunk;
            std::vector<uint8_t> frame;
            FrameReader::Result result;
            while ((result = reader.Next(kFirstCompactVersion, &frame)) ==
                   FrameReader::Result::Frame) {
                Message message;
                if (DecodeMessage(frame, kFirstCompactVersion, &message) != DecodeStatus::Ok)
                    continue;
                Hello hello;
                ParseHello(message, &hello);
                ParseHeaderRequest(message);
                ParseMonitorRequest(message);
                ParseStopRequest(message);
                ParseHistoryRequest(message);
                ParseTimeSeriesRequest(message);
            }
            if (result == FrameReader::Result::Invalid) break;
        }
    }
}

}  // namespace
}  // namespace kqocomm
