#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ownserver {

// The nibble codes of a data record.
constexpr uint8_t kNibblePoint = 0xA;
constexpr uint8_t kNibbleEndValue = 0xB;
constexpr uint8_t kNibbleEndRecord = 0xC;
constexpr uint8_t kNibbleMinus = 0xD;
// Readers pass over it; it fills the last byte of a block.
constexpr uint8_t kNibbleFiller = 0xF;
// Readers keep no more of a value than this.
constexpr size_t kMostValueNibbles = 16;

// The digits of a value as it is coded: an optional '-', digits and an
// optional '.', at most kMostValueNibbles characters, with no trailing zeros
// after the point. Values too large for that are held at the largest that
// fits (9999999999999999); fractions are rounded to what fits, at most six
// places. Not-a-number gives an empty text: a value readers do not store.
std::string ValueText(double value);

// Writes data records as a stream of 4-bit nibbles, the high nibble of each
// byte first.
class NibbleWriter {
public:
    // The 12-nibble stamp: month and day as binary bytes, the year as a binary
    // 16-bit number, then hour and minute.
    void Stamp(int32_t yyyymmdd, int hour, int minute);
    // One value; lastOfRecord ends the record (0xC) instead of the value (0xB).
    void Value(double value, bool lastOfRecord);
    // The end of a record that holds no value (0xC alone after its stamp).
    void EndRecord() { Put(kNibbleEndRecord); }

    // Another writer's nibbles after these.
    void Append(const NibbleWriter& other);

    size_t NibbleCount() const { return m_nibbles.size(); }
    // The nibbles packed two to a byte, an odd one out completed by the filler.
    std::vector<uint8_t> Bytes() const;

private:
    void Put(uint8_t nibble) { m_nibbles.push_back(nibble); }
    void PutByte(uint32_t value);

    std::vector<uint8_t> m_nibbles;
};

}  // namespace ownserver
