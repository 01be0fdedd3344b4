// The series math in a program that links the model and the fake feed only:
// it builds while the model needs neither Qt nor the window stand-in, and
// model_links_without_qt.cmake checks that neither is linked.
#include <cstdio>
#include <vector>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/series.h"

int main() {
    const std::vector<double> closes = {1, 2, 3, 4, 5};
    CSeries source("close");
    source.Reserve(static_cast<int32_t>(closes.size()), 0);
    for (size_t i = 0; i < closes.size(); ++i) source.GetBuffer()[i] = closes[i];
    source.SetCount(static_cast<int32_t>(closes.size()));
    CSeries average("sma");
    average.Reserve(source.GetCount(), 0);
    average.ClearTail();
    CalcSMASeries(source, average, 0, 3, 0);
    const bool right = average.GetValue(2) == 2.0 && average.GetValue(4) == 4.0;
    std::printf("SMA(3) of 1..5 ends %g: %s\n", average.GetValue(4), right ? "right" : "wrong");
    return right ? 0 : 1;
}
