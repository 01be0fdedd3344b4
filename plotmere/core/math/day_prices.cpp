/*
 * Looks up prices in a data series by day number, walking back from the newest bars. The walks
 * rely on bars standing in time order. Results go out through references or pointers, which keep
 * their old contents when no fitting bar is found, so callers set them beforehand.
 */
#include "plotmere/core/math/day_prices.h"

#include <algorithm>

#include "plotmere/core/series/data_series.h"

namespace {

constexpr int32_t kNoTime = -1;

// Floored, so that times before 1970 fall on their own day.
int32_t DayNumber(int32_t t) {
    // For t = -2 this gives -(86401 / 86400) = -1, where plain division would give day 0. Widening
    // first keeps the negation of the lowest int32_t from overflowing.
    return t >= 0 ? t / 86400 : -((-static_cast<int64_t>(t) + 86399) / 86400);
}

bool BeforeDay(const CDataSeries& s, int32_t bar, int32_t day) {
    const int32_t t = s.GetDate(bar);
    return t != kNoTime && DayNumber(t) < day;
}

bool Present(const CDataSeries& s, int32_t bar, std::initializer_list<int32_t> arrays) {
    return std::none_of(arrays.begin(), arrays.end(),
                        [&](int32_t a) { return IsNoValue(s.GetValue(a, bar)); });
}

}  // namespace

void FirstValueOfDay(const CDataSeries* series, int32_t array, int32_t skip, int32_t day,
                     double& out) {
    if (day == -1 || !series || series->GetBarCount() == 0) return;
    for (int32_t i = series->GetBarCount() - skip - 1; i >= 0; --i) {
        const int32_t t = series->GetDate(i);
        if (t == kNoTime) continue;
        if (DayNumber(t) < day) return;
        // Overwritten at each bar on the way back, so the value that stays is that of the earliest
        // bar reached before an older day ends the walk.
        out = series->GetValue(array, i);
    }
}

void CalcPivotPoints(const CDataSeries* series, int32_t day, double* pivot, double* r1,
                     double* s1) {
    if (!series) return;
    using A = CDataSeries::StandardArray;
    for (int32_t i = series->GetBarCount() - 1; i >= 0; --i) {
        if (!BeforeDay(*series, i, day) || !Present(*series, i, {A::kHigh, A::kLow, A::kClose}))
            continue;
        const double h = series->GetValue(A::kHigh, i);
        const double l = series->GetValue(A::kLow, i);
        const double p = (h + l + series->GetValue(A::kClose, i)) * 0.3333333333333333;
        if (pivot) *pivot = p;
        // With H = 11, L = 8 and C = 11, p is about 10, r1 about 12 and s1 about 9.
        if (r1) *r1 = 2 * p - l;
        if (s1) *s1 = 2 * p - h;
        return;
    }
}

void CalcPriorHighLow(const CDataSeries* series, int32_t day, double* high, double* low) {
    if (!series) return;
    using A = CDataSeries::StandardArray;
    int32_t a = series->GetBarCount() - 1;
    while (a >= 0 && !(BeforeDay(*series, a, day) && Present(*series, a, {A::kHigh, A::kLow}))) --a;
    // Only a is tested against day; b just has to lie before it, so it may be of the same day as a
    // or have no time.
    int32_t b = a - 1;
    while (b >= 0 && !Present(*series, b, {A::kHigh, A::kLow})) --b;
    if (a < 0 || b < 0) return;
    if (high) *high = std::max(series->GetValue(A::kHigh, a), series->GetValue(A::kHigh, b));
    if (low) *low = std::min(series->GetValue(A::kLow, a), series->GetValue(A::kLow, b));
}
