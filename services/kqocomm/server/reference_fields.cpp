#include "services/kqocomm/server/reference_fields.h"

#include <cstdio>

#include "industries/industry_tables.h"
#include "services/kqocomm/codec/field_ids.h"

namespace kqocomm {
namespace {

constexpr std::string_view kCurrencyWord = " Currency";

bool IsCurrency(const std::string& security) {
    return security.size() > kCurrencyWord.size() && security.ends_with(kCurrencyWord);
}

std::string Ticker(const std::string& security) {
    return security.substr(0, security.rfind(' '));
}

std::string KindText(market::SecurityKind kind) {
    switch (kind) {
        case market::SecurityKind::Stock:
            return "Stock";
        case market::SecurityKind::Fund:
            return "Fund";
        case market::SecurityKind::Index:
            break;
    }
    return "Index";
}

std::string Price(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string GroupText(int32_t groupId, bool sector) {
    const industries::IndustryGroup* group = industries::FindIndustryGroup(groupId);
    if (group == nullptr) return {};
    if (!sector) return std::string(group->name);
    const industries::Sector* owner = industries::FindSector(group->sectorId);
    return owner != nullptr ? std::string(owner->name) : std::string();
}

std::string QuoteField(const market::QuoteSnapshot& q, int32_t fieldId) {
    switch (fieldId) {
        case kFieldLastPrice:
            return Price(q.last);
        case kFieldOpen:
        case kFieldOpenPrice:
            return Price(q.open);
        case kFieldHigh:
        case kFieldHighPrice:
            return Price(q.high);
        case kFieldLow:
        case kFieldLowPrice:
            return Price(q.low);
        case kFieldClose:
            return Price(q.previousClose);
        case kFieldVolume:
        case kFieldHistoryVolume:
            return std::to_string(q.volume);
        default:
            return {};
    }
}

}  // namespace

bool HasReferenceData(const market::SecurityFacts& facts) {
    return facts.profile.has_value() || IsCurrency(facts.security);
}

std::string ReferenceField(const market::SecurityFacts& facts, int32_t fieldId) {
    if (!HasReferenceData(facts)) return {};
    switch (fieldId) {
        case kFieldTimeZoneOffset:
            return "0";
        case kFieldTicker:
            return Ticker(facts.security);
        default:
            break;
    }
    if (!facts.profile) {
        if (fieldId == kFieldName) return Ticker(facts.security) + " CURRENCY";
        return fieldId == kFieldSecurityType ? "Currency" : "";
    }
    switch (fieldId) {
        case kFieldName:
            return facts.profile->name;
        case kFieldSecurityType:
            return KindText(facts.profile->kind);
        case kFieldIndustryGroup:
            return GroupText(facts.profile->groupId, false);
        case kFieldSector:
            return GroupText(facts.profile->groupId, true);
        default:
            return facts.quote.known ? QuoteField(facts.quote, fieldId) : "";
    }
}

}  // namespace kqocomm
