#pragma once

#include <cstdint>

// The bar counts charts ask for by default; the "DefaultBars" dialog changes
// them for the running program. Intraday counts derive from `intraday`.
struct DefaultBarCounts {
    int32_t daily = 510;
    int32_t weekly = 416;
    int32_t monthly = 300;
    int32_t quarterly = 300;
    int32_t intraday = 500;
};

DefaultBarCounts GetDefaultBarCounts();
void SetDefaultBarCounts(const DefaultBarCounts& counts);
