#pragma once

// The bounds checks shared by the series math tests: a function writing into
// an output reserved too small, or into a buffer the output only borrows,
// must skip what does not fit. The sanitizers catch any write past an exactly
// sized buffer.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plotmere/core/tests/math_test_support.h"

namespace math_test {

// Every output of a function is the one series under test; every input the
// source.
using Fill = std::function<void(const CSeriesView& s, CSeries& d, int32_t start)>;
using Fills = std::vector<std::pair<const char*, Fill>>;

// From scratch and then a tick on the last bar, into three slots.
inline void ExpectSmallOutputKeepsWhatFits(const CSeries& src, const Fills& fills) {
    const int32_t last = src.GetCount() - 1;
    for (const auto& [name, fill] : fills) {
        SCOPED_TRACE(name);
        auto dst = Output(3);
        fill(src, *dst, 0);
        fill(src, *dst, last);
        EXPECT_LE(dst->GetCount(), 3);
    }
}

// Once from each start, into an output borrowing a buffer of 12 slots.
inline void ExpectBorrowedBufferUntouched(const CSeries& src, const Fills& fills,
                                          const std::vector<int32_t>& starts) {
    for (const auto& [name, fill] : fills) {
        SCOPED_TRACE(name);
        std::vector<double> foreign(12, 7.0);
        CSeries dst("borrowed");
        dst.AttachBuffer(foreign.data(), 12);
        for (const int32_t start : starts) fill(src, dst, start);
        EXPECT_EQ(foreign, std::vector<double>(12, 7.0));
    }
}

}  // namespace math_test
