#pragma once

#include <cstdint>

// Walks the tick items of a monitor-data reply record and the smart ticks of each.
extern "C" {

struct TickIterator {
    const unsigned char* record;
    const unsigned char* tick;  // current tick item, null before the first and after the last
    std::int32_t monitorWord;   // the current item's second word; -1 without ticks
    std::int32_t numTicks;
    std::int32_t ticksReturned;
    const unsigned char* block;      // the current tick's smart-tick block
    const unsigned char* smartTick;  // current smart tick, null when there is none
    std::int32_t numSmartTicks;
    std::int32_t smartTicksReturned;  // -1 when the block holds no smart tick
};

void kqo_tickiterator_init(TickIterator* iterator, const void* record);
// The next tick item, or null once every tick was returned (the iterator is then cleared).
const void* kqo_tickiterator_getNextTick(TickIterator* iterator);
// Moves to the current tick's next smart tick and returns it; null after its last one. The
// first smart tick of a tick is current as soon as the tick is.
const void* kqo_tickiterator_getNextSmartTick(TickIterator* iterator);
int kqo_tickiterator_getNumSmartTicks(const TickIterator* iterator);
}
