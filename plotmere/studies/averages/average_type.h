#pragma once

#include <cstdint>

// The average types of CalcMASeriesByType as the studies that choose one
// keep them (Moving Average, Envelope), and how their titles show them.
namespace average_type {

inline constexpr int32_t kSimple = 0;
inline constexpr int32_t kExponential = 1;
inline constexpr int32_t kWeighted = 2;

// "" for simple (and any other code), ",Exp" for exponential, ",Wted" for
// weighted: the suffix after a title's lengths.
const char* TitleSuffix(int32_t type);

}  // namespace average_type
