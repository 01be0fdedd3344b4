/*
 * Forwards count and values to another view without holding data; with no view it is an empty
 * series that yields only missing values.
 */
#include "plotmere/core/series/linked_series.h"

CLinkedSeries::CLinkedSeries(std::string name, int32_t flags, const CSeriesView* view)
    : CSeries(std::move(name)), view_(view) {
    flags_ = kLinked | kExternal | kBorrowed | flags;
}

CLinkedSeries::CLinkedSeries(const CLinkedSeries& other) : CSeries() {
    AssignFrom(other);
}

int32_t CLinkedSeries::GetCount() const {
    return view_ ? view_->GetCount() : 0;
}

double CLinkedSeries::GetValue(int32_t i) const {
    return view_ ? view_->GetValue(i) : kNoValue;
}

void CLinkedSeries::AssignFrom(const CLinkedSeries& other) {
    if (&other == this) return;
    // Clears the flags as well, so the other's flags are copied afterwards.
    Forget();
    name_ = other.name_;
    flags_ = other.flags_;
    view_ = other.view_;
}
