#include <algorithm>

#include "services/kqocomm/codec/reference_replies.h"
#include "services/kqocomm/codec/reference_requests.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/server/reference_fields.h"
#include "services/kqocomm/server/request_answers.h"

// Reference data and look-ups: fields of one or several securities, securities by a text.

namespace kqocomm {
namespace {

// A look-up answers at most this many securities, far below what a client takes (2000).
constexpr size_t kMostLookupEntries = 100;

std::optional<std::optional<market::SecurityKind>> KindOf(const std::string& text) {
    if (text.empty()) return std::optional<market::SecurityKind>();
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower == "stock") return market::SecurityKind::Stock;
    if (lower == "fund") return market::SecurityKind::Fund;
    if (lower == "index") return market::SecurityKind::Index;
    return std::nullopt;
}

// Word A of a look-up entry: 1 stock, 2 fund, 3 index.
int32_t KindNumber(market::SecurityKind kind) {
    switch (kind) {
        case market::SecurityKind::Stock:
            return 1;
        case market::SecurityKind::Fund:
            return 2;
        case market::SecurityKind::Index:
            break;
    }
    return 3;
}

}  // namespace

Reply RequestAnswers::Data(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const auto parsed = ParseDataRequest(request);
    if (!parsed) return Refusal(requestId);
    const std::string securities[] = {parsed->security};
    const auto facts = market::DescribeSecurities(m_market, securities, m_clock.utcSeconds());
    if (!HasReferenceData(facts.front()))
        return {ReplyHeader(requestId, kCodeData, kStatusUnknownSecurity), {}};
    std::vector<std::string> texts;
    for (int32_t field : parsed->fieldIds) texts.push_back(ReferenceField(facts.front(), field));
    return {ReplyHeader(requestId, kCodeData, kStatusOk), DataReplyBody(texts)};
}

Reply RequestAnswers::SeveralData(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const auto parsed = ParseSeveralDataRequest(request);
    if (!parsed) return Refusal(requestId);
    std::vector<std::string> texts;
    for (const market::SecurityFacts& facts :
         market::DescribeSecurities(m_market, parsed->securities, m_clock.utcSeconds()))
        for (int32_t field : parsed->fieldIds) texts.push_back(ReferenceField(facts, field));
    return {ReplyHeader(requestId, kCodeSeveralData, kStatusOk),
            SeveralDataReplyBody(texts, static_cast<int32_t>(parsed->fieldIds.size()))};
}

Reply RequestAnswers::Lookup(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const auto parsed = ParseLookupRequest(request);
    if (!parsed) return Refusal(requestId);
    const auto kind = KindOf(parsed->kind);
    std::vector<LookupEntry> entries;
    if (kind) {
        for (const market::SecurityMatch& match : market::LookupSecurities(
                 m_market, parsed->ticker, parsed->name, *kind, kMostLookupEntries))
            entries.push_back({match.security, match.profile.name, KindNumber(match.profile.kind),
                               match.profile.groupId});
    }
    if (entries.empty()) return {ReplyHeader(requestId, kCodeLookup, kStatusNoData), {}};
    return {ReplyHeader(requestId, kCodeLookup, kStatusOk), LookupReplyBody(entries, 0, "")};
}

}  // namespace kqocomm
