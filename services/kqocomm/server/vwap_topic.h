#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kqocomm {

// What a custom VWAP subscription asks for: a security's trades inside a window of the day
// and within price and size limits, weighted by their sizes.
struct VwapTopic {
    static constexpr int32_t kWholeDay = 24 * 3600;

    std::string security;
    int32_t vwapField = 0;  // 94 the vendor's own VWAP, 108 the market's
    int32_t startSeconds = 0;
    int32_t endSeconds = kWholeDay;
    std::optional<double> minPrice, maxPrice;
    std::optional<int64_t> minSize, maxSize;

    // start <= time of day < end, and within the limits given (inclusive).
    bool Counts(int32_t timeOfDay, double price, int64_t size) const;
};

// Reads a topic string as KQOAPI builds it:
//   \KQO\API.VWAP\<security> <key name>\<parameters>?
//   \KQO\API.VWAP\<security>\KEYTYPE=<number>&<parameters>?
// The key name or type is not needed to find the security and is not checked. Parameters are
// NAME=value joined by '&': VWAP_TYPE (OSTRANE or MARKET, required), VWAP_START_TIME and
// VWAP_END_TIME (HH:MM or HH:MM:SS), VWAP_MIN_PX and VWAP_MAX_PX (decimal numbers),
// VWAP_MIN_SIZE and VWAP_MAX_SIZE (whole numbers). Nullopt for anything else: an unknown or
// repeated name, a value that does not read, an empty security.
std::optional<VwapTopic> ParseVwapTopic(std::string_view text);

}  // namespace kqocomm
