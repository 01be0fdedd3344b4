// New-format messages: the header area read from a stream, and the records of subscription data
// (message type 1213) walked in a payload split over blob buffers anywhere. A header area that
// reads holds what its header says; one a sender builds reads back to the same octets; the walk
// over a split payload gives the records of the walk over the whole one, in order.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/newformat/new_format_message.h"
#include "kqoapi/vwap/subscription_data_iterator.h"

using namespace kqoapi;

namespace {

void ReadMessage(FuzzInput& input) {
    std::stringbuf stream(input.RestText());
    NewFormatMessage message;
    if (message.read(&stream) == 0) return;
    const NewFormatHeader header = message.header();
    FUZZ_CHECK(header.isValid());
    FUZZ_CHECK(message.headerAreaLength() == 4 * message.wordCount());
    FUZZ_CHECK(message.payloadLength() >= 0);
    FUZZ_CHECK(message.optionCount() >= 1 && message.numSegments() >= 0);
    FUZZ_CHECK(message.numSegments() <= message.wordCount());
}

// A message as a sender builds it reads back to the same header area.
void BuildAndRead(FuzzInput& input) {
    const int secondOctet = input.Byte();
    const int type = static_cast<int>(input.Word() & 0xFFFF);
    const uint32_t service = input.Word();
    NewFormatMessage built(1, secondOctet, type, service);
    // A reader takes fewer option words than header words (5) only.
    std::vector<uint32_t> options(input.Below(4) + 1);
    for (uint32_t& word : options) word = input.Word();
    FUZZ_CHECK(built.setOptionWords(options.data(), static_cast<int>(options.size())) == 0);
    int segments = 0;
    for (int n = input.Below(8); n > 0; --n) {
        const int segmentType = static_cast<int>(input.Word() & 0xFFFF);
        std::vector<uint32_t> data(input.Below(300));
        for (uint32_t& word : data) word = input.Byte() * 0x01010101u;
        FUZZ_CHECK(built.appendSegment(segmentType, data.data(), static_cast<int>(data.size())) ==
                   0);
        ++segments;
    }
    const int payload = static_cast<int>(input.Word() & 0xFFFFF);
    FUZZ_CHECK(built.setPayloadLength(payload) == 0);
    built.setPayloadFormat(input.Byte());
    FUZZ_CHECK(built.payloadLength() == payload);

    const std::string area(reinterpret_cast<const char*>(built.headerArea()),
                           static_cast<size_t>(built.headerAreaLength()));
    std::stringbuf stream(area);
    NewFormatMessage read;
    FUZZ_CHECK(read.read(&stream) == 1);
    FUZZ_CHECK(read.headerAreaLength() == built.headerAreaLength());
    FUZZ_CHECK(std::memcmp(read.headerArea(), built.headerArea(), area.size()) == 0);
    FUZZ_CHECK(read.numSegments() == segments && read.optionCount() == built.optionCount());
    for (int i = 0; i < read.optionCount(); ++i) FUZZ_CHECK(read.optionWord(i) == options[i]);
    FUZZ_CHECK(read.payloadLength() == payload);
}

// A blob holding the payload in pieces cut at the given offsets.
class PiecedBlob {
public:
    PiecedBlob(const std::vector<uint8_t>& payload, std::vector<size_t> cuts) {
        cuts.push_back(payload.size());
        size_t start = 0;
        for (const size_t cut : cuts) {
            if (cut == start) continue;  // a buffer holds at least one octet
            m_pieces.push_back(std::make_unique<char[]>(cut - start));
            std::memcpy(m_pieces.back().get(), payload.data() + start, cut - start);
            m_blob.appendBuffer(OstraneLP::ctqma_BlobBuffer(
                OstraneLP::ctqma_SharedPtr<char>(m_pieces.back().get(), nullptr),
                static_cast<int>(cut - start)));
            start = cut;
        }
        m_blob.setLength(static_cast<int>(payload.size()));
    }
    const OstraneLP::ctqma_Blob& Blob() const { return m_blob; }

private:
    std::vector<std::unique_ptr<char[]>> m_pieces;
    OstraneLP::ctqma_Blob m_blob;
};

struct Walked {
    std::vector<std::vector<uint8_t>> records;
    bool endedAtLongRecord = false;
};

Walked Walk(const OstraneLP::ctqma_Blob& blob, size_t payloadSize) {
    SubscriptionDataIterator iterator(blob);
    FUZZ_CHECK(iterator.recordCount() >= 0);
    FUZZ_CHECK(iterator.recordCount() <= static_cast<int64_t>(payloadSize) / 16 + 1);
    Walked walked;
    while (iterator.next()) {
        FUZZ_CHECK(iterator.recordLength() >= iterator.headLength());
        FUZZ_CHECK(iterator.headLength() == SubscriptionDataIterator::k_RECORD_HEAD_SIZE ||
                   iterator.headLength() == SubscriptionDataIterator::k_EXTENDED_RECORD_HEAD_SIZE);
        FUZZ_CHECK(static_cast<size_t>(iterator.recordLength()) <= payloadSize);
        walked.records.emplace_back(iterator.record(), iterator.record() + iterator.recordLength());
        FUZZ_CHECK(static_cast<int64_t>(walked.records.size()) <= iterator.recordCount());
    }
    return walked;
}

void WalkRecords(FuzzInput& input) {
    std::vector<size_t> cuts(input.Below(6));
    for (size_t& cut : cuts) cut = input.Below(4096);
    const std::vector<uint8_t> payload = input.RestVector();
    for (size_t& cut : cuts) cut = std::min(cut, payload.size());
    std::sort(cuts.begin(), cuts.end());
    const PiecedBlob whole(payload, {});
    const PiecedBlob pieced(payload, cuts);
    const Walked once = Walk(whole.Blob(), payload.size());
    const Walked split = Walk(pieced.Blob(), payload.size());
    // A record across buffers longer than the scratch area ends the split walk early.
    FUZZ_CHECK(split.records.size() <= once.records.size());
    FUZZ_CHECK(std::equal(split.records.begin(), split.records.end(), once.records.begin()));
    if (split.records.size() < once.records.size()) {
        FUZZ_CHECK(once.records[split.records.size()].size() >
                   size_t{SubscriptionDataIterator::k_SCRATCH_SIZE});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    switch (input.Below(3)) {
        case 0:
            ReadMessage(input);
            break;
        case 1:
            BuildAndRead(input);
            break;
        default:
            WalkRecords(input);
            break;
    }
    return 0;
}
