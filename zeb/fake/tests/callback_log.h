#pragma once

#include <cstdint>
#include <vector>

// What the fake adapter's data callbacks were called with, in order.
namespace zebfake_testing {

struct Call {
    uint32_t handle;
    int32_t reason;
    uint32_t user;
    bool operator==(const Call&) const = default;
};

inline std::vector<Call> g_calls;

inline void LogCall(uint32_t handle, int32_t reason, uint32_t user) {
    g_calls.push_back({handle, reason, user});
}

}  // namespace zebfake_testing
