#pragma once

#include <string>

namespace platform {

// Starts a program without arguments as a service of its own: in a new session, with standard
// input and output on the null device and none of the caller's other descriptors. Nobody waits
// for it and it outlives its starter; once ended it is reaped by a later launch. False when it
// could not be started.
bool LaunchDetached(const std::string& path);

}  // namespace platform
