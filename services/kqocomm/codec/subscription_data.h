#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kqocomm {

// Field ids of subscription data besides the VWAP (94 the vendor's own, 108 the market's).
constexpr int32_t kFieldVwapVolume = 5823;
constexpr int32_t kFieldVwapTrades = 5824;

// One record of subscription data: a subscription's VWAP so far.
struct VwapRecord {
    int64_t key = 0;    // the subscription's handle
    uint32_t word = 0;  // seconds after local midnight of the last trade counted, 0 before any
    uint16_t code = 0;  // 1 the subscription's first record, 2 the ones after it
    int32_t vwapField = 0;
    std::optional<double> vwap;  // none before the first trade
    int32_t volume = 0;
    int32_t trades = 0;
};

// The payload of a subscription data message (1213, payload format 0), big-endian: the head
// {headWord, record count}, then per record a 16-octet head {key, word, flags 0, length in
// words, code} and three fields, each a head {value type << 3 | no-value bit 2, length in
// octets with the head, field id} and its value: the VWAP as a double (type 7; without a value
// while no trade counted), the volume and the number of trades as 32-bit integers (type 5).
std::vector<uint8_t> SubscriptionDataPayload(uint32_t headWord,
                                             std::span<const VwapRecord> records);

}  // namespace kqocomm
