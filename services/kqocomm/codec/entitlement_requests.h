#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/kqocomm/codec/msg_header.h"

namespace kqocomm {

// Permission, authorization, user entitlements and logon validation (67, 70, 71, 74): a fixed
// number of words (six for 67 and 74, five for 70 and 71) this service reads but does not
// weigh: it permits everything.
std::optional<std::vector<int32_t>> ParseValuesRequest(const Message& message);

// Entitlements of securities (72), and for a user (80, two words in front): a count of 1 to
// 10, a value per security, the securities.
struct SecurityEntitlementsRequest {
    int32_t first = 0;
    int32_t second = 0;
    std::vector<int32_t> values;
    std::vector<std::string> securities;
};
std::optional<SecurityEntitlementsRequest> ParseSecurityEntitlementsRequest(const Message& message);

// Features asked (22): a count, then per feature its number and a zero word.
std::optional<std::vector<int32_t>> ParseFeatureRequest(const Message& message);

// A parameter of the administrative message 993: its name (the first word) and the words that
// follow it.
struct ParameterSetting {
    int32_t name = 0;
    std::vector<int32_t> values;
};
// nullopt for a body without a name.
std::optional<ParameterSetting> ParseParameterSetting(const Message& message);

}  // namespace kqocomm
