/*
 * Parses header, monitor, resume, stop, history, time series and tick requests into structs. The
 * service code in the message header selects which optional parts a body has, and the reads must
 * follow the body's order exactly, because each one starts where the last ended. Counts are
 * checked before they size a read, and a failed check gives nullopt instead of a partial request.
 * ReadSecurities holds the part that header and monitor requests share.
 */
#include "services/kqocomm/codec/requests.h"

#include "services/kqocomm/codec/wire_reader.h"

namespace kqocomm {
namespace {

constexpr size_t kSecurityLength = 31;
constexpr int32_t kMostSecurities = 10;
constexpr int32_t kMostResumedMonitors = 1000;
constexpr int32_t kMostStoppedMonitors = 500;

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Date texts are YYYYMMDD in a 32-byte slot.
int32_t DateFromText(const std::string& text) {
    // The digits are checked but not the calendar: "20240131" gives 20240131, and so would a month
    // of 13 pass. Any other length, or a character that is no digit, gives 0.
    if (text.size() != 8) return 0;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Lists the codes without key types, so every code not named here counts as typed. A new untyped
// code passed to ReadSecurities must be added, or its securities would be read as key types.
bool IsTyped(int32_t code) {
    return code != kCodeHeader && code != kCodeHeaderX && code != kCodeTickMonitor &&
           code != kCodeTickMonitorX;
}

// A count of 1 to 10, then for typed requests a key type each, then the securities.
bool ReadSecurities(WireReader& reader, int32_t code, std::vector<int32_t>* keyTypes,
                    std::vector<std::string>* securities) {
    const int32_t count = reader.I32();
    // A failed read and a count outside the range are both refused before the cast to size_t,
    // which would make a negative count huge.
    if (!reader.Ok() || !InRange(count, 1, kMostSecurities)) return false;
    // For untyped codes the key types stay empty, so callers can't assume one per security.
    if (IsTyped(code)) *keyTypes = reader.I32s(static_cast<size_t>(count));
    *securities = reader.CTexts(static_cast<size_t>(count), kSecurityLength);
    return reader.Ok();
}

}  // namespace

std::optional<HeaderRequest> ParseHeaderRequest(const Message& message) {
    const int32_t code = message.header.serviceCode;
    if (code != kCodeHeader && code != kCodeTypedHeader && code != kCodeHeaderX &&
        code != kCodeTypedHeaderX)
        return std::nullopt;
    WireReader reader(RequestBody(message));
    HeaderRequest request;
    // These two words stand ahead of the count; without reading them first, the first value would
    // be taken for the number of securities.
    if (code == kCodeHeaderX) {
        request.valueA = reader.I32();
        request.valueB = reader.I32();
    }
    if (!ReadSecurities(reader, code, &request.keyTypes, &request.securities)) return std::nullopt;
    return request;
}

std::optional<MonitorRequest> ParseMonitorRequest(const Message& message) {
    const int32_t code = message.header.serviceCode;
    if (code != kCodeTickMonitor && code != kCodeTickMonitorX && code != kCodeTypedMonitor &&
        code != kCodeTypedMonitorX && code != kCodeEnhancedMonitor)
        return std::nullopt;
    WireReader reader(RequestBody(message));
    MonitorRequest request;
    if (!ReadSecurities(reader, code, &request.keyTypes, &request.securities)) return std::nullopt;
    // The value follows the securities, so it can only be read after ReadSecurities. Its success
    // is checked by the last test of the function.
    if (code == kCodeTickMonitorX) request.value = reader.I32();
    if (code == kCodeEnhancedMonitor) {
        request.value = reader.I32();
        const int32_t fields = reader.I32();
        if (!reader.Ok() || fields < 1) return std::nullopt;
        request.fieldIds = reader.I32s(static_cast<size_t>(fields));
    }
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<ResumeRequest> ParseResumeRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    const int32_t count = reader.I32();
    if (!reader.Ok() || !InRange(count, 1, kMostResumedMonitors)) return std::nullopt;
    ResumeRequest request;
    // Ids and texts alternate in the body, 16 bytes per monitor, so they are read in pairs and the
    // two lists stay equally long. The loop ends early once the reader fails, and the check after
    // it drops what was gathered.
    for (int32_t i = 0; i < count && reader.Ok(); ++i) {
        request.monitorIds.push_back(reader.I32());
        request.texts.push_back(reader.FixedText(12));
    }
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<StopRequest> ParseStopRequest(const Message& message) {
    const int32_t code = message.header.serviceCode;
    WireReader reader(RequestBody(message));
    const int32_t count = reader.I32();
    if (!reader.Ok() || !InRange(count, 1, kMostStoppedMonitors)) return std::nullopt;
    StopRequest request;
    request.monitorIds = reader.I32s(static_cast<size_t>(count));
    // Only this code has field ids behind the monitor ids; any other is read as the plain form,
    // since the code isn't checked here.
    if (code == kCodeStopEnhanced) {
        const int32_t fields = reader.I32();
        if (!reader.Ok() || fields < 1) return std::nullopt;
        request.fieldIds = reader.I32s(static_cast<size_t>(fields));
    }
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<HistoryRequest> ParseHistoryRequest(const Message& message) {
    const int32_t code = message.header.serviceCode;
    if (code != kCodeFullHistory && code != kCodeFullHistoryX && code != kCodeMultipleHistory)
        return std::nullopt;
    WireReader reader(RequestBody(message));
    HistoryRequest request;
    const int32_t securities = reader.I32();
    request.maxPoints = reader.I32();
    // The word is read only to step over it; without this the periodicity and both dates would be
    // taken from the wrong place.
    reader.I32();  // always 3
    request.periodicity = reader.I32();
    // A date text that can't be read becomes 0 and does not refuse the request. Each slot takes
    // its full 32 bytes whatever the text's length.
    request.startDate = DateFromText(reader.FixedText(32));
    request.endDate = DateFromText(reader.FixedText(32));
    // The count is the first word but is tested only here, after the fixed part, because nothing
    // before this depends on it.
    if (!reader.Ok() || !InRange(securities, 1, 8)) return std::nullopt;
    const auto count = static_cast<size_t>(securities);
    request.securities = reader.CTexts(count, kSecurityLength);
    request.keyTypes = reader.I32s(count);
    // Code 46 has no currency types; reading them anyway would swallow the field count and the ids
    // behind it.
    if (code != kCodeMultipleHistory) request.currencyTypes = reader.I32s(count);
    const int32_t fields = reader.I32();
    if (!reader.Ok() || !InRange(fields, 1, 5)) return std::nullopt;
    request.fieldIds = reader.I32s(static_cast<size_t>(fields));
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<PointsRequest> ParsePointsRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    PointsRequest request;
    request.security = message.header.DescriptionText();
    request.fieldId = reader.I32();
    // Dates are binary words here, not texts as in ParseHistoryRequest, and are passed on without
    // a check of their form.
    request.startDate = reader.I32();
    request.endDate = reader.I32();
    request.periodicity = reader.I32();
    request.maxPoints = reader.I32();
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
    // Either of the two bits in 0x102 announces four more words: flags 0x100 leads to reading
    // them, flags 0x001 returns here with parameters unset.
    if ((request.flags & 0x102u) == 0) return request;
    std::array<int32_t, 4> parameters{};
    for (int32_t& word : parameters) word = reader.I32();
    if (!reader.Ok()) return std::nullopt;
    // Set only after all four words were read, so parameters holds either the complete set or
    // nothing.
    request.parameters = parameters;
    return request;
}

std::optional<TicksRequest> ParseTicksRequest(const Message& message) {
    TicksRequest request;
    request.security = message.header.DescriptionText();
    WireReader reader(RequestBody(message));
    // The start is read from either form of message, because the end lies behind it; whether it is
    // used is decided below.
    const int32_t start = reader.I32();
    request.end = reader.I32();
    if (!reader.Ok() || request.security.empty()) return std::nullopt;
    if (message.compact) request.start = start;
    return request;
}

}  // namespace kqocomm
