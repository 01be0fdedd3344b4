/*
 * Parses the bodies of data, look-up and raw tick requests into plain structs. Each parser reads
 * through a WireReader in body order and returns nullopt once a check fails, so a caller never
 * sees a half-filled request. The two data parsers share ReadFieldsAndOverrides for the tail their
 * bodies have in common.
 */
#include "services/kqocomm/codec/reference_requests.h"

#include "services/kqocomm/codec/wire_reader.h"

namespace kqocomm {
namespace {

constexpr size_t kReferenceSecurityLength = 31;
// Clients build these requests within 2047 bytes: no count of words or texts gets near this.
constexpr int32_t kMostFields = 1000;
constexpr int32_t kMostReferenceSecurities = 10;
constexpr size_t kRawTickSecurityField = 36;
constexpr int32_t kMostEvents = 16;

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// A count of fields, the field ids, a count of overrides, their ids and their texts.
template <typename Request>
bool ReadFieldsAndOverrides(WireReader& reader, Request* request) {
    const int32_t fields = reader.I32();
    // The range check comes before the cast to size_t, where a negative count would turn into a
    // huge one. At least one field is required.
    if (!reader.Ok() || !InRange(fields, 1, kMostFields)) return false;
    request->fieldIds = reader.I32s(static_cast<size_t>(fields));
    const int32_t overrides = reader.I32();
    // Unlike fields, overrides may be absent. Ids and texts share this one count, so
    // overrideIds[i] belongs to overrideTexts[i].
    if (!reader.Ok() || !InRange(overrides, 0, kMostFields)) return false;
    request->overrideIds = reader.I32s(static_cast<size_t>(overrides));
    request->overrideTexts = reader.CTexts(static_cast<size_t>(overrides), kReferenceSecurityLength);
    return reader.Ok();
}

}  // namespace

std::optional<DataRequest> ParseDataRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    DataRequest request;
    request.security = message.header.DescriptionText();
    request.keyType = reader.I32();
    // The key type must be read before this call, since the field count follows it in the body.
    // The security comes from the header, so the reader's state says nothing about it and it is
    // tested separately.
    if (request.security.empty() || !ReadFieldsAndOverrides(reader, &request)) return std::nullopt;
    return request;
}

std::optional<SeveralDataRequest> ParseSeveralDataRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    SeveralDataRequest request;
    const int32_t count = reader.I32();
    if (!reader.Ok() || !InRange(count, 1, kMostReferenceSecurities)) return std::nullopt;
    request.securities = reader.CTexts(static_cast<size_t>(count), kReferenceSecurityLength);
    // One count governs both lists: all the securities come first, then a key type for each in the
    // same order.
    request.keyTypes = reader.I32s(static_cast<size_t>(count));
    if (!reader.Ok() || !ReadFieldsAndOverrides(reader, &request)) return std::nullopt;
    return request;
}

std::optional<LookupRequest> ParseLookupRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    LookupRequest request;
    request.ticker = reader.CText(10);
    request.name = reader.CText(80);
    request.kind = reader.CText(80);
    if (!reader.Ok()) return std::nullopt;
    return request;
}

std::optional<RawTickRequest> ParseRawTickRequest(const Message& message) {
    WireReader reader(RequestBody(message));
    RawTickRequest request;
    request.security = reader.FixedText(kRawTickSecurityField);
    request.value = reader.I32();
    request.start = reader.I32();
    request.end = reader.I32();
    request.flags = reader.I32();
    const int32_t events = reader.I32();
    // Five words are read before this single check, which must pass before the event count sizes a
    // read. Zero events is valid and leaves the list empty.
    if (!reader.Ok() || request.security.empty() || !InRange(events, 0, kMostEvents))
        return std::nullopt;
    request.events = reader.I32s(static_cast<size_t>(events));
    if (!reader.Ok()) return std::nullopt;
    return request;
}

}  // namespace kqocomm
