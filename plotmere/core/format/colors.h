#pragma once

#include <cstdint>

// A colour as the program's files and callers carry it: 0x00BBGGRR, red in
// the low byte, 0xFFFFFFFF for none. It is the very value the window system
// draws with, so the layers above hand it to a pen or a brush unchanged; the
// model only stores, compares and scales it.
using ColorRef = uint32_t;

// Red, green and blue each multiplied by the factor and truncated, keeping
// the low 8 bits of each (no clamping: the seasonality heat map relies on
// factors of 0..1). A channel that is no number becomes 0.
ColorRef ScaleColor(ColorRef color, double factor);
