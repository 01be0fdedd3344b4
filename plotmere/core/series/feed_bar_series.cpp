/*
 * Presents one field of a feed's bars as a series by asking the port for each count and value, so
 * nothing is cached here.
 */
#include "plotmere/core/series/feed_bar_series.h"

#include "plotmere/core/feed/feed_port.h"

CFeedBarSeries::CFeedBarSeries(std::string name, int32_t flags, uint32_t handle, int32_t field)
    : CSeries(std::move(name)), handle_(handle), field_(field) {
    // The borrowed flag makes Reserve refuse to create a buffer.
    flags_ = kExternal | kBorrowed | flags;
}

CFeedBarSeries::CFeedBarSeries(const CFeedBarSeries& other) : CSeries() {
    AssignFrom(other);
}

int32_t CFeedBarSeries::GetCount() const {
    return GetFeedPort().BarCount(handle_);
}

double CFeedBarSeries::GetValue(int32_t i) const {
    double value = kNoValue;
    if (!GetFeedPort().BarValue(handle_, i, field_, value)) return kNoValue;
    return value;
}

void CFeedBarSeries::AssignFrom(const CFeedBarSeries& other) {
    if (&other == this) return;
    // Must come before the copying, since it clears the flags.
    Forget();
    name_ = other.name_;
    flags_ = other.flags_;
    handle_ = other.handle_;
    field_ = other.field_;
}
