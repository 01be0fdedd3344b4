#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/charts/tools/line_tool.h"

// A new tool of the kind (14001 to 14006; null for any other) started at the
// point (time, price, bar), in the current defaults' styles and levels: its
// lines all at the point, the ones shown during placement visible and
// selected. With time -1 or the no-value price the tool is empty (no
// lines), the form a tool is loaded into.
std::unique_ptr<CLineTool> CreateLineTool(int32_t kind, int32_t time, double price, int32_t bar);
