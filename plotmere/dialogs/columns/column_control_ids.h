#pragma once

#include <cstdint>

// The controls of the quote-column property dialogs beyond the common ones
// (length, offset, interval, price format and alignment).
namespace dialogs::column_ids {

inline constexpr int32_t kEditConditions = 1054;
inline constexpr int32_t kTitle = 1193;

// The four trend colours; the DMA channel names them "Above:", "Inside From
// Above:", "Below:" and "Inside From Below:".
inline constexpr int32_t kUpColor = 1139;
inline constexpr int32_t kPullbackColor = 1141;
inline constexpr int32_t kDownColor = 1144;
inline constexpr int32_t kRallyColor = 1145;

inline constexpr int32_t kQns = 1321;
inline constexpr int32_t kQnsFast = 1322;
inline constexpr int32_t kQnsObOs = 1323;
inline constexpr int32_t kUpperBand = 1035;
inline constexpr int32_t kUpperBandColor = 1034;
inline constexpr int32_t kLowerBand = 1036;
inline constexpr int32_t kLowerBandColor = 1037;

inline constexpr int32_t kQvlLine = 1055;
inline constexpr int32_t kColorAbove = 1327;
inline constexpr int32_t kAboveColor = 1142;
inline constexpr int32_t kColorBelow = 1328;
inline constexpr int32_t kBelowColor = 1146;

inline constexpr int32_t kDetectionMethod = 1202;
inline constexpr int32_t kPeakColor = 1204;
inline constexpr int32_t kValleyColor = 1206;

}  // namespace dialogs::column_ids
