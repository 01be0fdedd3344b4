#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kqocomm {

// The BER records of the custom VWAP subscriptions as the service reads and writes them. A
// record is a universal SEQUENCE whose members carry context-specific tags equal to their ids;
// arrays are constructed members holding one universal element each (records as SEQUENCEs); a
// record inside a record is its member tag, constructed, around the nested members.

// The topic strings of a SubscriptionRequest (1208): the UTF8Strings of its member [3]
// topicStringList; the other members are not read. Nullopt when the payload is not such a
// record.
std::optional<std::vector<std::string>> ParseSubscriptionTopics(std::span<const uint8_t> payload);

// The handles of a DesubscriptionRequest (1210): the INTEGERs of its member [0].
std::optional<std::vector<int64_t>> ParseDesubscriptionHandles(std::span<const uint8_t> payload);

// The results this service gives.
enum VwapResult : int32_t {
    kVwapSuccess = 0,
    kVwapRequestNotUnderstood = 1,  // the payload is not the request its type names
    kVwapUnknownSecurity = 2,
    kVwapTopicNotUnderstood = 3,
    kVwapTooManySubscriptions = 4,  // the client holds 10000 already
    kVwapUnknownSubscription = 5,   // a handle this client does not hold
};

// ResultCode: [0] result, [1] resultText when there is one.
struct ResultCode {
    int32_t result = 0;
    std::string text;
};

// SubscriptionResult: [0] uts, [1] resultCode, [2] subscriptionStreamId, [3] subscriptionHandle.
struct SubscriptionOutcome {
    std::string uts;
    ResultCode code;
    int64_t streamId = 0;
    int64_t handle = 0;
};

// DesubscriptionResult: [0] resultCode, [1] subscriptionHandle.
struct DesubscriptionOutcome {
    ResultCode code;
    int64_t handle = 0;
};

// SubscriptionResponse (1209): [0] the results.
std::vector<uint8_t> SubscriptionResponsePayload(std::span<const SubscriptionOutcome> results);
// DesubscriptionResponse (1211): [0] the results.
std::vector<uint8_t> DesubscriptionResponsePayload(std::span<const DesubscriptionOutcome> results);

}  // namespace kqocomm
