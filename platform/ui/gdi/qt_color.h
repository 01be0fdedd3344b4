#pragma once

#include <QColor>
#include <QRgb>

#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {

// The one place where COLORREF's byte order meets Qt's 0xAARRGGBB. No colour
// (0xFFFFFFFF) becomes a fully transparent colour and back.
QRgb ToQRgb(COLORREF color);
QColor ToQColor(COLORREF color);
COLORREF FromQRgb(QRgb rgb);
COLORREF FromQColor(const QColor& color);

}  // namespace platform::ui
