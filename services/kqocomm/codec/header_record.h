#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/market/market_types.h"

namespace kqocomm {

using market::QuoteSnapshot;

// Result word of a header record, and security status of a history reply,
// for a security the service does not know.
constexpr int32_t kResultUnknownSecurity = -1;

constexpr size_t kHeaderRecordSize = 256;
constexpr size_t kExtendedRecordSize = 304;

// The 256-byte security header record of version 0: both price blocks (60
// and 160) hold the same prices and the trade date sits at 208 and at 252, so
// plain and extended readers agree. An unknown security has only its result
// (-1) and the scale.
std::vector<uint8_t> HeaderRecord(const QuoteSnapshot& quote);

// The record of version 2 that typed extended headers (kind 87) carry, whose
// readers take every record's length from its word at 256: the version-0
// record, then its length (304), a presence word saying prices, bid and ask
// are there, the trade date, volume and trade size, and open, high, low and
// last once more.
std::vector<uint8_t> ExtendedHeaderRecord(const QuoteSnapshot& quote);

}  // namespace kqocomm
