/*
 * Reads and writes messages of the second format, whose header counts its parts in words of four
 * bytes. The parser first checks the counts against each other and the frame size, then moves one
 * offset through options and segments up to the payload. The later reads have no bounds checks of
 * their own beyond the segment lengths, so they rely on those first checks.
 */
#include "services/kqocomm/codec/new_format_frame.h"

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr size_t kHeaderSize = 20;
constexpr int kHeaderWords = 5;

uint16_t GetU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

}  // namespace

bool ParseNewFormatFrame(std::span<const uint8_t> frame, NewFormatFrame* out) {
    if (frame.size() < kHeaderSize) return false;
    const uint8_t* p = frame.data();
    const uint32_t length = GetU32(p + 4);
    const size_t words = GetU16(p + 8);
    const int padding = p[10] >> 6;
    const size_t optionCount = p[10] & 0x3F;
    const size_t headerWords = p[11];
    if (length != frame.size() || headerWords < kHeaderWords || headerWords > words ||
        4 * words + padding > length || optionCount < 1 || optionCount >= headerWords ||
        headerWords + optionCount > words)
        return false;
    // Filled apart and moved out at the end, so a failed parse leaves the caller's frame as it
    // was.
    NewFormatFrame frameRead;
    frameRead.type = GetU16(p + 2);
    frameRead.serviceCode = GetU32(p + 12);
    frameRead.payloadFormat = p[16] & 0x0F;
    // Skips any header extension: with 7 header words the options start at 28, not 20.
    size_t at = 4 * headerWords;
    for (size_t i = 0; i < optionCount; ++i, at += 4) frameRead.options.push_back(GetU32(p + at));
    const size_t segmentsEnd = 4 * words;
    while (at + 4 <= segmentsEnd) {
        NewFormatFrame::Segment segment;
        segment.type = GetU16(p + at);
        const size_t segmentWords = GetU16(p + at + 2);
        // The length includes the head word, so zero would never move the offset on.
        if (segmentWords == 0 || at + 4 * segmentWords > segmentsEnd) return false;
        for (size_t i = 1; i < segmentWords; ++i) segment.words.push_back(GetU32(p + at + 4 * i));
        frameRead.segments.push_back(std::move(segment));
        at += 4 * segmentWords;
    }
    frameRead.payload.assign(frame.begin() + static_cast<std::ptrdiff_t>(segmentsEnd),
                             frame.end() - padding);
    *out = std::move(frameRead);
    return true;
}

std::vector<uint8_t> EncodeNewFormatFrame(uint16_t type, uint32_t requestId, uint8_t payloadFormat,
                                          std::span<const uint8_t> payload) {
    const int words = kHeaderWords + 1;
    // Between 0 and 3 octets: a payload of 5 gets 3, for a total length of 24 + 5 + 3 = 32.
    const size_t padding = (4 - payload.size() % 4) % 4;
    std::vector<uint8_t> out;
    WireWriter writer(out);
    writer.U8(1);
    writer.U8(0);
    writer.U16(type);
    writer.U32(static_cast<uint32_t>(4 * words + payload.size() + padding));
    writer.U16(words);
    // Padding sits in the top two bits above the option count of one: 3 octets give 0xC1.
    writer.U8(static_cast<uint8_t>(padding << 6 | 1));
    writer.U8(kHeaderWords);
    writer.U32(0);
    writer.U8(payloadFormat);
    writer.Zeros(3);
    writer.U32(requestId);
    writer.Bytes(payload.data(), payload.size());
    writer.Zeros(padding);
    return out;
}

}  // namespace kqocomm
