/*
 * Builds the topic string of a custom VWAP subscription from a field id, a security with its key
 * type and a list of overrides. The arguments are checked first, then the text grows from left to
 * right in a local string that is moved to the caller at the end, so a refused call leaves the
 * caller's topic alone.
 */
#include "kqoapi/vwap/vwap_topic.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace kqoapi {
namespace {

constexpr int kNullArgument = -1996;
constexpr int kTextField = 32;
constexpr int kFirstNamedKeyType = 701;
constexpr int kLastNamedKeyType = 743;
constexpr int kUniqueKeyType = 750;

// Indexed by key type minus 701, so the order matters: 702 is CUSIP and 710 is ISIN.
constexpr const char* kKeyTypeNames[] = {
    "TCM",    "CUSIP",  "EUROCLR",   "ISMA",     "SEDOL1", "SEDOL2",  "CEDEL",  "WERTP",
    "RGA",    "ISIN",   "DUTCH",     "VALOREN",  "FRENCH", "COMNUM",  "CUSIP8", "JAPAN",
    "BELG",   "DENMRK", "AUSTRIA",   "LUXEMBRG", "SWEDEN", "NORWAY",  "ITALY",  "JNCOMNUM",
    "SPAIN",  "FIRMID", "MISC",      "AIBD",     "CINS",   "TICKERX", "CUSIPX", "SCM",
    "TICKER", "STCM",   "TICKERDIV", "CLIENT",   "TCA",    "IRISH",   "CATS",   "OBJECTID",
    "CURVE",  "APIR",   ""};
// A name added or dropped without moving the range limits stops the build instead of causing reads
// past the table.
static_assert(std::size(kKeyTypeNames) == kLastNamedKeyType - kFirstNamedKeyType + 1);

struct OverrideName {
    int fieldId;
    const char* name;
};

constexpr OverrideName kOverrideNames[] = {
    {5821, "VWAP_START_TIME"}, {5822, "VWAP_END_TIME"},  {22358, "VWAP_MIN_PX"},
    {22359, "VWAP_MAX_PX"},    {22360, "VWAP_MIN_SIZE"}, {22361, "VWAP_MAX_SIZE"},
};

bool IsTopicSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A 32-octet text field: up to its NUL or its 32nd octet, without surrounding white space.
std::string_view FieldText(const char* field) {
    // strnlen keeps the read within 32 octets when the text fills the field and has no NUL. The
    // view points into the caller's field and must not outlive it.
    std::string_view text(field, strnlen(field, kTextField));
    while (!text.empty() && IsTopicSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTopicSpace(text.back())) text.remove_suffix(1);
    return text;
}

const char* KeyTypeName(int keyType) {
    if (keyType >= kFirstNamedKeyType && keyType <= kLastNamedKeyType)
        return kKeyTypeNames[keyType - kFirstNamedKeyType];
    // Null tells the caller to write the key type as a number.
    return keyType == kUniqueKeyType ? "KQOUNIQUE" : nullptr;
}

void AppendOverrideName(std::string& topic, int fieldId) {
    for (const OverrideName& known : kOverrideNames) {
        if (known.fieldId == fieldId) {
            topic += known.name;
            return;
        }
    }
    char hex[16];
    // Field 5823 has no name and becomes "16bf". An unsigned int of 32 bits needs 8 digits and a
    // NUL, well within the 16 characters.
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(fieldId));
    topic += hex;
}

}  // namespace

int buildVwapTopicString(std::string* topic, int vwapFieldId, int keyType, const char* security,
                         int overrideCount, const int* overrideFieldIds,
                         const char* overrideValues) {
    if (security == nullptr || overrideCount < 0 ||
        (overrideCount > 0 && (overrideFieldIds == nullptr || overrideValues == nullptr)))
        return kNullArgument;
    const char* vwapType = vwapFieldId == k_VWAP_FIELD_OSTRANE  ? "OSTRANE"
                           : vwapFieldId == k_VWAP_FIELD_MARKET ? "MARKET"
                                                                : nullptr;
    if (vwapType == nullptr) return kNullArgument;
    // Security ABC with key type 702, field 108 and override 22360 of 100 gives \KQO\API.VWAP\ABC
    // CUSIP\VWAP_TYPE=MARKET&VWAP_MIN_SIZE=100? as the whole topic.
    std::string text = "\\KQO\\API.VWAP\\";
    text += FieldText(security);
    if (const char* name = KeyTypeName(keyType)) {
        text += ' ';
        text += name;
        text += '\\';
    } else {
        // Key type 800 gives \KEYTYPE=800& and VWAP_TYPE follows as a further parameter.
        text += "\\KEYTYPE=" + std::to_string(keyType) + "&";
    }
    text += "VWAP_TYPE=";
    text += vwapType;
    for (int i = 0; i < overrideCount; ++i) {
        text += '&';
        AppendOverrideName(text, overrideFieldIds[i]);
        text += '=';
        // The values lie back to back in 32-octet slots, so value 2 starts at octet 64 whatever
        // the length of the earlier ones.
        text += FieldText(overrideValues + static_cast<std::size_t>(kTextField) * i);
    }
    text += '?';
    *topic = std::move(text);
    return 0;
}

}  // namespace kqoapi
