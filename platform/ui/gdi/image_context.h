#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/device_context.h"

namespace platform::ui {

// A memory device context: an off-screen picture drawn with the window
// system's pixel rules (no antialiasing, end points and right/bottom edges
// left out, dashes of fixed pixel lengths, XOR on the colour bits). Windows
// paint through one of these as their back buffer.
class ImageContext final : public DeviceContext {
public:
    ImageContext(int32_t width, int32_t height, COLORREF fill = 0xFFFFFF);
    // A memory context holding a copy of the bitmap, as a bitmap selected into
    // a compatible context.
    explicit ImageContext(const Bitmap& bitmap);
    ~ImageContext() override;
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    int32_t Width() const;
    int32_t Height() const;
    Bitmap ToBitmap() const;

    void LineTo(int32_t x, int32_t y) override;
    void Polyline(std::span<const Point> points) override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillRect(const Rect& rect, const Brush& brush) override;
    void FillSolidRect(const Rect& rect, COLORREF color) override;
    void FillStripes(int32_t top, int32_t bottom, std::span<const int32_t> edges,
                     std::span<const COLORREF> colors) override;
    void VerticalLines(std::span<const int32_t> xs, int32_t top, int32_t bottom,
                       const Pen& pen) override;
    void FillStripesUnderLines(int32_t top, int32_t bottom, std::span<const int32_t> edges,
                               std::span<const COLORREF> colors, std::span<const int32_t> xs,
                               const Pen& pen) override;
    void PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) override;
    void BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const DeviceContext& source,
                int32_t sx, int32_t sy, uint32_t rop) override;
    void SetPixel(int32_t x, int32_t y, COLORREF color) override;
    COLORREF GetPixel(int32_t x, int32_t y) const override;
    void TextOut(int32_t x, int32_t y, std::string_view text) override;
    void ExtTextOut(int32_t x, int32_t y, uint32_t options, const std::optional<Rect>& rect,
                    std::string_view text) override;
    TextMetrics GetTextMetrics() const override;
    Size GetTextExtent(std::string_view text) const override;

    struct Impl;
    Impl& GetImpl() { return *m_impl; }
    const Impl& GetImpl() const { return *m_impl; }

protected:
    std::optional<Rect> DeviceBounds() const override { return Rect{0, 0, Width(), Height()}; }

private:
    // The device pixels the stripes fill, within the clip, when they can be
    // filled a row at a time; none when the mapping or the edges don't allow it.
    std::optional<Rect> PlainStripesArea(int32_t top, int32_t bottom,
                                         std::span<const int32_t> edges, size_t count) const;
    // Whether VerticalLines can draw these lines a row at a time.
    bool DrawsLinesByRows(int32_t top, int32_t bottom, const Pen& pen) const;

    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::ui
