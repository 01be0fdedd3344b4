#include "plotmere/server/protocol/data_block.h"

#include "plotmere/core/time/time_value.h"

namespace {

// The nibbles' meanings.
constexpr uint8_t kPoint = 10;
constexpr uint8_t kEndValue = 11;
constexpr uint8_t kEndRecord = 12;
constexpr uint8_t kMinus = 13;
// A record needs its stamp and at least one end mark.
constexpr size_t kStampNibbles = 12;
constexpr size_t kSmallestRecord = kStampNibbles + 1;

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

class NibbleStream {
public:
    explicit NibbleStream(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Left() const { return m_bytes.size() * 2 - m_position; }
    // Call only with Left() > 0.
    uint8_t Next() {
        const uint8_t byte = m_bytes[m_position / 2];
        const uint8_t nibble = (m_position % 2 == 0) ? byte >> 4 : byte & 0x0F;
        ++m_position;
        return nibble;
    }
    // Call only with Left() >= 2 * bytes.
    int32_t Number(int bytes) {
        int32_t value = 0;
        for (int i = 0; i < 2 * bytes; ++i) value = value * 16 + Next();
        return value;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

// One value up to its end mark. Digits gather in an integer with the count
// of those after the point, divided once at the end, so a value the server
// wrote with a few decimals reads back as the nearest double.
struct ValueReader {
    int64_t digits = 0;
    int32_t decimals = 0;
    int32_t used = 0;
    bool fraction = false;
    bool negative = false;

    void Take(uint8_t nibble) {
        if (nibble == 14 || nibble == 15) return;
        if (used == kValueNibbles) return;
        ++used;
        if (nibble <= 9) {
            digits = digits * 10 + nibble;
            if (fraction) ++decimals;
        } else if (nibble == kPoint) {
            fraction = true;
        } else if (nibble == kMinus) {
            negative = true;
        }
    }
    double Value() const {
        const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
        return negative ? -magnitude : magnitude;
    }
};

// Reads values until the record's end mark; false when the nibbles run out.
bool ReadValues(NibbleStream& nibbles, DataBlock* block) {
    ValueReader value;
    while (nibbles.Left() > 0) {
        const uint8_t nibble = nibbles.Next();
        if (nibble != kEndValue && nibble != kEndRecord) {
            value.Take(nibble);
            continue;
        }
        // A value that took no nibble before its end mark is not stored.
        if (value.used > 0) block->values.push_back(value.Value());
        if (nibble == kEndRecord) return true;
        value = ValueReader{};
    }
    return false;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

int32_t RecordTime(const DataRecord& record) {
    if (record.month < 1 || record.month > 12 || record.day < 1 ||
        record.day > DaysInMonth(record.year, record.month) || record.hour < 0 ||
        record.hour > 23 || record.minute < 0 || record.minute > 59)
        return -1;
    return ComposeTime(record.year, record.month, record.day, record.hour, record.minute, 0);
}

bool DecodeRecords(std::span<const uint8_t> bytes, uint32_t count, DataBlock* block) {
    NibbleStream nibbles(bytes);
    // Each record takes at least its stamp and an end mark, so a count the
    // bytes can't hold fails before anything is reserved for it.
    if (count > nibbles.Left() / kSmallestRecord) return false;
    block->records.reserve(block->records.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        if (nibbles.Left() < kSmallestRecord) return false;
        DataRecord record;
        record.month = nibbles.Number(1);
        record.day = nibbles.Number(1);
        record.year = nibbles.Number(2);
        record.hour = nibbles.Number(1);
        record.minute = nibbles.Number(1);
        record.firstValue = static_cast<uint32_t>(block->values.size());
        if (!ReadValues(nibbles, block)) return false;
        record.valueCount = static_cast<uint32_t>(block->values.size()) - record.firstValue;
        block->records.push_back(record);
    }
    return true;
}

bool ParseDataBlock(std::span<const uint8_t> bytes, DataBlock* block) {
    block->records.clear();
    block->values.clear();
    if (bytes.size() < kBlockHeadBytes) return false;
    block->id = (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    block->flags = bytes[4];
    const uint32_t count = (uint32_t{bytes[7]} << 8) | bytes[8];
    return DecodeRecords(bytes.subspan(kBlockHeadBytes), count, block);
}
