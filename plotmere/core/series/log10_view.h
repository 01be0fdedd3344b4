#pragma once

#include "plotmere/core/series/series_view.h"

// The base-10 logarithm per bar, as long as a.
class CLog10View : public CSeriesView {
public:
    explicit CLog10View(const CSeriesView* a);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

private:
    const CSeriesView* a_;
};
