#pragma once

#include "plotmere/core/series/series_view.h"

// (close + low + high) / 3 per bar, as long as the close source.
class CTypicalPriceView : public CSeriesView {
public:
    CTypicalPriceView(const CSeriesView* high, const CSeriesView* low, const CSeriesView* close);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

    void SetSources(const CSeriesView* high, const CSeriesView* low, const CSeriesView* close);

private:
    const CSeriesView* high_;
    const CSeriesView* low_;
    const CSeriesView* close_;
};
