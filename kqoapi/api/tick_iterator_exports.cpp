/*
 * Walks a record that holds all its tick items first and then one smart-tick block per item, in
 * the same order. Items have a fixed size but blocks don't, so the iterator advances two positions
 * together, one through the items and one through the blocks. Init parks on the first item and its
 * block, getNextTick moves both, and getNextSmartTick moves inside the current block. The iterator
 * points into the record and copies nothing, so the record must outlive it.
 */
#include "kqoapi/api/tick_iterator_exports.h"

#include <cstring>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/reply/tick_reply.h"

namespace {

using kqoapi::ReadHostWord;

std::int32_t ValueLength(const unsigned char* smartTick) {
    return ReadHostWord(smartTick + 8);
}

// A block without smart ticks still carries its one empty tick.
long BlockSize(const unsigned char* block) {
    const std::int32_t count = ReadHostWord(block);
    if (count <= 0) return 4 + kqoapi::kEmptySmartTickSize;
    // A block is a 4-byte count followed by ticks of a fixed head plus their value bytes. Two
    // ticks with values of 8 and 3 bytes give 4 + 2 * kSmartTickHeadSize + 11.
    long size = 4;
    const unsigned char* tick = block + 4;
    for (std::int32_t i = 0; i < count; ++i) {
        const long step = kqoapi::kSmartTickHeadSize + ValueLength(tick);
        size += step;
        tick += step;
    }
    return size;
}

void EnterBlock(TickIterator* it, const unsigned char* block) {
    it->block = block;
    it->numSmartTicks = ReadHostWord(block);
    const bool any = it->numSmartTicks > 0;
    it->smartTick = any ? block + 4 : nullptr;
    it->smartTicksReturned = any ? 0 : -1;
}

void Clear(TickIterator* it) {
    std::memset(it, 0, sizeof *it);
    it->monitorWord = -1;
    it->smartTicksReturned = -1;
}

}  // namespace

extern "C" void kqo_tickiterator_init(TickIterator* iterator, const void* record) {
    if (iterator == nullptr) return;
    Clear(iterator);
    if (record == nullptr) return;
    const auto* bytes = static_cast<const unsigned char*>(record);
    const std::int32_t count = ReadHostWord(bytes + 12);
    // A record without ticks leaves the iterator cleared, so its tick is null and the first
    // getNextTick returns null.
    if (count <= 0) return;
    iterator->record = bytes;
    iterator->numTicks = count;
    iterator->tick = bytes + kqoapi::kReplyHeadSize;
    iterator->monitorWord = ReadHostWord(iterator->tick + 4);
    EnterBlock(iterator, iterator->tick + static_cast<long>(count) * kqoapi::kTickItemSize);
}

extern "C" const void* kqo_tickiterator_getNextTick(TickIterator* iterator) {
    if (iterator == nullptr || iterator->tick == nullptr) return nullptr;
    // Init already stands on the first item, so the first call returns it without moving; stepping
    // here would skip it and its block.
    if (iterator->ticksReturned == 0) {
        iterator->ticksReturned = 1;
        return iterator->tick;
    }
    if (iterator->ticksReturned >= iterator->numTicks) {
        Clear(iterator);
        return nullptr;
    }
    iterator->tick += kqoapi::kTickItemSize;
    iterator->monitorWord = ReadHostWord(iterator->tick + 4);
    // The next block can only be found by measuring the one being left, whether or not its smart
    // ticks were read.
    EnterBlock(iterator, iterator->block + BlockSize(iterator->block));
    ++iterator->ticksReturned;
    return iterator->tick;
}

extern "C" const void* kqo_tickiterator_getNextSmartTick(TickIterator* iterator) {
    if (iterator == nullptr || iterator->smartTick == nullptr) return nullptr;
    // The counter is the index of the current smart tick. With two of them it starts at 0, the
    // first call moves to 1, and the second finds 1 + 1 >= 2 and ends the walk.
    if (iterator->smartTicksReturned + 1 >= iterator->numSmartTicks) {
        iterator->smartTick = nullptr;
        return nullptr;
    }
    iterator->smartTick += kqoapi::kSmartTickHeadSize + ValueLength(iterator->smartTick);
    ++iterator->smartTicksReturned;
    return iterator->smartTick;
}

extern "C" int kqo_tickiterator_getNumSmartTicks(const TickIterator* iterator) {
    return iterator == nullptr ? 0 : iterator->numSmartTicks;
}
