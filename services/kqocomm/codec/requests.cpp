#include "services/kqocomm/codec/requests.h"

#include "services/kqocomm/codec/wire_reader.h"

namespace kqocomm {
namespace {

constexpr size_t kSecurityLength = 31;

bool ReadSecurities(WireReader& reader, int32_t count, std::vector<std::string>* out) {
    for (int32_t i = 0; i < count && reader.Ok(); ++i)
        out->push_back(reader.CText(kSecurityLength));
    return reader.Ok();
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Date texts are YYYYMMDD in a 32-byte slot.
int32_t DateFromText(const std::string& text) {
    if (text.size() != 8) return 0;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<HeaderRequest> ParseHeaderRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    HeaderRequest request;
    request.valueA = reader.I32();
    request.valueB = reader.I32();
    const int32_t count = reader.I32();
    if (!reader.Ok() || !InRange(count, 1, 10)) return std::nullopt;
    if (!ReadSecurities(reader, count, &request.securities)) return std::nullopt;
    return request;
}

std::optional<MonitorRequest> ParseMonitorRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    MonitorRequest request;
    const int32_t count = reader.I32();
    if (!reader.Ok() || !InRange(count, 1, 10)) return std::nullopt;
    if (!ReadSecurities(reader, count, &request.securities)) return std::nullopt;
    if (message.header.serviceCode == kCodeTickMonitorX) request.value = reader.I32();
    return request;
}

std::optional<StopRequest> ParseStopRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    const int32_t count = reader.I32();
    if (!reader.Ok() || !InRange(count, 1, 500)) return std::nullopt;
    StopRequest request;
    for (int32_t i = 0; i < count; ++i) request.monitorIds.push_back(reader.I32());
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<HistoryRequest> ParseHistoryRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    HistoryRequest request;
    const int32_t securities = reader.I32();
    request.maxPoints = reader.I32();
    reader.I32();  // always 3
    request.periodicity = reader.I32();
    request.startDate = DateFromText(reader.FixedText(32));
    request.endDate = DateFromText(reader.FixedText(32));
    if (!reader.Ok() || !InRange(securities, 1, 8)) return std::nullopt;
    if (!ReadSecurities(reader, securities, &request.securities)) return std::nullopt;
    for (int32_t i = 0; i < securities; ++i) request.keyTypes.push_back(reader.I32());
    for (int32_t i = 0; i < securities; ++i) request.currencyTypes.push_back(reader.I32());
    const int32_t fields = reader.I32();
    if (!reader.Ok() || !InRange(fields, 1, 5)) return std::nullopt;
    for (int32_t i = 0; i < fields; ++i) request.fieldIds.push_back(reader.I32());
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<TimeSeriesRequest> ParseTimeSeriesRequest(const Message& message) {
    TimeSeriesRequest request;
    request.security = message.header.DescriptionText();
    WireReader reader(RequestBody(message));
    // The first word is the caller's value; full headers carry it in the
    // sender's own byte order, so it is not read.
    reader.I32();
    request.flags = reader.U32();
    reader.I32();  // always 1
    request.keyType = reader.I32();
    if (!reader.Ok() || request.security.empty()) return std::nullopt;
    if ((request.flags & 0x102u) == 0) return request;
    std::array<int32_t, 4> parameters{};
    for (int32_t& word : parameters) word = reader.I32();
    if (!reader.Ok()) return std::nullopt;
    request.parameters = parameters;
    return request;
}

}  // namespace kqocomm
