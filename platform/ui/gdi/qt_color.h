#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {

// The one place where COLORREF's byte order meets Qt's 0xAARRGGBB. No colour
// (0xFFFFFFFF) becomes a fully transparent colour and back.
QRgb ToQRgb(COLORREF color);
QColor ToQColor(COLORREF color);
COLORREF FromQRgb(QRgb rgb);
COLORREF FromQColor(const QColor& color);
// The picture with its kColorNone pixels transparent.
QImage ToQImage(const Bitmap& bitmap);

}  // namespace platform::ui
