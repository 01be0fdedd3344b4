#pragma once

#include <cstdint>
#include <span>

namespace kqoapi {

inline constexpr int kWireHeaderSize = 256;
inline constexpr int kHeaderItemSize = 224;

// Decodes one 256-byte wire header record into a 224-byte header item (all of it written);
// times of day and the (trade date, last trade time) pair move by tzOffset seconds. Returns the
// record's result word.
std::int32_t DecodeHeaderItem(std::span<const unsigned char, kWireHeaderSize> wire,
                              std::span<unsigned char, kHeaderItemSize> item,
                              std::int32_t tzOffset);

// A price word of the record at offset: cleaned, then times scale unless it is the missing marker.
double WirePrice(const unsigned char* record, int offset, double scale);

}  // namespace kqoapi
