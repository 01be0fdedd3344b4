#pragma once

#include <string>

#include "plotmere/core/series/series.h"

// Gives a view a name inside a series array; the view belongs to someone else
// and must outlive this series.
class CLinkedSeries : public CSeries {
public:
    CLinkedSeries(std::string name, int32_t flags, const CSeriesView* view);
    CLinkedSeries(const CLinkedSeries& other);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

    void AssignFrom(const CLinkedSeries& other);
    const CSeriesView* GetView() const { return view_; }

private:
    const CSeriesView* view_ = nullptr;
};
