#pragma once

#include <memory>

#include "kqoapi/lzw/code_table.h"

namespace kqoapi {

// Kinds of codec object. Only the decompressing kinds are driven; the compressing kinds exist
// as objects that refuse to decompress.
inline constexpr int kCdeCompressStaged = 1;
inline constexpr int kCdeDecompressStaged = 2;
inline constexpr int kCdeCompress = 3;
inline constexpr int kCdeDecompress = 4;

// Called with every complete record; the result is not looked at.
using CdeRecordCallback = int (*)(const unsigned char* record, void* userData);

// LZW codec of compressed reply bodies: codes 0 to 255 are bytes, 256 clears the table, codes
// start 9 bits wide, packed least significant bit first, and grow to the maximum width, where
// a full table starts over by itself.
class cde {
public:
    int Kind() const { return m_kind; }

    // Decompresses into output, which holds the object's limit in bytes. Returns the number of
    // bytes produced, or 0 for a damaged, cut or over-long stream (nothing past the limit is
    // ever written) and for a compressing object. The staged kind writes output only on success.
    long Decompress(const unsigned char* input, long inputLength, unsigned char* output);

    // Decompresses and hands every complete record of recordSize bytes to the callback; the
    // bytes of a last, incomplete record are not reported. Non-zero on success, 0 on failure.
    int DecompressRecords(const unsigned char* input, long inputLength, long recordSize,
                          CdeRecordCallback callback, void* userData);

private:
    friend std::unique_ptr<cde> cde_create(int kind, int bits, long limit);
    cde(int kind, int bits, long limit) : m_kind(kind), m_limit(limit), m_table(bits) {}

    bool Decompresses() const { return m_kind == kCdeDecompressStaged || m_kind == kCdeDecompress; }

    int m_kind;
    long m_limit;
    CodeTable m_table;
    std::unique_ptr<unsigned char[]> m_staging;
};

// kind 1 to 4; bits is the maximum code width (above 15 taken as 15, below 9 refused); limit is
// the output limit of Decompress. Null for other kinds or a negative limit. A failed allocation
// is written with the part that failed to the standard error stream and gives null; a library
// must not end its host process.
std::unique_ptr<cde> cde_create(int kind, int bits, long limit);

}  // namespace kqoapi
