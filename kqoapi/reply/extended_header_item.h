#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

inline constexpr int kExtendedHeaderItemSize = 336;
inline constexpr int kHeaderExtensionSize = 240;
// Records of version 2 and later carry their own length here.
inline constexpr int kExtendedRecordLengthOffset = 256;
inline constexpr int kHighestExtendedVersion = 14;

// Bytes the extended record at wire occupies, or -1917 when the bytes present (available)
// don't hold its version word, its length word or the length it claims.
long ExtendedRecordLength(const unsigned char* wire, std::size_t available);

// Decodes one extended header record of length bytes (as ExtendedRecordLength gave) into the
// 336-byte item and, for records of version 2 and later, the 240-byte extension. The item's
// extension slot holds extensionOffset, the extension's byte offset from the start of the reply
// record; a null extension leaves that slot empty. Returns 0, or -1917 when the record is too short
// for the fields of its version.
int DecodeExtendedHeaderItem(const unsigned char* wire, long length, unsigned char* item,
                             unsigned char* extension, std::int32_t extensionOffset,
                             std::int32_t tzOffset);

}  // namespace kqoapi
