#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/kqocomm/codec/msg_header.h"

namespace kqocomm {

// Service codes this service handles: request kinds, and the tick reply kind.
enum ServiceCode : int32_t {
    kCodeTickMonitor = 2,
    kCodeStopMonitor = 5,
    kCodeStopAll = 6,
    kCodeClientInfo = 17,
    kCodeTimeSeries = 30,
    kCodeHeaderX = 38,
    kCodeTickMonitorX = 50,
    kCodeFullHistory = 61,
    kCodeTicks = 4,
};

struct HeaderRequest {
    int32_t valueA = 0;
    int32_t valueB = 0;
    std::vector<std::string> securities;
};

struct MonitorRequest {
    std::vector<std::string> securities;
    int32_t value = 0;
};

struct StopRequest {
    std::vector<int32_t> monitorIds;
};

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

struct TimeSeriesRequest {
    std::string security;
    int32_t keyType = 0;
    uint32_t flags = 0;
    // start time, end time (seconds since 1970), minutes per bar, and a fourth word
    std::optional<std::array<int32_t, 4>> parameters;
};

// Each parser takes a request message and reads its body up to the trailer;
// nullopt for a body that does not hold what its service code promises.
std::optional<HeaderRequest> ParseHeaderRequest(const Message& message);
std::optional<MonitorRequest> ParseMonitorRequest(const Message& message);
std::optional<StopRequest> ParseStopRequest(const Message& message);
std::optional<HistoryRequest> ParseHistoryRequest(const Message& message);
std::optional<TimeSeriesRequest> ParseTimeSeriesRequest(const Message& message);

}  // namespace kqocomm
