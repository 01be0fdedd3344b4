#pragma once

#include "plotmere/core/series/series_view.h"

// The bar's range widened to the previous close, as long as the close source.
class CTrueRangeView : public CSeriesView {
public:
    CTrueRangeView(const CSeriesView* high, const CSeriesView* low, const CSeriesView* close);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

private:
    const CSeriesView* high_;
    const CSeriesView* low_;
    const CSeriesView* close_;
};
