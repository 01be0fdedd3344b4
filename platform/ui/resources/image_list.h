#pragma once

#include <cstdint>
#include <map>

#include "platform/ui/gdi/bitmap.h"

namespace platform::ui {

// A row of equal images cut from one strip bitmap (square unless a height is
// given); pixels of the mask colour are transparent. Overlay images are
// numbered from 1.
class ImageList {
public:
    ImageList() = default;
    ImageList(Bitmap strip, int32_t imageSize, COLORREF maskColor);
    ImageList(Bitmap strip, int32_t imageWidth, int32_t imageHeight, COLORREF maskColor);

    int32_t GetImageCount() const;
    // The width of an image; GetImageHeight its height.
    int32_t GetImageSize() const { return m_imageSize; }
    int32_t GetImageHeight() const { return m_imageHeight; }
    COLORREF GetMaskColor() const { return m_maskColor; }
    // The image with its mask-coloured pixels as kColorNone; null outside the list.
    Bitmap GetImage(int32_t index) const;

    bool SetOverlayImage(int32_t image, int32_t overlay);
    // The image index of the overlay, or -1.
    int32_t GetOverlayImage(int32_t overlay) const;

private:
    Bitmap m_strip;
    int32_t m_imageSize = 0;
    int32_t m_imageHeight = 0;
    COLORREF m_maskColor = kColorNone;
    std::map<int32_t, int32_t> m_overlays;
};

}  // namespace platform::ui
