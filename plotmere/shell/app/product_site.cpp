/*
 * Picks the profile's site address or, with a null profile or no stored value, the local one, and
 * strips every trailing slash.
 */
#include "plotmere/shell/app/product_site.h"

#include "platform/base/profile_store.h"

namespace {

constexpr const char* kOwnServerWebSite = "http://127.0.0.1:3991";

}  // namespace

std::string ProductSite(const platform::ProfileStore* profile) {
    std::string site = kOwnServerWebSite;
    if (profile != nullptr) site = profile->GetString("SETTINGS", "WEBSITE").value_or(site);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}
