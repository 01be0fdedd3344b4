#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/region.h"

namespace platform::ui {

// The picture a widget's paint draws on before the toolkit shows the pieces
// painted. Paints come one at a time on the interface thread, so every widget
// borrows one picture, grown to the largest client area painted: a picture
// made and filled for every paint cost a live quote sheet more than the
// cells it repaints. Only the paint's area is made white, as a fresh picture
// is; the rest may hold another window's pixels and is never shown. A paint
// that starts while another is under way gets a picture of its own.
class PaintSurface {
public:
    // A picture at least width x height, white over `area`.
    PaintSurface(int32_t width, int32_t height, const Region& area);
    ~PaintSurface();
    PaintSurface(const PaintSurface&) = delete;
    PaintSurface& operator=(const PaintSurface&) = delete;

    ImageContext& Picture() { return *m_picture; }

private:
    std::unique_ptr<ImageContext> m_own;
    ImageContext* m_picture = nullptr;
};

}  // namespace platform::ui
