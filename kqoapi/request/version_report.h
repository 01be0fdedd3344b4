#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

inline constexpr long kVersionReportSize = 168;
inline constexpr std::int32_t kVersionReportService = 17;
inline constexpr std::int32_t kVersionReportRequestId = 0x7FFFFFFF;
// This library's version 1.17 as the report writes it.
inline constexpr std::uint32_t kLibraryReportVersion = 1170000;

// Tells the service about the client's software (client information, sub-code 2): six entries
// of API, library, component and platform versions, each 0 where it can't be read. The send
// result.
int SendVersionReport(bMonitor* context);

// The peer's packed version written in hexadecimal and read back as a decimal number
// (1.17.0.0, 0x01110000, gives 1110000).
std::uint32_t PeerVersionAsDecimal(std::int32_t peerVersion);

}  // namespace kqoapi
