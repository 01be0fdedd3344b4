#pragma once

#include <cstdint>

// The print dialogs' choices of charts per page, by combo index: 0 (custom),
// 1, 2, 4, 6, 8, 9.

// The index of the first choice of at least n; -1 above 9.
int32_t ChartsPerPageToIndex(int32_t n);
// The choice at index i; -1 for an index outside the table.
int32_t IndexToChartsPerPage(int32_t i);
