#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {

// Rounded a * b / c in 64-bit arithmetic, as the window system scales
// coordinates and font heights.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const Size&) const = default;
};

// Right and bottom are outside the rectangle, as every caller counts them.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Saturated: a rectangle from INT_MIN to INT_MAX is wider than int32_t holds.
    int32_t Width() const { return Span(left, right); }
    int32_t Height() const { return Span(top, bottom); }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    Rect Intersect(const Rect& o) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Union(const Rect& o) const;
    bool operator==(const Rect&) const = default;

private:
    static int32_t Span(int32_t from, int32_t to) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX));
    }
};

// Pen styles as stored in plot style records.
enum PenStyle : int32_t {
    kPsSolid = 0,
    kPsDash = 1,
    kPsDot = 2,
    kPsDashDot = 3,
    kPsDashDotDot = 4,
    kPsNull = 5,
    kPsInsideFrame = 6,
};
inline constexpr int32_t kPsGeometric = 0x10000;
inline constexpr int32_t kPsStyleMask = 0xF;

// A pen as a value: cosmetic pens draw styled lines one pixel wide with fixed
// dash lengths; geometric pens (width > 1) get round caps and joins.
struct Pen {
    int32_t style = kPsSolid;  // may carry kPsGeometric
    int32_t width = 1;
    COLORREF color = 0;

    int32_t BaseStyle() const { return style & kPsStyleMask; }
    bool IsNull() const { return BaseStyle() == kPsNull; }
    bool operator==(const Pen&) const = default;
};

enum class BrushKind : uint8_t { kSolid, kHatched, kHollow };

enum HatchStyle : int32_t {
    kHsHorizontal = 0,
    kHsVertical = 1,
    kHsFDiagonal = 2,
    kHsBDiagonal = 3,
    kHsCross = 4,
    kHsDiagCross = 5,
};

struct Brush {
    BrushKind kind = BrushKind::kSolid;
    int32_t hatch = kHsHorizontal;
    COLORREF color = 0xFFFFFF;

    static Brush Solid(COLORREF c) { return {BrushKind::kSolid, 0, c}; }
    static Brush Hatched(int32_t hatch, COLORREF c) { return {BrushKind::kHatched, hatch, c}; }
    static Brush Hollow() { return {BrushKind::kHollow, 0, 0}; }
    bool operator==(const Brush&) const = default;
};

enum MapMode : int32_t { kMmText = 1, kMmAnisotropic = 8 };

enum BkMode : int32_t { kTransparent = 1, kOpaque = 2 };

// Raster operations of PatBlt and BitBlt.
enum RasterOp : uint32_t {
    kSrcCopy = 0x00CC0020,
    kSrcPaint = 0x00EE0086,
    kSrcAnd = 0x008800C6,
    kSrcInvert = 0x00660046,
    kPatCopy = 0x00F00021,
    kPatInvert = 0x005A0049,
    kDstInvert = 0x00550009,
    kBlackness = 0x00000042,
    kWhiteness = 0x00FF0062,
};

// Text alignment flags: horizontal and vertical parts are or-ed.
enum TextAlign : uint32_t {
    kTaLeft = 0,
    kTaRight = 2,
    kTaCenter = 6,
    kTaTop = 0,
    kTaBottom = 8,
    kTaBaseline = 24,
};
inline constexpr uint32_t kTaHorizontalMask = 6;
inline constexpr uint32_t kTaVerticalMask = 24;

// ExtTextOut options.
inline constexpr uint32_t kEtoOpaque = 2;
inline constexpr uint32_t kEtoClipped = 4;

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    bool operator==(const TextMetrics&) const = default;
};

}  // namespace platform::ui
