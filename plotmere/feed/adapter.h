#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/feed/feed_codes.h"

// The data feed as a whole: its connection and its description.
namespace feed {

// Hears each connection status (feed::Status) with the user value, from
// whichever thread the feed is on.
using StatusCallback = void (*)(int32_t status, uint32_t user);

void SetStatusCallback(StatusCallback callback, uint32_t user);
// False when the feed could not connect; the status callback has said why.
bool Connect();
void Disconnect();

// The feed::Service bits the adapter offers.
uint32_t Services();
// At most 255 characters.
std::string ServiceName();
bool NeedsAppInfo();
void SetAppInfo(const std::string& name, int32_t major, int32_t minor, int32_t build,
                int32_t other);
std::string HelpUrl();
std::string SymbolUrl();

}  // namespace feed
