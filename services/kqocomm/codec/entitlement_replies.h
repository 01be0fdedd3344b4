#pragma once

#include <cstdint>
#include <vector>

namespace kqocomm {

// The stand-in permits everything. Entitlement id 0 stands for "every entitlement": a user
// holds it, every security needs only it.

// Kind 67: six words: result 0, real-time data permitted (1), four zero words.
std::vector<uint8_t> RealtimePermissionReplyBody();

// Kind 70: result 0, one entry of 8 bytes: entitlement 0, permitted (1).
std::vector<uint8_t> AuthorizationReplyBody();

// Kind 71: one entitlement id: 0.
std::vector<uint8_t> UserEntitlementsReplyBody();

// Kinds 72 and 80: per security asked {its index, 1, entitlement 0}.
std::vector<uint8_t> SecurityEntitlementsReplyBody(int32_t securityCount);

// Kind 74: the logon is valid (result 0).
std::vector<uint8_t> LogonValidationReplyBody();

// Kind 22: no feature offered (a count of 0), so clients go on without cc texts or companion
// ticks.
std::vector<uint8_t> FeatureReplyBody();

}  // namespace kqocomm
