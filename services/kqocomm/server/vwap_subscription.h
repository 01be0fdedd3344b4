#pragma once

#include <cstdint>
#include <map>

#include "services/kqocomm/codec/subscription_data.h"
#include "services/kqocomm/server/vwap_topic.h"
#include "services/market/market_types.h"

namespace kqocomm {

// One client's custom VWAP subscription: the trades of its security that its topic takes,
// summed since it started.
struct VwapSubscription {
    int64_t handle = 0;
    int64_t streamId = 0;
    VwapTopic topic;
    double priceVolume = 0;
    int64_t volume = 0;
    int32_t trades = 0;
    int32_t lastTradeTime = 0;
    bool recordSent = false;
    // A record is due: the first one, or trades counted since the last.
    bool changed = true;
    // The trades a replay gives the subscription, by the steady time they are due.
    std::multimap<int64_t, market::MarketTick> replayed;

    // Counts a trade the topic takes (sizes of 0 weigh nothing and are left out); other ticks
    // and trades are passed over.
    void Add(const market::MarketTick& tick);
    // The VWAP so far as a record of subscription data; the next one is a later record.
    VwapRecord TakeRecord();
};

}  // namespace kqocomm
