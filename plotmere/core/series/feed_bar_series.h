#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/series/series.h"

// One column of a data-feed bar series, read through the adapter on every
// access; it never holds a buffer.
class CFeedBarSeries : public CSeries {
public:
    CFeedBarSeries(std::string name, int32_t flags, uint32_t handle, int32_t field);
    CFeedBarSeries(const CFeedBarSeries& other);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

    void AssignFrom(const CFeedBarSeries& other);
    uint32_t GetHandle() const { return handle_; }
    int32_t GetField() const { return field_; }

private:
    uint32_t handle_ = 0;
    int32_t field_ = 0;
};
