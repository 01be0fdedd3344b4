#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One record of a binary block: its time stamp and the values it holds.
// Values that were empty on the wire are not there, so a record may hold
// fewer values than its answer asked for.
struct DataRecord {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    uint32_t firstValue = 0;  // index into DataBlock::values
    uint32_t valueCount = 0;
};

// The record's time value (seconds since 1970, no zone), or -1 when its stamp
// names no real moment: a month, day, hour or minute out of range (no carry
// into the next month or day), or a year time values can't hold.
int32_t RecordTime(const DataRecord& record);

inline constexpr uint8_t kBlockHasData = 0x01;
inline constexpr uint8_t kBlockLast = 0x02;

// One block of a binary answer (DSB, XID, XSID, XGID, XS2K, XC2K, XG2K, XSEA):
// a 24-bit id (a series-cache key, or key * 1000 + sub), its flags and its
// records in the order sent (bar answers send the newest first).
struct DataBlock {
    uint32_t id = 0;
    uint8_t flags = 0;
    std::vector<DataRecord> records;
    std::vector<double> values;

    bool HasData() const { return (flags & kBlockHasData) != 0; }
    // More blocks of the same answer follow unless this one is its last or
    // holds no data.
    bool EndsAnswer() const { return !HasData() || (flags & kBlockLast) != 0; }
    std::span<const double> ValuesOf(const DataRecord& record) const {
        return {values.data() + record.firstValue, record.valueCount};
    }
};

// Bytes of a block before its records: a spare byte, the id, the flags, two
// spare bytes and the 16-bit record count.
inline constexpr size_t kBlockHeadBytes = 9;
// Nibbles a value counts; further digits of a longer value are skipped.
inline constexpr int32_t kValueNibbles = 16;

// Reads one block of L bytes (the length word excluded) into `block`,
// reusing its storage. False for a block that breaks its own bounds: a head
// shorter than kBlockHeadBytes, or records that run past the block's bytes
// before its record count is reached.
bool ParseDataBlock(std::span<const uint8_t> bytes, DataBlock* block);

// Decodes `count` records from nibble-coded bytes (high nibble first),
// appending to the block's records and values. False when the nibbles run out
// first; what was decoded then stays appended.
bool DecodeRecords(std::span<const uint8_t> bytes, uint32_t count, DataBlock* block);
