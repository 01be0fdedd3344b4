#pragma once

#include <cstdint>

#include "kqoapi/request/request_body.h"

namespace kqoapi {

struct bMonitor;

inline constexpr int kNoContext = -1907;
inline constexpr int kNoMessageMemory = -1915;
inline constexpr int kNullArgument = -1996;

// An administrative message: its own type, request id and service code, the context's
// identity, and room for `bodySize` body bytes.
unsigned char* BeginAdminMessage(const bMonitor* context, std::int32_t type, std::int32_t requestId,
                                 std::int32_t serviceCode, long bodySize);

// Closes the body and sends the message the common way (trailer unless told otherwise, live
// peer, version report, freed in every case).
int SendExportRequest(bMonitor* context, unsigned char* message, RequestBody& body,
                      bool withTrailer = true);

// Enhanced monitors and their stops need a peer table and a live peer above 1.9.255.255.
bool PeerKnowsEnhancedMonitors(const bMonitor* context);

}  // namespace kqoapi
