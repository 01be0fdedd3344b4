#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ownserver {

// Block flags.
constexpr uint8_t kBlockHasData = 0x01;
constexpr uint8_t kBlockIsLast = 0x02;
// The block head before the records: a spare byte, the 24-bit id, the flags,
// two spare bytes and the 16-bit record count.
constexpr size_t kBlockHeadBytes = 9;
// Blocks the server writes stay near this size; a single record larger than
// it still goes whole into a block of its own.
constexpr size_t kDefaultBlockBytes = 8192;

// One data record: a day (stamped at 00:00) and its values.
struct DataRecord {
    int32_t date = 0;  // YYYYMMDD
    std::vector<double> values;
};

// The records, in the order given (the server sends the newest first), as
// blocks of at most blockBytes each, every block with its 16-bit length in
// front. Records are never split across blocks; every block but the last is
// flagged "data", the last "data, last". No records give the no-data block.
// The id is written as its low 24 bits.
std::vector<std::vector<uint8_t>> EncodeDataBlocks(uint32_t id, std::span<const DataRecord> records,
                                                   size_t blockBytes = kDefaultBlockBytes);

// A block saying there is no data: 9 bytes, flags "last", no records.
std::vector<uint8_t> NoDataBlock(uint32_t id);

// A block with the given head and record bytes, its length in front; the
// server's fault controls use it to send counts that do not match.
std::vector<uint8_t> FramedBlock(uint32_t id, uint8_t flags, uint16_t recordCount,
                                 std::span<const uint8_t> recordBytes);

}  // namespace ownserver
