#include "services/kqocomm/codec/entitlement_requests.h"

#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_reader.h"

namespace kqocomm {
namespace {

constexpr size_t kSecurityLength = 31;
constexpr int32_t kMostSecurities = 10;
// Two features exist; a count beyond a handful is no request a client builds.
constexpr int32_t kMostFeatures = 32;

size_t ValueCount(int32_t code) {
    switch (code) {
        case kCodeRealtimePermission:
        case kCodeValidateLogon:
            return 6;
        case kCodeAuthorization:
        case kCodeUserEntitlements:
            return 5;
        default:
            return 0;
    }
}

}  // namespace

std::optional<std::vector<int32_t>> ParseValuesRequest(const Message& message) {
    const size_t count = ValueCount(message.header.serviceCode);
    WireReader reader(RequestBody(message));
    std::vector<int32_t> values = reader.I32s(count);
    if (count == 0 || !reader.Ok()) return std::nullopt;
    return values;
}

std::optional<SecurityEntitlementsRequest> ParseSecurityEntitlementsRequest(
    const Message& message) {
    WireReader reader(RequestBody(message));
    SecurityEntitlementsRequest request;
    if (message.header.serviceCode == kCodeUserSecurityEntitlements) {
        request.first = reader.I32();
        request.second = reader.I32();
    }
    const int32_t count = reader.I32();
    if (!reader.Ok() || count < 1 || count > kMostSecurities) return std::nullopt;
    request.values = reader.I32s(static_cast<size_t>(count));
    request.securities = reader.CTexts(static_cast<size_t>(count), kSecurityLength);
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<std::vector<int32_t>> ParseFeatureRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    const int32_t count = reader.I32();
    if (!reader.Ok() || count < 0 || count > kMostFeatures) return std::nullopt;
    std::vector<int32_t> features;
    for (int32_t i = 0; i < count; ++i) {
        features.push_back(reader.I32());
        reader.I32();
    }
    if (!reader.Ok()) return std::nullopt;
    return features;
}

std::optional<ParameterSetting> ParseParameterSetting(const Message& message) {
    WireReader reader(message.body);
    ParameterSetting setting;
    setting.name = reader.I32();
    if (!reader.Ok()) return std::nullopt;
    setting.values = reader.I32s(reader.Remaining() / 4);
    return setting;
}

}  // namespace kqocomm
