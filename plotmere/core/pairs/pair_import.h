#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/pairs/pair_series.h"

// The pairs of an import file: each line "a,b" (both fields present) gives
// "#A-B" in the group, long A and short B at weight 1; other lines are
// skipped. Only a line's first 256 characters count.
std::vector<CPairSeries> ParseImportedPairs(std::string_view text, const std::string& group);
