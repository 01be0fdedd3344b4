#pragma once

#include <cstdint>

namespace kqoapi {

// The packed version a.b.c.d of a grant's description ("Version a.b.c.d", at most 32 bytes
// read): 1.6.2.0 for text of servers too old to say "Version ", 0 for none (null or empty),
// 1.17.0.0 when the major or minor part is missing or out of range. A missing or bad third or
// fourth part counts as 0. Parts above 255 are out of range: packed they would spill into their
// neighbour.
std::int32_t bMonitorVersionFromText(const char* text);

}  // namespace kqoapi
