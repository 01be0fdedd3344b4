/*
 * Converts between a number of charts and its index in one ascending table.
 */
#include "plotmere/core/format/charts_per_page.h"

#include <iterator>

namespace {

constexpr int32_t kChartsPerPage[] = {0, 1, 2, 4, 6, 8, 9};
constexpr int32_t kCount = static_cast<int32_t>(std::size(kChartsPerPage));

}  // namespace

int32_t ChartsPerPageToIndex(int32_t n) {
    for (int32_t i = 0; i < kCount; ++i) {
        // The first entry large enough wins, so 5 gives index 4 (6 charts), and zero or less gives
        // index 0.
        if (kChartsPerPage[i] >= n) return i;
    }
    return -1;
}

int32_t IndexToChartsPerPage(int32_t i) {
    return i >= 0 && i < kCount ? kChartsPerPage[i] : -1;
}
