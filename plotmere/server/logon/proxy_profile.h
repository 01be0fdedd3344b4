#pragma once

#include "platform/base/profile_store.h"
#include "plotmere/server/connection/proxy_settings.h"

// The proxy settings as the profile's "LOGIN" section keeps them: "USEPROXY"
// (0), "PROXYTYPE" (4), "PROXYHOST", "PROXYPORT" (0), "PROXYAUTH" (0),
// "PROXYUSER" and "PROXYPASSWORD". Missing keys read as those defaults.
ProxySettings LoadProxySettings(const platform::ProfileStore& profile);
// Writes the seven keys (the caller saves the profile).
void StoreProxySettings(platform::ProfileStore& profile, const ProxySettings& proxy);
