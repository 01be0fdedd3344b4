#pragma once

#include <string>

// A leg's weight or a side's multiplier as the pair dialogs show it ("%g":
// 2, 0.5, 1e+06).
std::string WeightText(double value);
