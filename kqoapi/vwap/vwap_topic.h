#pragma once

#include <string>

namespace kqoapi {

// VWAP field ids: the vendor's own VWAP and the market's.
inline constexpr int k_VWAP_FIELD_OSTRANE = 94;
inline constexpr int k_VWAP_FIELD_MARKET = 108;

// The topic of a custom VWAP subscription, in the form the service resolves:
//   \KQO\API.VWAP\<security> <key name>\VWAP_TYPE=<type>[&<override>=<value>...]?
// where key types 701-743 and 750 have names (743 an empty one) and any other is written
// "\KEYTYPE=<number>&" in place of " <key name>\". The security and each override value are
// 32-octet fields, ended by a NUL or by their 32nd octet and trimmed of white space; override
// field ids without a name are written in lower-case hexadecimal.
// Returns 0 with the topic, or -1996 (topic untouched) for a VWAP field other than 94 and 108, a
// null security, a negative override count, or overrides without their arrays.
int buildVwapTopicString(std::string* topic, int vwapFieldId, int keyType, const char* security,
                         int overrideCount, const int* overrideFieldIds,
                         const char* overrideValues);

}  // namespace kqoapi
