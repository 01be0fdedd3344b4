/*
 * Turns a VWAP topic string into a filter and applies that filter to trades. ParseVwapTopic strips
 * the fixed prefix and the closing '?', splits off the security, then feeds the NAME=value pairs
 * one by one to ReadParameter, which fills the topic. The first piece that does not read ends the
 * parse with nullopt, so a caller gets a complete topic or none. Counts then tests a trade against
 * the window and limits.
 */
#include "services/kqocomm/server/vwap_topic.h"

#include <charconv>
#include <cmath>
#include <set>

namespace kqocomm {
namespace {

constexpr std::string_view kPrefix = "\\KQO\\API.VWAP\\";
constexpr std::string_view kKeyType = "KEYTYPE=";

// from_chars stops at the first character it cannot use, so "12x" is caught by stop falling short
// of end. A minus sign is accepted, so callers with a lower bound check it themselves.
bool ReadWhole(std::string_view text, int64_t* value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool ReadNumber(std::string_view text, double* value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    // from_chars also reads "inf" and "nan"; isfinite keeps them out of the price limits.
    return !text.empty() && error == std::errc() && stop == end && std::isfinite(*value);
}

// HH:MM or HH:MM:SS of one day, 24:00 its end.
bool ReadTimeOfDay(std::string_view text, int32_t* seconds) {
    int64_t hours = 0, minutes = 0, rest = 0;
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':' ||
        !ReadWhole(text.substr(0, 2), &hours) || !ReadWhole(text.substr(3, 2), &minutes))
        return false;
    if (text.size() == 8 && (text[5] != ':' || !ReadWhole(text.substr(6, 2), &rest))) return false;
    // Two characters can still be "-1", hence the tests below zero.
    if (hours < 0 || minutes < 0 || minutes > 59 || rest < 0 || rest > 59) return false;
    const int64_t total = hours * 3600 + minutes * 60 + rest;
    // 24:00 gives 86400 and passes; 24:01 gives 86460 and fails.
    if (total > VwapTopic::kWholeDay) return false;
    *seconds = static_cast<int32_t>(total);
    return true;
}

bool ReadParameter(std::string_view name, std::string_view value, VwapTopic* topic) {
    double price = 0;
    int64_t size = 0;
    if (name == "VWAP_TYPE") {
        topic->vwapField = value == "OSTRANE" ? 94 : value == "MARKET" ? 108 : 0;
        return topic->vwapField != 0;
    }
    if (name == "VWAP_START_TIME") return ReadTimeOfDay(value, &topic->startSeconds);
    if (name == "VWAP_END_TIME") return ReadTimeOfDay(value, &topic->endSeconds);
    if (name == "VWAP_MIN_PX" || name == "VWAP_MAX_PX") {
        if (!ReadNumber(value, &price)) return false;
        (name == "VWAP_MIN_PX" ? topic->minPrice : topic->maxPrice) = price;
        return true;
    }
    if (name == "VWAP_MIN_SIZE" || name == "VWAP_MAX_SIZE") {
        if (!ReadWhole(value, &size) || size < 0) return false;
        (name == "VWAP_MIN_SIZE" ? topic->minSize : topic->maxSize) = size;
        return true;
    }
    return false;
}

}  // namespace

bool VwapTopic::Counts(int32_t timeOfDay, double price, int64_t size) const {
    return timeOfDay >= startSeconds && timeOfDay < endSeconds &&
           (!minPrice || price >= *minPrice) && (!maxPrice || price <= *maxPrice) &&
           (!minSize || size >= *minSize) && (!maxSize || size <= *maxSize);
}

std::optional<VwapTopic> ParseVwapTopic(std::string_view text) {
    if (!text.starts_with(kPrefix) || !text.ends_with('?')) return std::nullopt;
    // Cannot underflow: the prefix ends in a backslash, so the '?' is a further character.
    text = text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1);
    const size_t slash = text.find('\\');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view security = text.substr(0, slash);
    std::string_view parameters = text.substr(slash + 1);
    if (parameters.starts_with(kKeyType)) {
        const size_t amp = parameters.find('&');
        int64_t keyType = 0;
        if (amp == std::string_view::npos ||
            !ReadWhole(parameters.substr(kKeyType.size(), amp - kKeyType.size()), &keyType))
            return std::nullopt;
        parameters = parameters.substr(amp + 1);
    } else {
        // "<security> <key name>": the name is the last word, empty for key type 743.
        const size_t blank = security.rfind(' ');
        // "ACME Stock NAME" becomes "ACME Stock"; cutting at the last blank keeps the blanks
        // inside the security.
        if (blank == std::string_view::npos) return std::nullopt;
        security = security.substr(0, blank);
    }
    if (security.empty()) return std::nullopt;
    VwapTopic topic;
    topic.security = std::string(security);
    std::set<std::string_view> seen;
    while (!parameters.empty()) {
        const size_t amp = parameters.find('&');
        // On the last pair amp is npos, and substr takes the rest.
        const std::string_view parameter = parameters.substr(0, amp);
        parameters =
            amp == std::string_view::npos ? std::string_view() : parameters.substr(amp + 1);
        const size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view name = parameter.substr(0, equals);
        // The views in seen point into the caller's text, which outlives this loop.
        if (!seen.insert(name).second || !ReadParameter(name, parameter.substr(equals + 1), &topic))
            return std::nullopt;
    }
    // Still 0 when no VWAP_TYPE came, as ReadParameter refuses a type it would store as 0.
    if (topic.vwapField == 0) return std::nullopt;
    return topic;
}

}  // namespace kqocomm
