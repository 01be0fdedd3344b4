#pragma once

#include <string>

// The data feed's service name (ZEBGetServiceName, at most 255 characters),
// which menus, the about box and status texts show.
std::string FeedServiceName();
