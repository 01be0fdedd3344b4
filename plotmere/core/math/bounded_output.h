#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "plotmere/core/series/series.h"

namespace math_detail {

// Writes into an output's buffer only inside its capacity. Callers reserve the
// outputs themselves; a study that reserved too little (or asked for a
// negative offset) loses the values that do not fit instead of overwriting
// memory that is not the output's.
class BoundedOutput {
public:
    explicit BoundedOutput(CSeries& s) : values_(s.GetBuffer()), capacity_(s.GetCapacity()) {}

    void Put(int64_t i, double v) const {
        if (i >= 0 && i < capacity_) values_[i] = v;
    }
    double Get(int64_t i) const { return i >= 0 && i < capacity_ ? values_[i] : kNoValue; }
    int64_t Capacity() const { return capacity_; }
    // The slots from i on, for a caller that writes only below Capacity().
    double* Slots(int64_t i) const { return values_ + i; }

private:
    double* values_;
    int64_t capacity_;
};

// The bars begin .. end - 1 whose slots bar + offset lie inside an output's
// capacity, for loops that check a bar against the range and then write
// without a further check.
class OffsetOutput {
public:
    OffsetOutput(CSeries& s, int32_t offset)
        : values_(s.GetBuffer()),
          offset_(offset),
          begin_(static_cast<int32_t>(std::clamp<int64_t>(-static_cast<int64_t>(offset), 0,
                                                          std::numeric_limits<int32_t>::max()))),
          end_(static_cast<int32_t>(
              std::clamp<int64_t>(static_cast<int64_t>(s.GetCapacity()) - offset, 0,
                                  std::numeric_limits<int32_t>::max()))) {}

    int32_t Begin() const { return begin_; }
    int32_t End() const { return end_; }
    // For a bar in Begin() .. End() - 1.
    void Put(int32_t bar, double v) const { values_[static_cast<int64_t>(bar) + offset_] = v; }
    // The slots of bars bar, bar + 1, ... in a row, for a bar in Begin() .. End() - 1.
    double* Slots(int32_t bar) const { return values_ + (static_cast<int64_t>(bar) + offset_); }

private:
    double* values_;
    int64_t offset_;
    int32_t begin_;
    int32_t end_;
};

inline void SetOutputCount(CSeries& s, int64_t count) {
    s.SetCount(
        static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max())));
}

// The first bar that the last run over this output did not reach, for an
// output written at bar + offset.
inline int64_t CoveredEnd(const CSeries& out, int32_t offset) {
    return static_cast<int64_t>(out.GetCount()) - offset;
}

}  // namespace math_detail
