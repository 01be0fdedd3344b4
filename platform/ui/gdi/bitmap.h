#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {

// A device-independent picture held as rows of COLORREF, top row first: the
// resource bitmaps, image-list strips and cursor images travel in this form.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int32_t width, int32_t height, COLORREF fill = 0);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool IsNull() const { return m_width <= 0 || m_height <= 0; }
    // Outside the picture: kColorNone.
    COLORREF At(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, COLORREF color);

    bool operator==(const Bitmap&) const = default;

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<COLORREF> m_pixels;
};

}  // namespace platform::ui
