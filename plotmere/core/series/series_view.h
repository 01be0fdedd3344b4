#pragma once

#include <cstdint>

#include "plotmere/core/series/no_value.h"

// Read-only access to a numeric sequence: every study, the series math and the
// quote columns compute through this one interface.
class CSeriesView {
public:
    virtual ~CSeriesView() = default;

    virtual int32_t GetCount() const = 0;
    // The value at i, or kNoValue for a missing value or an index out of range.
    virtual double GetValue(int32_t i) const = 0;

    // The value at i or, walking down, the nearest earlier present value.
    double GetLastValid(int32_t i) const;
};
