#pragma once

#include <QImage>

#include "platform/ui/gdi/image_context.h"

namespace platform::ui {

// The back buffer itself, for the window code that shows it on screen.
QImage& ImageOf(ImageContext& dc);
const QImage& ImageOf(const ImageContext& dc);
// A bitmap with kColorNone as transparency, for icons the toolkit shows.
QImage ImageOfBitmap(const Bitmap& bitmap);

}  // namespace platform::ui
