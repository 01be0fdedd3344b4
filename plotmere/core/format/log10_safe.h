#pragma once

// log10 for scales and studies that take logarithms of prices: a value of 0
// or below takes the logarithm of the no-value marker (about -307.65) instead
// of minus infinity or NaN.
double Log10Safe(double x);
