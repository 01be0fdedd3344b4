#pragma once

#include <cstdint>
#include <string>

#include "services/kqocomm/codec/field_ids.h"
#include "services/market/market_queries.h"

namespace kqocomm {

// Whether reference data can be given for the security: the market knows it, or it is a
// currency ("USD Currency"), which has a name and a time zone but no prices.
bool HasReferenceData(const market::SecurityFacts& facts);

// The text of one field of a security: the time-zone offset ("0": every time the service sends
// is local wall-clock time already), name, ticker, type ("Stock", "Fund", "Index",
// "Currency"), industry group and sector names, and from the quote the prices (1 last, 45
// open, 9 high, 10 low, 14 previous close, with two decimals) and the volume (7); the history
// field ids 1366 to 1369 give today's open, high, low and volume. Empty for any other field,
// for a field the security lacks, and for a security without reference data.
std::string ReferenceField(const market::SecurityFacts& facts, int32_t fieldId);

}  // namespace kqocomm
