#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/kqocomm/codec/compression.h"

namespace kqocomm {

struct DatedValue {
    int32_t date = 0;  // YYYYMMDD
    double value = 0;
};

struct HistorySecurity {
    int32_t status = 0;
    // One run of points per requested field, in the requested order.
    std::vector<std::vector<DatedValue>> fields;
};

// Bytes one point takes in a reply of this compression, at most.
size_t BytesPerPoint(Compression compression);

// Kinds 61 and 95 (with the field mask word, 0: every value a double) and 46 (without): total
// points, compression, securities, fields, the mask, one status per security, the point counts
// security-major, then the points security-major: all dates followed by all values (Plain),
// one 16-byte record {date, 0, value} each (Interleaved), or those records LZW-compressed.
std::vector<uint8_t> HistoryReplyBody(std::span<const HistorySecurity> securities,
                                      int32_t fieldCount, Compression compression,
                                      bool withFieldMask = true);

// Kind 8: the count, all dates, all values; a reader takes kind 8 uncompressed only.
std::vector<uint8_t> PointsReplyBody(std::span<const DatedValue> points);

// Kind 28: the count, the compression, then the points as for kind 61.
std::vector<uint8_t> ExtendedPointsReplyBody(std::span<const DatedValue> points,
                                             Compression compression);

}  // namespace kqocomm
