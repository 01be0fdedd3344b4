// The own server's replies as the program reads them: the reply stream (heads, text bodies,
// binary blocks) in pieces of any size, a block's nibble-coded records, and list-like text
// bodies. Whatever arrives stays inside the reader's bounds; what the own server writes (a data
// block of records, a list body of items) reads back as it was written.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "plotmere/server/protocol/data_block.h"
#include "plotmere/server/protocol/reply_reader.h"
#include "plotmere/server/protocol/text_body.h"
#include "services/ownserver/protocol/data_blocks.h"
#include "services/ownserver/protocol/nibble_writer.h"
#include "services/ownserver/protocol/text_replies.h"

namespace {

// The bytes of a stream handed out in reads of the sizes the input chooses.
class PiecewiseSource : public ByteSource {
public:
    PiecewiseSource(std::span<const uint8_t> bytes, uint8_t piece)
        : m_bytes(bytes), m_piece(piece) {}
    // Hands out at most m_piece + 1 bytes, so a piece of 0 gives one byte a read and 255 gives up
    // to 256. The added 1 keeps a read with room in its buffer from returning 0 before the bytes
    // run out, which the reader would take for the end of the stream.
    size_t Read(uint8_t* buffer, size_t size) override {
        const size_t taken = std::min({size, m_bytes.size(), size_t{m_piece} + 1});
        std::copy_n(m_bytes.begin(), taken, buffer);
        m_bytes = m_bytes.subspan(taken);
        return taken;
    }

private:
    std::span<const uint8_t> m_bytes;
    uint8_t m_piece;
};

// The records must share out the values in order, without gap or overlap: counts of 2, 0 and 3
// need firstValue 0, 2 and 2, and at least 5 values. This keeps a record's range inside the
// block's values.
void CheckBlock(const DataBlock& block) {
    FUZZ_CHECK(block.id < (1u << 24));
    uint32_t next = 0;
    for (const DataRecord& record : block.records) {
        FUZZ_CHECK(record.firstValue == next);
        next += record.valueCount;
    }
    FUZZ_CHECK(next <= block.values.size());
}

// The first byte sets the read size and the rest is the stream, so the same stream can be tried
// with its heads and bodies split at different places.
void ReadStream(FuzzInput& input) {
    const uint8_t piece = input.Byte();
    PiecewiseSource source(input.Rest(), piece);
    ReplyReader reader(source);
    Reply reply;
    ReplyReader::Status status;
    // The same Reply is filled again on each turn, so something left over from the reply before
    // would show up in these checks as well.
    while ((status = reader.Next(reply)) == ReplyReader::Status::kReply) {
        FUZZ_CHECK(!reply.code.empty() && reply.code.size() <= kCodeMax);
        FUZZ_CHECK(reply.kind == BodyKindOf(reply.code));
        FUZZ_CHECK(reply.text.size() <= kTextBodyMax);
        if (reply.code == "LRE") FUZZ_CHECK(reply.text.size() <= kLogonReplyMax);
        if (reply.kind == BodyKind::kBlock && reply.hasBlock) CheckBlock(reply.block);
    }
    // A stream may stop for a reason other than its end, but then the reader has to say why.
    if (status != ReplyReader::Status::kEnded) FUZZ_CHECK(!reader.Error().empty());
}

void ReadBlock(FuzzInput& input) {
    DataBlock block;
    if (ParseDataBlock(input.Rest(), &block)) {
        FUZZ_CHECK(block.records.size() <= 0xFFFF);
    }
    // Runs for a refused body too: whatever the parser left in the block must still keep the rules
    // on ids and value ranges.
    CheckBlock(block);
}

// A value as the server writes it and the reader reads it back: its text's value.
double WrittenValue(double value) {
    // The expected value takes the same way through text as the real one, so rounding in ValueText
    // isn't counted as a reader's error.
    return std::strtod(ownserver::ValueText(value).c_str(), nullptr);
}

bool SameValue(double read, double written) {
    // Equality comes first because two equal infinities differ by NaN, which would fail the second
    // test. The tolerance is relative: 1e-12 for a value of 1000, and nothing at all for 0.
    return read == written || std::fabs(read - written) <= 1e-15 * std::fabs(written);
}

// Records made by the own server's writer come back date by date, value by value.
void BlockRoundTrip(FuzzInput& input) {
    // Block ids have 24 bits, the limit CheckBlock holds them to; a wider id could not come back
    // the same.
    const uint32_t id = input.Word() & 0xFFFFFF;
    const size_t blockBytes = input.Below(512) + 1;
    std::vector<ownserver::DataRecord> records(input.Below(24));
    for (ownserver::DataRecord& record : records) {
        const uint32_t year = input.Below(10000);
        const uint32_t month = input.Below(12);
        const uint32_t day = input.Below(31);
        // Packs the date as YYYYMMDD: year 2024 with month 0 and day 4 drawn gives 20240105. The
        // day isn't fitted to the month, so 20230231 can occur; the trip is checked on the digits,
        // not on the calendar.
        record.date = static_cast<int32_t>(year * 10000 + (month + 1) * 100 + day + 1);
        record.values.resize(input.Below(6));
        for (double& value : record.values) {
            const uint32_t low = input.Word();
            const uint32_t high = input.Word();
            // Taking raw bits brings in infinities, negative zero and the tiniest values, which a
            // drawn number would seldom reach. A NaN is replaced because it equals nothing, itself
            // included, and SameValue would fail on it.
            value = std::bit_cast<double>(uint64_t{high} << 32 | low);
            if (std::isnan(value)) value = 0.0;
        }
    }
    const std::vector<std::vector<uint8_t>> framed =
        ownserver::EncodeDataBlocks(id, records, blockBytes);
    // Counts records across all the blocks, since the writer may spread them over several; each
    // block must go on where the one before stopped.
    size_t next = 0;
    for (size_t i = 0; i < framed.size(); ++i) {
        FUZZ_CHECK(framed[i].size() >= 2);
        // The length is two bytes, high byte first, and doesn't count itself: 01 02 means 258
        // bytes in a frame of 260.
        const size_t length = size_t{framed[i][0]} << 8 | framed[i][1];
        FUZZ_CHECK(length == framed[i].size() - 2);
        DataBlock block;
        FUZZ_CHECK(ParseDataBlock(std::span(framed[i]).subspan(2), &block));
        FUZZ_CHECK(block.id == id);
        // Exactly the last block may end the answer; an earlier one would make a reader stop
        // before the remaining records.
        FUZZ_CHECK(block.EndsAnswer() == (i + 1 == framed.size()));
        for (const DataRecord& read : block.records) {
            FUZZ_CHECK(next < records.size());
            const ownserver::DataRecord& written = records[next++];
            FUZZ_CHECK(read.year * 10000 + read.month * 100 + read.day == written.date);
            FUZZ_CHECK(read.hour == 0 && read.minute == 0);
            FUZZ_CHECK(read.valueCount == written.values.size());
            const std::span<const double> values = block.ValuesOf(read);
            for (size_t v = 0; v < values.size(); ++v) {
                FUZZ_CHECK(SameValue(values[v], WrittenValue(written.values[v])));
            }
        }
    }
    // Catches records lost at the tail, which the checks inside the loop would never reach.
    FUZZ_CHECK(next == records.size());
}

// A list body through the whole reader, as the server frames it: the same numbers and items.
void ListRoundTrip(FuzzInput& input) {
    // The cast through int32_t makes half of the ids negative: 0xFFFFFFFF becomes -1, so the sign
    // has to survive the text.
    const int64_t id = static_cast<int32_t>(input.Word());
    const bool final = input.Bool();
    const int64_t sub = input.Below(1000);
    const char itemEnd = input.Bool() ? '\n' : ',';
    std::vector<std::string> items(input.Below(16));
    for (std::string& item : items) {
        std::vector<std::string> fields(input.Below(5) + 1);
        for (std::string& field : fields) {
            const std::string text = input.ShortText();
            // The drawn text may hold separators, so it goes through ListField first. The final
            // comparison is with the finished item, not with the raw text.
            field = ownserver::ListField(text);
        }
        item = ownserver::ListItem(fields);
    }
    const std::string stream = ownserver::ReplyHead(itemEnd == '\n' ? "XRND" : "XRL", 3, 7) +
                               ownserver::ListBody(id, final, sub, items, itemEnd);
    const uint8_t piece = input.Byte();
    PiecewiseSource source({reinterpret_cast<const uint8_t*>(stream.data()), stream.size()}, piece);
    ReplyReader reader(source);
    Reply reply;
    FUZZ_CHECK(reader.Next(reply) == ReplyReader::Status::kReply);
    // A body over the limit may leave the reader somewhere other than at the end, so the status
    // counts only for streams within it. The size compared includes the head, which makes the test
    // skip a little early.
    FUZZ_CHECK(reader.Next(reply) == ReplyReader::Status::kEnded || stream.size() > kTextBodyMax);
    if (stream.size() > kTextBodyMax) return;
    // The call that looked for the end was given the same Reply, so the contents are read afresh
    // from a new source and reader before they are compared.
    PiecewiseSource again({reinterpret_cast<const uint8_t*>(stream.data()), stream.size()}, piece);
    ReplyReader second(again);
    FUZZ_CHECK(second.Next(reply) == ReplyReader::Status::kReply && !reply.cut);
    const std::optional<ListBody> body = ParseListBody(reply.text, itemEnd);
    FUZZ_CHECK(body.has_value());
    FUZZ_CHECK(body->id == id && body->IsFinal() == final && body->sub == sub);
    FUZZ_CHECK(body->count == static_cast<int64_t>(items.size()) && body->items == items);
}

void ReadListBody(FuzzInput& input) {
    const char itemEnd = input.Bool() ? '\n' : ',';
    const std::string text = input.RestText();
    const std::optional<ListBody> body = ParseListBody(text, itemEnd);
    if (!body) return;
    // The count comes from the text and may be larger than the items present, or negative; a
    // negative one must give no items.
    FUZZ_CHECK(static_cast<int64_t>(body->items.size()) <= std::max<int64_t>(body->count, 0));
    for (const std::string& item : body->items) {
        FUZZ_CHECK(item.find(itemEnd) == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // The first draw picks the test and the rest of the input feeds it, so changing the number or
    // order of the cases gives saved inputs another meaning.
    switch (input.Below(5)) {
        case 0:
            ReadStream(input);
            break;
        case 1:
            ReadBlock(input);
            break;
        case 2:
            BlockRoundTrip(input);
            break;
        case 3:
            ListRoundTrip(input);
            break;
        default:
            ReadListBody(input);
            break;
    }
    return 0;
}
