#pragma once

#include <string_view>

// Whether the program may download and run what the address serves: an
// https address, or an http one on this computer (a loopback host:
// "localhost", 127.x.x.x or [::1]). Anything else, including plain http
// from another computer, where anyone on the way could swap the program
// that is about to run, is refused.
bool IsAcceptedUpgradeAddress(std::string_view address);
