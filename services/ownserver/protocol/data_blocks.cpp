/*
 * Packs day records into binary blocks with a length in front. EncodeDataBlocks writes each record
 * into a NibbleWriter of its own, so its size is known before it joins the open block, and closes
 * that block first when the record would take it past the target. FramedBlock then puts the head
 * in front of the packed bytes.
 */
#include "services/ownserver/protocol/data_blocks.h"

#include <algorithm>
#include <limits>

#include "services/ownserver/protocol/nibble_writer.h"

namespace ownserver {
namespace {

constexpr size_t kMostBlockBytes = std::numeric_limits<uint16_t>::max();

NibbleWriter RecordNibbles(const DataRecord& record) {
    NibbleWriter writer;
    writer.Stamp(record.date, 0, 0);
    for (size_t i = 0; i < record.values.size(); ++i)
        writer.Value(record.values[i], i + 1 == record.values.size());
    // Readers find a record's end only by its mark; without one they would take the next
    // record's stamp for this record's values.
    if (record.values.empty()) writer.EndRecord();
    return writer;
}

}  // namespace

std::vector<uint8_t> FramedBlock(uint32_t id, uint8_t flags, uint16_t recordCount,
                                 std::span<const uint8_t> recordBytes) {
    // The length leaves out its own two bytes: a block without records is 11 bytes long and starts
    // with 00 09.
    const size_t length = kBlockHeadBytes + recordBytes.size();
    std::vector<uint8_t> block(2 + length, 0);
    block[0] = static_cast<uint8_t>(length >> 8);
    block[1] = static_cast<uint8_t>(length);
    // Bytes 2, 7 and 8 are the spare ones and keep the zero the vector was filled with.
    block[3] = static_cast<uint8_t>(id >> 16);
    block[4] = static_cast<uint8_t>(id >> 8);
    block[5] = static_cast<uint8_t>(id);
    block[6] = flags;
    block[9] = static_cast<uint8_t>(recordCount >> 8);
    block[10] = static_cast<uint8_t>(recordCount);
    std::copy(recordBytes.begin(), recordBytes.end(), block.begin() + 2 + kBlockHeadBytes);
    return block;
}

std::vector<uint8_t> NoDataBlock(uint32_t id) {
    return FramedBlock(id, kBlockIsLast, 0, {});
}

std::vector<std::vector<uint8_t>> EncodeDataBlocks(uint32_t id, std::span<const DataRecord> records,
                                                   size_t blockBytes) {
    if (records.empty()) return {NoDataBlock(id)};
    // A target of 0 becomes 10, which no second record can fit, so each record then gets its own
    // block.
    const size_t target = std::clamp(blockBytes, kBlockHeadBytes + 1, kMostBlockBytes);
    std::vector<std::vector<uint8_t>> blocks;
    NibbleWriter block;
    // A record takes at least 13 nibbles, so a block within the largest target holds about 10,000
    // records and this count cannot wrap.
    uint16_t count = 0;
    auto finish = [&](uint8_t flags) {
        blocks.push_back(FramedBlock(id, flags, count, block.Bytes()));
        block = NibbleWriter();
        count = 0;
    };
    for (const DataRecord& record : records) {
        const NibbleWriter nibbles = RecordNibbles(record);
        // Records share bytes, so nibbles are added before rounding up: two records of 13 nibbles
        // take 13 bytes, not 14.
        const size_t bytes = (block.NibbleCount() + nibbles.NibbleCount() + 1) / 2;
        // The test on count keeps an oversized record from sending an empty block ahead of itself.
        if (count > 0 && kBlockHeadBytes + bytes > target) finish(kBlockHasData);
        block.Append(nibbles);
        ++count;
    }
    finish(kBlockHasData | kBlockIsLast);
    return blocks;
}

}  // namespace ownserver
