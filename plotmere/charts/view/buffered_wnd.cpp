#include "plotmere/charts/view/buffered_wnd.h"

#include <algorithm>
#include <cstdint>
#include <memory>

using platform::ui::DeviceContext;
using platform::ui::ImageContext;

namespace {

std::unique_ptr<ImageContext>& SharedBuffer() {
    static std::unique_ptr<ImageContext> buffer;
    return buffer;
}

}  // namespace

const ImageContext* CBufferedWnd::GetSharedBuffer() {
    return SharedBuffer().get();
}

void CBufferedWnd::FreeSharedBuffer() {
    SharedBuffer().reset();
}

// The buffer keeps no drawing state from one window's paint to the next, as
// a fresh memory context would not. Only the part being painted (the paint's
// region, the cells that changed) is drawn into the buffer and copied out:
// between the region's pieces the shared buffer holds another window's
// pixels.
void CBufferedWnd::OnPaint(DeviceContext& dc) {
    ImageContext* buffer = SharedBuffer().get();
    const platform::ui::Rect client = GetClientRect();
    if (buffer == nullptr || buffer->Width() < client.Width() ||
        buffer->Height() < client.Height()) {
        Draw(dc);
        return;
    }
    const platform::ui::Region painted = dc.GetPaintRegion().Intersect(GetClientRect());
    if (painted.IsEmpty()) return;
    const int32_t level = buffer->SaveDC();
    buffer->IntersectClipRect(painted.Bounds());
    buffer->SetPaintRegion(painted);
    Draw(*buffer);
    buffer->RestoreDC(level);
    for (const platform::ui::Rect& piece : painted.Rects()) {
        dc.BitBlt(piece.left, piece.top, piece.Width(), piece.Height(), *buffer, piece.left,
                  piece.top, platform::ui::kSrcCopy);
    }
}

// An empty size (a minimised window) makes no buffer. Nor does a size past any screen's, which
// only a damaged layout gives: the buffer stays as it was, and a window larger than the buffer
// paints directly, as every window does without a buffer.
void CBufferedWnd::GrowSharedBuffer(int32_t cx, int32_t cy) {
    constexpr int32_t kLargestSide = 16384;
    constexpr int64_t kLargestArea = int64_t{1} << 26;
    std::unique_ptr<ImageContext>& buffer = SharedBuffer();
    const int32_t width = buffer ? std::max(buffer->Width(), cx) : cx;
    const int32_t height = buffer ? std::max(buffer->Height(), cy) : cy;
    if (width <= 0 || height <= 0) return;
    if (width > kLargestSide || height > kLargestSide || int64_t{width} * height > kLargestArea)
        return;
    if (buffer && buffer->Width() == width && buffer->Height() == height) return;
    buffer = std::make_unique<ImageContext>(width, height);
}

platform::ui::LRESULT CBufferedWnd::WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                               platform::ui::LPARAM lParam) {
    if (message == platform::ui::kWmSize) {
        GrowSharedBuffer(static_cast<int32_t>(lParam & 0xFFFF),
                         static_cast<int32_t>((lParam >> 16) & 0xFFFF));
    }
    return Window::WindowProc(message, wParam, lParam);
}
