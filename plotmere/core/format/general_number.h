#pragma once

#include <string>

// A number as printf's "%g" writes it: at most six significant digits, no
// trailing zeros, an exponent only for very large or small values ("2",
// "3.55", "0.9", "1e+07"). Titles show parameters this way.
std::string FormatGeneral(double value);
