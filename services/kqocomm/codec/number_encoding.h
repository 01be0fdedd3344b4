#pragma once

#include <cstdint>

namespace kqocomm {

// IBM System/360 hexadecimal single: sign bit, excess-64 base-16 exponent and
// a 24-bit fraction. Tick prices travel in this form. Its range covers every
// float; NaN becomes 0.
uint32_t IbmFromFloat(float value);
// The inverse, for checking what a peer will read.
float FloatFromIbm(uint32_t bits);

// A count held in a 32-bit word: negative ones become 0, too large ones the largest.
int32_t SaturatedCount(int64_t value);

uint32_t IeeeBits(float value);
uint64_t IeeeBits(double value);

}  // namespace kqocomm
