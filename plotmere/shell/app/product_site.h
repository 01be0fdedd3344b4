#pragma once

#include <string>

namespace platform {
class ProfileStore;
}

// The product web site the program's help, video and template pages are on,
// without a trailing '/': SETTINGS "WEBSITE" when the profile has it, else
// the own server's web side, which serves the program's pages.
std::string ProductSite(const platform::ProfileStore* profile);
