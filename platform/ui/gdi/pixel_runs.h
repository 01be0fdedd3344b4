#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace platform::ui {

// Pixels first .. last - 1 in one colour, a cache line's worth per copy
// where whole lines fit: written a pixel at a time, the fills of a sheet's
// cells, of a window's backgrounds and of long horizontal lines took longer
// than copying as many pixels.
template <class Pixel>
void FillPixels(Pixel* first, Pixel* last, Pixel color) {
    constexpr size_t kLine = 64 / sizeof(Pixel);
    std::array<Pixel, kLine> line;
    line.fill(color);
    for (; last - first >= static_cast<std::ptrdiff_t>(kLine); first += kLine)
        std::memcpy(first, line.data(), sizeof line);
    std::fill(first, last, color);
}

}  // namespace platform::ui
