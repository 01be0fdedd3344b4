#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "zeb/zeb.h"

namespace zeb {

// The columns of a bar, in the order of ZEBBSGetRecord's column numbers.
inline constexpr int kBarColumns = 5;

// One bar: its time value and its open, high, low, close and volume (ZEB_NO_VALUE where absent).
struct Bar {
    std::int32_t time = 0;
    std::array<double, kBarColumns> values{ZEB_NO_VALUE, ZEB_NO_VALUE, ZEB_NO_VALUE, ZEB_NO_VALUE,
                                           ZEB_NO_VALUE};

    double& open() { return values[ZEB_BS_OPEN]; }
    double& high() { return values[ZEB_BS_HIGH]; }
    double& low() { return values[ZEB_BS_LOW]; }
    double& close() { return values[ZEB_BS_CLOSE]; }
    double& volume() { return values[ZEB_BS_VOLUME]; }
    double open() const { return values[ZEB_BS_OPEN]; }
    double high() const { return values[ZEB_BS_HIGH]; }
    double low() const { return values[ZEB_BS_LOW]; }
    double close() const { return values[ZEB_BS_CLOSE]; }
    double volume() const { return values[ZEB_BS_VOLUME]; }
};

// The bars of one series, in storage that never moves once made: the program reads bars on its
// own threads without the series' lock (a chart's columns read each value through the adapter),
// while the receive thread updates the last bar and appends more. Bars are kept in blocks of
// doubling size, 64 bars first, so a bar's place is fixed from the moment its block exists; a new
// bar is written first and the count published after it, so a reader that sees a bar counted
// sees it whole. Values are atomic one by one: a reader racing an update of the last bar sees
// each value either before or after it.
//
// One writer at a time (the series' lock); readers on any thread, any time.
class BarStore {
public:
    BarStore() = default;
    ~BarStore();
    BarStore(const BarStore&) = delete;
    BarStore& operator=(const BarStore&) = delete;

    // Readers.

    // The bars published.
    std::int32_t Count() const { return m_count.load(std::memory_order_acquire); }
    // The time of a published bar; false, writing nothing, outside 0..Count()-1.
    bool Time(std::int32_t bar, std::int32_t& time) const;
    // A published bar's value in column 0..4; ZEB_NO_VALUE outside the bars or the columns.
    double Value(std::int32_t bar, int column) const;

    // The writer.

    // The bar at 0..Count()-1 whole, or a bar of no values outside.
    Bar Read(std::int32_t bar) const;
    // Writes bar number `bar`: one already written, or the next after them, which readers see
    // only once published. False, writing nothing, beyond that or when memory for it can't be
    // had.
    bool Write(std::int32_t bar, const Bar& values);
    // Makes the first `count` bars visible to readers; nothing when more than were written.
    void Publish(std::int32_t count);
    // Writes bar Count() and publishes it; false as Write.
    bool Append(const Bar& bar);
    // Writes bars over the store from bar 0 and publishes exactly them, whatever it held before:
    // readers see each value old or new until the count changes. The bars written; fewer than
    // given when memory for more can't be had.
    std::int32_t Replace(const std::vector<Bar>& bars);

private:
    struct Slot {
        std::atomic<std::int32_t> time{0};
        std::array<std::atomic<double>, kBarColumns> values{};
    };
    static constexpr int kFirstBlockBits = 6;
    // Enough blocks for every bar number an int can hold.
    static constexpr int kBlocks = 32 - kFirstBlockBits;

    // The slot of a bar whose block exists; null when it doesn't.
    Slot* Find(std::int32_t bar) const;
    // The slot of a bar, making its block when needed; null when memory can't be had.
    Slot* Make(std::int32_t bar);

    std::array<std::atomic<Slot*>, kBlocks> m_blocks{};
    std::atomic<std::int32_t> m_count{0};
    // The writer's: bars 0..m_written-1 have been written.
    std::int32_t m_written = 0;
};

}  // namespace zeb
