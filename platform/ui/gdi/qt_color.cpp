/*
 * Converts colours and bitmaps between COLORREF and Qt's types; the QColor functions go through
 * the QRgb ones, which alone handle kColorNone.
 */
#include "platform/ui/gdi/qt_color.h"

namespace platform::ui {

QRgb ToQRgb(COLORREF color) {
    if (color == kColorNone) return qRgba(0, 0, 0, 0);
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor ToQColor(COLORREF color) {
    return QColor::fromRgba(ToQRgb(color));
}

COLORREF FromQRgb(QRgb rgb) {
    // Any other alpha is dropped, so a half-transparent pixel comes back opaque.
    if (qAlpha(rgb) == 0) return kColorNone;
    return MakeRgb(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                   static_cast<uint8_t>(qBlue(rgb)));
}

COLORREF FromQColor(const QColor& color) {
    return FromQRgb(color.rgba());
}

QImage ToQImage(const Bitmap& bitmap) {
    // Without an alpha channel the kColorNone pixels would show as black.
    QImage picture(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            picture.setPixel(x, y, ToQRgb(bitmap.At(x, y)));
    }
    return picture;
}

}  // namespace platform::ui
