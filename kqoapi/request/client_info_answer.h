#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// Answers the service's client-information question (a 954 message) under the id it asked
// with: sub-code 1, the value, then the 16-byte record as given. The send result.
int SendClientInfoAnswer(bMonitor* context, std::int32_t requestId, std::int32_t value,
                         const unsigned char* record);

}  // namespace kqoapi
