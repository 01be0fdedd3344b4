#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

// Decodes n 256-byte wire header records (reply kinds 1 and 15) into 224-byte items from
// record offset 16. Returns n; -1917 when the records don't hold n of them or n is negative,
// -1931 when the reply record is smaller than 224 n + 16.
int DecodeHeaderReplyItems(const unsigned char* records, std::size_t length, std::int32_t n,
                           std::int32_t tzOffset, unsigned char* record, long recordSize);

// Decodes n extended header records (reply kinds 38, 39 and 87) into 336-byte items from
// record offset 16 and their 240-byte extensions behind all the items. Kind 87 records always
// carry their length and get a 4-byte gap at 340 so that their later fields line up with those
// of kind 38. Returns n; -1917 for a count or record the bytes don't hold, -1931 when the
// reply record is smaller than 576 n + 16.
int DecodeExtendedHeaderReplyItems(std::int32_t kind, const unsigned char* records,
                                   std::size_t length, std::int32_t n, std::int32_t tzOffset,
                                   unsigned char* record, long recordSize);

}  // namespace kqoapi
