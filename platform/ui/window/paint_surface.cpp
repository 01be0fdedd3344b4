/*
 * Lends one static picture to a paint for the lifetime of its PaintSurface, with the lent flag
 * marking it as taken. A nested paint finds the flag set and owns a separate picture instead. The
 * flag has no lock, so surfaces belong on one thread.
 */
#include "platform/ui/window/paint_surface.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr COLORREF kPaintSurfaceWhite = 0xFFFFFF;

struct SharedPaintPicture {
    std::unique_ptr<ImageContext> picture;
    bool lent = false;
};

SharedPaintPicture& TheSharedPaintPicture() {
    static SharedPaintPicture shared;
    return shared;
}

}  // namespace

PaintSurface::PaintSurface(int32_t width, int32_t height, const Region& area) {
    SharedPaintPicture& shared = TheSharedPaintPicture();
    if (shared.lent) {
        m_own = std::make_unique<ImageContext>(width, height, kPaintSurfaceWhite);
        m_picture = m_own.get();
        return;
    }
    if (!shared.picture || shared.picture->Width() < width || shared.picture->Height() < height) {
        // Each dimension grows separately and does not shrink: 800x300 followed by a 400x600
        // request gives 800x600.
        const int32_t grownWidth =
            shared.picture ? std::max(shared.picture->Width(), width) : width;
        const int32_t grownHeight =
            shared.picture ? std::max(shared.picture->Height(), height) : height;
        shared.picture =
            std::make_unique<ImageContext>(grownWidth, grownHeight, kPaintSurfaceWhite);
    }
    shared.lent = true;
    m_picture = shared.picture.get();
    for (const Rect& piece : area.Rects()) m_picture->FillSolidRect(piece, kPaintSurfaceWhite);
}

PaintSurface::~PaintSurface() {
    // A nested surface leaves the flag alone, since the outer paint still holds the shared
    // picture.
    if (!m_own) TheSharedPaintPicture().lent = false;
}

}  // namespace platform::ui
