#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/kqocomm/codec/msg_header.h"

namespace kqocomm {

// Fields of one security (3): its key type, the field ids, and overrides (field ids with
// texts); the security is the description.
struct DataRequest {
    std::string security;
    int32_t keyType = 0;
    std::vector<int32_t> fieldIds;
    std::vector<int32_t> overrideIds;
    std::vector<std::string> overrideTexts;
};

// Fields of several securities (37): 1 to 10 securities, a key type each, the field ids and
// the overrides.
struct SeveralDataRequest {
    std::vector<std::string> securities;
    std::vector<int32_t> keyTypes;
    std::vector<int32_t> fieldIds;
    std::vector<int32_t> overrideIds;
    std::vector<std::string> overrideTexts;
};

// A look-up (13): three texts of at most 10, 80 and 80 characters. This service reads them as a
// ticker prefix, a part of the name and a kind ("Stock", "Index", "Fund" or empty for any).
struct LookupRequest {
    std::string ticker;
    std::string name;
    std::string kind;
};

// A day's raw ticks (75): the security in a 36-byte field, a value, then start and end
// (seconds since 1970; 0 for the start of today and for now), flags and the event types wanted
// (the events of the tick records; none: all).
struct RawTickRequest {
    std::string security;
    int32_t value = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t flags = 0;
    std::vector<int32_t> events;
};

std::optional<DataRequest> ParseDataRequest(const Message& message);
std::optional<SeveralDataRequest> ParseSeveralDataRequest(const Message& message);
std::optional<LookupRequest> ParseLookupRequest(const Message& message);
std::optional<RawTickRequest> ParseRawTickRequest(const Message& message);

}  // namespace kqocomm
