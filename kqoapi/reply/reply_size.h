#pragma once

#include <cstdint>

namespace kqoapi {

// The item of the status record made for a refused connection.
inline constexpr int kRefusedItemSize = 28;

// Bytes a caller's reply record must have for a classic message in host form of `length`
// bytes whose item count the wire carried as `count`. Counts a peer sends negative size as no
// items, and sizes past INT_MAX are capped there: the caller allocates from this number, so it
// never wraps.
int ReplyRecordSize(const unsigned char* message, long length, std::int32_t count,
                    std::int32_t tzOffset);

}  // namespace kqoapi
