/*
 * Keeps one strip bitmap whole and cuts a picture out of it on request, so nothing is split up
 * front. The constructors fix the image size and mask colour; the image count is worked out from
 * the strip at each call, and it bounds both the cutting of images and the setting of overlays.
 */
#include "platform/ui/resources/image_list.h"

#include <utility>

namespace platform::ui {

ImageList::ImageList(Bitmap strip, int32_t imageSize, COLORREF maskColor)
    : ImageList(std::move(strip), imageSize, imageSize, maskColor) {}

// If either size is zero or negative, both become 0, which makes the count 0 and keeps the
// division there from dividing by zero.
ImageList::ImageList(Bitmap strip, int32_t imageWidth, int32_t imageHeight, COLORREF maskColor)
    : m_strip(std::move(strip)),
      m_imageSize(imageWidth > 0 && imageHeight > 0 ? imageWidth : 0),
      m_imageHeight(imageWidth > 0 && imageHeight > 0 ? imageHeight : 0),
      m_maskColor(maskColor) {}

int32_t ImageList::GetImageCount() const {
    if (m_imageSize == 0 || m_strip.Height() < m_imageHeight) return 0;
    // A partial image at the right end isn't counted: a strip 50 wide with images 16 wide holds 3.
    return m_strip.Width() / m_imageSize;
}

Bitmap ImageList::GetImage(int32_t index) const {
    if (index < 0 || index >= GetImageCount()) return {};
    Bitmap out(m_imageSize, m_imageHeight);
    for (int32_t y = 0; y < m_imageHeight; ++y) {
        for (int32_t x = 0; x < m_imageSize; ++x) {
            const COLORREF c = m_strip.At(index * m_imageSize + x, y);
            out.Set(x, y, c == m_maskColor ? kColorNone : c);
        }
    }
    return out;
}

bool ImageList::SetOverlayImage(int32_t image, int32_t overlay) {
    if (image < 0 || image >= GetImageCount() || overlay < 1) return false;
    m_overlays[overlay] = image;
    return true;
}

int32_t ImageList::GetOverlayImage(int32_t overlay) const {
    const auto it = m_overlays.find(overlay);
    return it == m_overlays.end() ? -1 : it->second;
}

}  // namespace platform::ui
