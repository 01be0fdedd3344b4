/*
 * Sums the trades a topic counts and turns the sums into subscription records. Add grows the sums
 * and sets changed; TakeRecord reads them without resetting, so a record covers everything since
 * the start.
 */
#include "services/kqocomm/server/vwap_subscription.h"

#include <algorithm>
#include <limits>

namespace kqocomm {
namespace {

constexpr uint16_t kFirstRecord = 1;
constexpr uint16_t kLaterRecord = 2;

int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void VwapSubscription::Add(const market::MarketTick& tick) {
    if (tick.type != market::kTickTrade || tick.size <= 0 ||
        !topic.Counts(tick.timeOfDay, tick.price, tick.size))
        return;
    priceVolume += tick.price * tick.size;
    volume += tick.size;
    // Stops at the int32 maximum, since one more would overflow.
    trades = trades == std::numeric_limits<int32_t>::max() ? trades : trades + 1;
    lastTradeTime = tick.timeOfDay;
    changed = true;
}

VwapRecord VwapSubscription::TakeRecord() {
    VwapRecord record;
    record.key = handle;
    record.word = static_cast<uint32_t>(lastTradeTime);
    record.code = recordSent ? kLaterRecord : kFirstRecord;
    record.vwapField = topic.vwapField;
    // With nothing counted yet the division would be 0/0, so vwap keeps its default.
    if (volume > 0) record.vwap = priceVolume / static_cast<double>(volume);
    record.volume = Clamped(volume);
    record.trades = trades;
    recordSent = true;
    changed = false;
    return record;
}

}  // namespace kqocomm
