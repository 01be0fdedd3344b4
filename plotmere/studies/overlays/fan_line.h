#pragma once

#include <cstdint>
#include <optional>

// Where an Auto Support/Resistance fan line ends. The line starts at a
// segment's start (x1, startValue) and passes through (x2, level): a rising
// line runs on to the scale's top value, a falling one to its bottom value.
struct FanLineEnd {
    double x;
    double value;
};

// The end of the fan line, held to the pane's columns left .. right on the
// same line (a nearly flat line meets the top far beyond the pane). None for
// a line without a slope, which never meets the top or bottom: a segment one
// pixel column wide (x1 = x2) or a level equal to the start value.
std::optional<FanLineEnd> FanLineEndPoint(int32_t x1, double startValue, int32_t x2, double level,
                                          double top, double bottom, double left, double right);
