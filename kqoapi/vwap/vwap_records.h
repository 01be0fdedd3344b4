/*
 * Describes each BER record as a plain struct whose static berMembers() returns a tuple of tag,
 * member pointer and, for text, formatting mode. The responses nest: a response holds a vector of
 * results, and each result holds a ResultCode whose number passes through berFromInt. The tags tie
 * the members to the encoded form, so renumbering one changes what is sent or understood.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "kqoapi/groups/fnd/fndat_formattingmode.h"
#include "kqoapi/groups/fnd/fndm_bermember.h"

// The BER records of the custom VWAP subscriptions: the requests KQOAPI
// sends (1208, 1210) and the responses it reads (1209, 1211). Members carry
// context-specific tags equal to their ids; a record nested in a record is
// its member tag around the nested members (fndm_BerEncoder).
namespace OstraneLP::vwap {

struct SubscriptionRequest {
    std::vector<std::string> availableDataDictionaryList;
    bool downloadDataDictionary = false;
    bool resolveRequired = false;
    std::vector<std::string> topicStringList;

    // A new data member is compared by the defaulted operator== at once, but it needs its own
    // entry with an unused tag here.
    static constexpr auto berMembers() {
        using R = SubscriptionRequest;
        return std::tuple{
            fndm_berMember(0, &R::availableDataDictionaryList, fndat_FormattingMode::TEXT),
            fndm_berMember(1, &R::downloadDataDictionary), fndm_berMember(2, &R::resolveRequired),
            fndm_berMember(3, &R::topicStringList, fndat_FormattingMode::TEXT)};
    }
    bool operator==(const SubscriptionRequest&) const = default;
};

struct DesubscriptionRequest {
    // Despite the singular name this is a list, so one request can carry several handles.
    std::vector<std::int64_t> subscriptionHandle;

    static constexpr auto berMembers() {
        return std::tuple{fndm_berMember(0, &DesubscriptionRequest::subscriptionHandle)};
    }
    bool operator==(const DesubscriptionRequest&) const = default;
};

// Only the range is fixed; 0 is success, any other value a failure the
// service names in resultText.
enum class Result { SUCCESS = 0, LAST = 13 };

// Accepts 0 to 13; for -1 or 14 it returns -1 and leaves the value untouched. Numbers such as 5
// have no enumerator but are still valid values, as the enum's underlying type is int, so a switch
// over Result needs a default.
inline int berFromInt(Result* value, int number) {
    if (number < 0 || number > static_cast<int>(Result::LAST)) return -1;
    *value = static_cast<Result>(number);
    return 0;
}

struct ResultCode {
    Result result = Result::SUCCESS;
    // Optional, so that a missing text can be told from an empty one.
    std::optional<std::string> resultText;
    std::optional<std::string> sourceId;

    static constexpr auto berMembers() {
        using R = ResultCode;
        return std::tuple{fndm_berMember(0, &R::result),
                          fndm_berMember(1, &R::resultText, fndat_FormattingMode::TEXT),
                          fndm_berMember(2, &R::sourceId, fndat_FormattingMode::TEXT)};
    }
    bool operator==(const ResultCode&) const = default;
};

struct SubscriptionResult {
    std::string uts;
    // Check this before the two ids below: DecodeSubscriptionResponse uses them only when the
    // result is 0.
    ResultCode resultCode;
    std::int64_t subscriptionStreamId = 0;
    std::int64_t subscriptionHandle = 0;

    static constexpr auto berMembers() {
        using R = SubscriptionResult;
        return std::tuple{fndm_berMember(0, &R::uts, fndat_FormattingMode::TEXT),
                          fndm_berMember(1, &R::resultCode),
                          fndm_berMember(2, &R::subscriptionStreamId),
                          fndm_berMember(3, &R::subscriptionHandle)};
    }
    bool operator==(const SubscriptionResult&) const = default;
};

struct SubscriptionResponse {
    // The type allows none or several results; DecodeSubscriptionResponse rejects both cases.
    std::vector<SubscriptionResult> subscriptionResult;

    static constexpr auto berMembers() {
        return std::tuple{fndm_berMember(0, &SubscriptionResponse::subscriptionResult)};
    }
    bool operator==(const SubscriptionResponse&) const = default;
};

struct DesubscriptionResult {
    ResultCode resultCode;
    // DecodeDesubscriptionResponse reads only the result code, so this handle isn't compared with
    // the one requested.
    std::int64_t subscriptionHandle = 0;

    static constexpr auto berMembers() {
        using R = DesubscriptionResult;
        return std::tuple{fndm_berMember(0, &R::resultCode),
                          fndm_berMember(1, &R::subscriptionHandle)};
    }
    bool operator==(const DesubscriptionResult&) const = default;
};

struct DesubscriptionResponse {
    // As with subscriptions, the decoder of the reply takes exactly one entry.
    std::vector<DesubscriptionResult> desubscriptionResult;

    static constexpr auto berMembers() {
        return std::tuple{fndm_berMember(0, &DesubscriptionResponse::desubscriptionResult)};
    }
    bool operator==(const DesubscriptionResponse&) const = default;
};

}  // namespace OstraneLP::vwap
