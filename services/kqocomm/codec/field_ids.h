#pragma once

#include <cstdint>

namespace kqocomm {

// Field ids of the field table the service installs, as requests and replies carry them.

// Fields of the compact records of time series.
constexpr int32_t kFieldTime = 67;
constexpr int32_t kFieldOpen = 45;
constexpr int32_t kFieldHigh = 9;
constexpr int32_t kFieldLow = 10;
constexpr int32_t kFieldClose = 14;
constexpr int32_t kFieldVolume = 7;

// History fields.
constexpr int32_t kFieldLastPrice = 1;
constexpr int32_t kFieldOpenPrice = 1366;
constexpr int32_t kFieldHighPrice = 1367;
constexpr int32_t kFieldLowPrice = 1368;
constexpr int32_t kFieldHistoryVolume = 1369;

// Reference fields of data replies.
constexpr int32_t kFieldName = 2000;
constexpr int32_t kFieldTicker = 2001;
constexpr int32_t kFieldSecurityType = 2002;
constexpr int32_t kFieldIndustryGroup = 2003;
constexpr int32_t kFieldSector = 2004;
constexpr int32_t kFieldTimeZoneOffset = 6996;

}  // namespace kqocomm
