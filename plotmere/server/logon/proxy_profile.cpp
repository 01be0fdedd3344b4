/*
 * Maps ProxySettings to and from keys in one profile section. Loading and storing spell each key
 * separately, so a key renamed in one function must be renamed in the other, or the setting falls
 * back to its default on the next load.
 */
#include "plotmere/server/logon/proxy_profile.h"

namespace {

constexpr const char* kSection = "LOGIN";

}  // namespace

ProxySettings LoadProxySettings(const platform::ProfileStore& profile) {
    const auto text = [&](const char* key) {
        return profile.GetString(kSection, key).value_or("");
    };
    const auto number = [&](const char* key, int64_t fallback) {
        // A stored 0 counts as a value; the fallback replaces only a missing one.
        return static_cast<int32_t>(profile.GetInt(kSection, key).value_or(fallback));
    };
    ProxySettings proxy;
    proxy.use = number("USEPROXY", 0);
    proxy.type = number("PROXYTYPE", ProxySettings::kSocks4);
    proxy.host = text("PROXYHOST");
    proxy.port = number("PROXYPORT", 0);
    proxy.authenticate = number("PROXYAUTH", 0);
    proxy.user = text("PROXYUSER");
    proxy.password = text("PROXYPASSWORD");
    return proxy;
}

void StoreProxySettings(platform::ProfileStore& profile, const ProxySettings& proxy) {
    // Host and credentials are written even while the proxy is off, so they survive switching it
    // off.
    profile.SetInt(kSection, "USEPROXY", proxy.use);
    profile.SetInt(kSection, "PROXYTYPE", proxy.type);
    profile.SetString(kSection, "PROXYHOST", proxy.host);
    profile.SetInt(kSection, "PROXYPORT", proxy.port);
    profile.SetInt(kSection, "PROXYAUTH", proxy.authenticate);
    profile.SetString(kSection, "PROXYUSER", proxy.user);
    profile.SetString(kSection, "PROXYPASSWORD", proxy.password);
}
