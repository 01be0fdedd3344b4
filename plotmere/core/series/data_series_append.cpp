/*
 * Adds bars at the end of a series and changes bars already stored. Three of the appenders compose
 * a time value and, like AppendValueBar, go through StoreBar, which never grows the arrays and so
 * needs a free slot beforehand. AppendOhlcvBar takes a bar index and AppendValueBarAtDate looks
 * one up; both make room themselves. Values go only into slots below an array's capacity, so
 * borrowed columns stay untouched. The bar count is raised last, once the values are in place.
 */
#include <algorithm>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/time/time_value.h"

namespace {

constexpr int32_t kStandardArrays = 5;

// Writes into a stored array's own slot; feed-backed arrays have no slots.
void WriteSlot(CSeries* series, int32_t i, double value) {
    // The bound is the capacity, not the count, because a new bar's slot still lies past the count
    // when it is written.
    if (series && i >= 0 && i < series->GetCapacity()) series->GetBuffer()[i] = value;
}

}  // namespace

bool CDataSeries::HasRoomForBar() const {
    // With 500 slots and 499 bars one more fits; with 500 bars none does.
    return capacity_ != 0 && capacity_ != barCount_;
}

void CDataSeries::StoreBar(int32_t date, const double* values, int32_t n) {
    // A full series or a date of -1 drops the bar silently, as the caller gets no result.
    if (!HasRoomForBar() || date == -1) return;
    // The list only grows here: if future dates already follow the last bar, the first of them is
    // overwritten and the rest stay.
    if (GetDateCount() <= barCount_) dates_.resize(static_cast<size_t>(barCount_) + 1);
    dates_[barCount_] = date;
    // Null values still add a bar with its date; no array slot is written then.
    n = values ? std::min(n, arrays_.GetSize()) : 0;
    for (int32_t k = 0; k < n; ++k) WriteSlot(arrays_.GetAt(k), barCount_, values[k]);
    SetBarCount(barCount_ + 1);
}

void CDataSeries::AppendBar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                            const double* values, int32_t n) {
    StoreBar(ComposeTime(year, month, day, hour, minute, 0), values, n);
}

void CDataSeries::AppendFlatBar(int32_t year, int32_t month, int32_t day, int32_t hour,
                                int32_t minute, double value) {
    // Like the checked form: a series with fewer than four arrays gets what it has.
    AppendFlatBarChecked(year, month, day, hour, minute, value);
}

void CDataSeries::AppendFlatBarChecked(int32_t year, int32_t month, int32_t day, int32_t hour,
                                       int32_t minute, double value) {
    const double values[4] = {value, value, value, value};
    StoreBar(ComposeTime(year, month, day, hour, minute, 0), values, 4);
}

void CDataSeries::AppendValueBar(int32_t date, double value, int32_t n) {
    // A negative n gives an empty vector, so the bar is stored with its date alone.
    const std::vector<double> values(std::max(0, std::min(n, arrays_.GetSize())), value);
    StoreBar(date, values.data(), static_cast<int32_t>(values.size()));
}

void CDataSeries::AppendOhlcvBar(int32_t i, double open, double high, double low, double close,
                                 double volume) {
    if (i < 0 || arrays_.GetSize() < kStandardArrays) return;
    // Room comes first, since WriteSlot silently skips an index past an array's capacity.
    arrays_.ReserveAll(i + 1, kGrowth, true);
    capacity_ = std::max(capacity_, i + 1);
    const double values[kStandardArrays] = {open, high, low, close, volume};
    for (int32_t k = 0; k < kStandardArrays; ++k) WriteSlot(arrays_.GetAt(k), i, values[k]);
    // A bar that lands past a skipped future date leaves the gap bars missing
    // but must itself be counted.
    SetBarCount(std::max(barCount_ + 1, i + 1));
}

// Close and volume are overwritten, while high and low can only widen: a stored high of 105 stays
// for 103 and becomes 107 for 107.
void CDataSeries::UpdateBar(int32_t i, double close, double high, double low, double volume) {
    if (i < 0 || i >= barCount_ || arrays_.GetSize() < kStandardArrays) return;
    CSeries* highs = arrays_.GetAt(kHigh);
    CSeries* lows = arrays_.GetAt(kLow);
    // Tested before the first write, so a refused update leaves close and volume as they were.
    if (i >= highs->GetCapacity() || i >= lows->GetCapacity()) return;
    WriteSlot(arrays_.GetAt(kClose), i, close);
    WriteSlot(arrays_.GetAt(kVolume), i, volume);
    // The missing marker is the smallest positive double: a stored missing
    // value is replaced outright and a missing new value never wins.
    double& storedHigh = highs->GetBuffer()[i];
    if (IsNoValue(storedHigh) || (!IsNoValue(high) && high > storedHigh)) storedHigh = high;
    double& storedLow = lows->GetBuffer()[i];
    if (IsNoValue(storedLow) || (!IsNoValue(low) && low < storedLow)) storedLow = low;
}

// Takes only a date whose slot lies past the last bar, and keeps that slot's stored date. With 10
// bars and slot 12 found, the count becomes 13 and slots 10 and 11 get no value here.
void CDataSeries::AppendValueBarAtDate(int32_t date, double value, int32_t n) {
    const int32_t bar = FindBarAtOrBefore(date);
    if (bar < barCount_) return;
    n = std::min(n, arrays_.GetSize());
    for (int32_t k = 0; k < n; ++k) arrays_.GetAt(k)->Reserve(bar + 1, kGrowth);
    capacity_ = std::max(capacity_, bar + 1);
    for (int32_t k = 0; k < n; ++k) WriteSlot(arrays_.GetAt(k), bar, value);
    SetBarCount(std::max(barCount_ + 1, bar + 1));
}

// Walks back from a start bar and returns the index written, or -1. For kIntervalDaily2 the time
// is ignored and the nearest missing value is filled; otherwise the nearest bar dated at or before
// the time is overwritten. With dates 100, 200 and 300, time 250 picks bar 1.
int32_t CDataSeries::SetValueAtTime(int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t array, double value, int32_t from) {
    // Bar 0 is a valid answer, so a bad array is -1 like "no bar".
    CSeries* series = arrays_.GetAt(array);
    if (!series) return -1;
    if (from < 0 || from >= barCount_) from = barCount_ - 1;
    // A borrowed array has capacity 0, which makes the start -1, so both loops are passed over.
    from = std::min(from, series->GetCapacity() - 1);
    if (interval_ == kIntervalDaily2) {
        for (int32_t b = from; b >= 0; --b) {
            if (!IsNoValue(series->GetBuffer()[b])) continue;
            series->GetBuffer()[b] = value;
            return b;
        }
        return -1;
    }
    const int32_t t = ComposeTime(year, month, day, hour, minute, 0);
    if (t == -1) return -1;
    for (int32_t b = std::min(from, GetDateCount() - 1); b >= 0; --b) {
        if (dates_[b] > t) continue;
        series->GetBuffer()[b] = value;
        return b;
    }
    return -1;
}
