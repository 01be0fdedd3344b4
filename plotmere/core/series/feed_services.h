#pragma once

#include <cstdint>

// The data feed's services mask (feed::Service bits), read once at
// start-up and kept for the run. 0 until then.
uint32_t GetFeedServices();
void SetFeedServices(uint32_t mask);

// Bit 0x02: the feed delivers intraday bar series.
bool FeedHasIntradayBars();
