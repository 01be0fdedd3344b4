/*
 * Stores a series' bars in blocks that stay where they were allocated, so readers need no lock
 * while one writer adds more. Arithmetic alone turns a bar number into a block and an offset, and
 * a block is made by the first write that reaches it. The writer fills slots first and then
 * publishes the count with release order; readers check their bar number against that count with
 * acquire order before they touch a slot. The values themselves are relaxed, so the order of these
 * steps must stay.
 */
#include "zeb/bars/bar_store.h"

#include <bit>
#include <cstdint>
#include <new>

namespace zeb {
namespace {

struct Place {
    int block;
    std::size_t offset;
};

// Block b holds 64 << b bars, the bars from 64 * (2^b - 1) on.
constexpr Place PlaceOf(std::int32_t bar, int firstBits) {
    // Adding the first block's size makes the top bit name the block and the bits below it the
    // offset: bar 200 gives 264, whose top bit is 256, so block 2 at offset 8.
    const std::uint64_t shifted = static_cast<std::uint64_t>(bar) + (std::uint64_t{1} << firstBits);
    const int block = std::bit_width(shifted) - 1 - firstBits;
    return {block, static_cast<std::size_t>(shifted - (std::uint64_t{1} << (firstBits + block)))};
}

constexpr std::size_t BlockSize(int block, int firstBits) {
    return std::size_t{1} << (firstBits + block);
}

}  // namespace

BarStore::~BarStore() {
    for (auto& block : m_blocks) delete[] block.load(std::memory_order_relaxed);
}

BarStore::Slot* BarStore::Find(std::int32_t bar) const {
    if (bar < 0) return nullptr;
    const Place place = PlaceOf(bar, kFirstBlockBits);
    Slot* block = m_blocks[static_cast<std::size_t>(place.block)].load(std::memory_order_acquire);
    return block == nullptr ? nullptr : block + place.offset;
}

BarStore::Slot* BarStore::Make(std::int32_t bar) {
    if (Slot* slot = Find(bar)) return slot;
    if (bar < 0) return nullptr;
    const Place place = PlaceOf(bar, kFirstBlockBits);
    const std::size_t size = BlockSize(place.block, kFirstBlockBits);
    Slot* block = new (std::nothrow) Slot[size];
    if (block == nullptr) return nullptr;
    // New slots would hold zeros, which read as real values, so they are filled before the release
    // store below lets readers reach the block.
    for (std::size_t i = 0; i < size; ++i)
        for (auto& value : block[i].values) value.store(ZEB_NO_VALUE, std::memory_order_relaxed);
    m_blocks[static_cast<std::size_t>(place.block)].store(block, std::memory_order_release);
    return block + place.offset;
}

bool BarStore::Time(std::int32_t bar, std::int32_t& time) const {
    if (bar < 0 || bar >= Count()) return false;
    // Find can't return null here: a published bar has been written, and its block lives until the
    // destructor.
    time = Find(bar)->time.load(std::memory_order_relaxed);
    return true;
}

double BarStore::Value(std::int32_t bar, int column) const {
    if (bar < 0 || bar >= Count() || column < 0 || column >= kBarColumns) return ZEB_NO_VALUE;
    return Find(bar)->values[static_cast<std::size_t>(column)].load(std::memory_order_relaxed);
}

Bar BarStore::Read(std::int32_t bar) const {
    Bar read;
    if (bar < 0 || bar >= Count()) return read;
    const Slot* slot = Find(bar);
    read.time = slot->time.load(std::memory_order_relaxed);
    for (int column = 0; column < kBarColumns; ++column) {
        const auto i = static_cast<std::size_t>(column);
        read.values[i] = slot->values[i].load(std::memory_order_relaxed);
    }
    return read;
}

bool BarStore::Write(std::int32_t bar, const Bar& values) {
    // Refusing a number beyond m_written keeps the bars free of holes, and refusing INT32_MAX
    // keeps the count after it from overflowing.
    if (bar < 0 || bar > m_written || bar == INT32_MAX) return false;
    Slot* slot = Make(bar);
    if (slot == nullptr) return false;
    // Grows only once the slot exists, so a failed allocation leaves the store as it was.
    if (bar == m_written) ++m_written;
    slot->time.store(values.time, std::memory_order_relaxed);
    for (int column = 0; column < kBarColumns; ++column) {
        const auto i = static_cast<std::size_t>(column);
        slot->values[i].store(values.values[i], std::memory_order_relaxed);
    }
    return true;
}

void BarStore::Publish(std::int32_t count) {
    if (count < 0 || count > m_written) return;
    m_count.store(count, std::memory_order_release);
}

bool BarStore::Append(const Bar& bar) {
    const std::int32_t count = Count();
    if (!Write(count, bar)) return false;
    Publish(count + 1);
    return true;
}

std::int32_t BarStore::Replace(const std::vector<Bar>& bars) {
    std::int32_t written = 0;
    for (const Bar& bar : bars) {
        if (!Write(written, bar)) break;
        ++written;
    }
    // Bars beyond the new ones are no longer written: nothing may publish them again.
    m_written = written;
    Publish(written);
    return written;
}

}  // namespace zeb
