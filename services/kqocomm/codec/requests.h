#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/kqocomm/codec/msg_header.h"

namespace kqocomm {

// Service codes: the request kinds clients send (type 950) and the tick reply kind.
enum ServiceCode : int32_t {
    kCodeHeader = 1,
    kCodeTickMonitor = 2,
    kCodeData = 3,
    kCodeTicks = 4,
    kCodeStopMonitor = 5,
    kCodeStopAll = 6,
    kCodeTickSeries = 7,
    kCodeHistory = 8,
    kCodeLookup = 13,
    kCodeResumeMonitor = 14,
    kCodeTypedHeader = 15,
    kCodeTypedMonitor = 16,
    kCodeClientInfo = 17,
    kCodeFeatures = 22,
    kCodeExtendedHistory = 28,
    kCodeTimeSeries = 30,
    kCodeSeveralData = 37,
    kCodeHeaderX = 38,
    kCodeMultipleHistory = 46,
    kCodeTypedMonitorX = 49,
    kCodeTickMonitorX = 50,
    kCodeFullHistory = 61,
    kCodeRealtimePermission = 67,
    kCodeEnhancedMonitor = 68,
    kCodeStopEnhanced = 69,
    kCodeAuthorization = 70,
    kCodeUserEntitlements = 71,
    kCodeSecurityEntitlements = 72,
    kCodeValidateLogon = 74,
    kCodeRawTicks = 75,
    kCodeUserSecurityEntitlements = 80,
    kCodeTypedHeaderX = 87,
    kCodeFullHistoryX = 95,
};

// Headers: 1 (count, securities), 15 and 87 (count, key types, securities), 38 (two values,
// count, securities).
struct HeaderRequest {
    int32_t valueA = 0;
    int32_t valueB = 0;
    std::vector<int32_t> keyTypes;
    std::vector<std::string> securities;
};

// Tick monitors: 2 (count, securities), 50 (and a value), 16 and 49 (count, key types,
// securities), 68 (count, key types, securities, a value, a field count, the field ids).
struct MonitorRequest {
    std::vector<int32_t> keyTypes;
    std::vector<std::string> securities;
    int32_t value = 0;
    std::vector<int32_t> fieldIds;
};

// Monitors resumed by id (14): per id 16 bytes, the id and 12 bytes of text.
struct ResumeRequest {
    std::vector<int32_t> monitorIds;
    std::vector<std::string> texts;
};

// Stops: 5 (count, ids), 69 (and a field count, the field ids).
struct StopRequest {
    std::vector<int32_t> monitorIds;
    std::vector<int32_t> fieldIds;
};

// Histories of several securities and fields: 61 and 95 (with a currency type per
// security), 46 (without).
struct HistoryRequest {
    int32_t maxPoints = 0;
    int32_t periodicity = 0;
    int32_t startDate = 0;  // YYYYMMDD
    int32_t endDate = 0;
    std::vector<std::string> securities;
    std::vector<int32_t> keyTypes;
    std::vector<int32_t> currencyTypes;
    std::vector<int32_t> fieldIds;
};

// The five values of a one-field history (8 and 28), as this service reads them; the
// security is the description.
struct PointsRequest {
    std::string security;
    int32_t fieldId = 0;
    int32_t startDate = 0;  // YYYYMMDD
    int32_t endDate = 0;
    int32_t periodicity = 0;
    int32_t maxPoints = 0;
};

struct TimeSeriesRequest {
    std::string security;
    int32_t keyType = 0;
    uint32_t flags = 0;
    // start time, end time (seconds since 1970), minutes per bar, and a fourth word
    std::optional<std::array<int32_t, 4>> parameters;
};

// Intraday ticks (7): start and end, seconds since 1970; both 0 (and an unreadable start, see
// ParseTicksRequest) mean today so far.
struct TicksRequest {
    std::string security;
    int32_t start = 0;
    int32_t end = 0;
};

// Each parser takes a request message and reads its body up to the trailer; nullopt for a body
// that does not hold what its service code promises, or for a code it does not read.
std::optional<HeaderRequest> ParseHeaderRequest(const Message& message);
std::optional<MonitorRequest> ParseMonitorRequest(const Message& message);
std::optional<ResumeRequest> ParseResumeRequest(const Message& message);
std::optional<StopRequest> ParseStopRequest(const Message& message);
std::optional<HistoryRequest> ParseHistoryRequest(const Message& message);
std::optional<PointsRequest> ParsePointsRequest(const Message& message);
std::optional<TimeSeriesRequest> ParseTimeSeriesRequest(const Message& message);
// A full header carries the start in the sender's own byte order (only the end is turned to
// network order), so from such a message only the end is read and the start is 0.
std::optional<TicksRequest> ParseTicksRequest(const Message& message);

}  // namespace kqocomm
