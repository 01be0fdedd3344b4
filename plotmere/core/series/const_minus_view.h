#pragma once

#include "plotmere/core/series/series_view.h"

// k - a per bar, as long as a.
class CConstMinusView : public CSeriesView {
public:
    CConstMinusView(const CSeriesView* a, double k);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

private:
    const CSeriesView* a_;
    double k_;
};
