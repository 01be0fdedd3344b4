#include "services/kqocomm/server/request_answers.h"

#include "services/kqocomm/codec/entitlement_replies.h"
#include "services/kqocomm/codec/entitlement_requests.h"
#include "services/kqocomm/codec/requests.h"

namespace kqocomm {

std::optional<Reply> RequestAnswers::Answer(const Message& request) {
    switch (request.header.serviceCode) {
        case kCodeHeader:
        case kCodeTypedHeader:
        case kCodeHeaderX:
        case kCodeTypedHeaderX:
            return Headers(request);
        case kCodeData:
            return Data(request);
        case kCodeSeveralData:
            return SeveralData(request);
        case kCodeLookup:
            return Lookup(request);
        case kCodeRealtimePermission:
        case kCodeAuthorization:
        case kCodeUserEntitlements:
        case kCodeSecurityEntitlements:
        case kCodeValidateLogon:
        case kCodeUserSecurityEntitlements:
            return Entitlements(request);
        case kCodeFeatures:
            return Features(request);
        case kCodeFullHistory:
        case kCodeFullHistoryX:
        case kCodeMultipleHistory:
            return FullHistory(request);
        case kCodeHistory:
        case kCodeExtendedHistory:
            return Points(request);
        case kCodeTimeSeries:
            return TimeSeries(request);
        case kCodeTickSeries:
            return Ticks(request);
        case kCodeRawTicks:
            return RawTicks(request);
        default:
            return std::nullopt;
    }
}

Reply RequestAnswers::Headers(const Message& request) {
    const auto parsed = ParseHeaderRequest(request);
    if (!parsed) return Refusal(request.header.requestId);
    std::vector<QuoteSnapshot> quotes;
    for (const std::string& security : parsed->securities)
        quotes.push_back(m_market.Quote(security, m_clock.utcSeconds()));
    const int32_t kind = request.header.serviceCode;
    return {ReplyHeader(request.header.requestId, kind, kStatusOk),
            kind == kCodeTypedHeaderX ? ExtendedHeaderReplyBody(quotes) : HeaderReplyBody(quotes)};
}

Reply RequestAnswers::Entitlements(const Message& request) {
    const int32_t kind = request.header.serviceCode;
    const MsgHeader header = ReplyHeader(request.header.requestId, kind, kStatusOk);
    if (kind == kCodeSecurityEntitlements || kind == kCodeUserSecurityEntitlements) {
        const auto parsed = ParseSecurityEntitlementsRequest(request);
        if (!parsed) return Refusal(request.header.requestId);
        return {header,
                SecurityEntitlementsReplyBody(static_cast<int32_t>(parsed->securities.size()))};
    }
    if (!ParseValuesRequest(request)) return Refusal(request.header.requestId);
    switch (kind) {
        case kCodeRealtimePermission:
            return {header, RealtimePermissionReplyBody()};
        case kCodeAuthorization:
            return {header, AuthorizationReplyBody()};
        case kCodeUserEntitlements:
            return {header, UserEntitlementsReplyBody()};
        default:
            return {header, LogonValidationReplyBody()};
    }
}

Reply RequestAnswers::Features(const Message& request) {
    if (!ParseFeatureRequest(request)) return Refusal(request.header.requestId);
    return {ReplyHeader(request.header.requestId, kCodeFeatures, kStatusOk), FeatureReplyBody()};
}

}  // namespace kqocomm
