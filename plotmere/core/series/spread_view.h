#pragma once

#include "plotmere/core/series/series_view.h"

// a * k1 - b * k2 per bar, as long as a.
class CSpreadView : public CSeriesView {
public:
    CSpreadView(const CSeriesView* a, double k1, const CSeriesView* b, double k2);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

private:
    const CSeriesView* a_;
    double k1_;
    const CSeriesView* b_;
    double k2_;
};
