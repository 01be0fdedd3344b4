#pragma once

#include <cstdint>

namespace kqoapi {

// The library's no-value markers; every conversion passes them through unchanged.
inline constexpr double kMissingDouble = -1073741824.0;
inline constexpr std::int32_t kMissingInt = static_cast<std::int32_t>(0xC0000000u);

// Widens a 4-byte float to the decimal price it stands for: multiples of 1/256 below 1000 are
// kept, anything else is rounded to 6 significant digits below 1000 and 7 from 1000 on.
double CleanFloat(double value);

// Rounds half away from zero to 4 decimals below 1000, 3 below 10000, 2 below 100000, 1 below
// 1000000 and none from there on; the comparison is on the signed value.
double DecimalRound(double value);

// IBM System/360 hexadecimal float (bytes in network order) to IEEE single. A value outside the
// range of normal singles gives the bit pattern 0x7FA00000, a NaN.
float IbmToSingle(const unsigned char* bytes);

float ReadNetworkFloat(const unsigned char* bytes);
double ReadNetworkDouble(const unsigned char* bytes);
std::int16_t ReadNetworkShort(const unsigned char* bytes);

void WriteHostDouble(unsigned char* p, double value);
double ReadHostDouble(const unsigned char* p);

}  // namespace kqoapi
