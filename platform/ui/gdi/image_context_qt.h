#pragma once

#include <QImage>

#include "platform/ui/gdi/image_context.h"

namespace platform::ui {

// The back buffer itself, for the window code that shows it on screen.
QImage& ImageOf(ImageContext& dc);
const QImage& ImageOf(const ImageContext& dc);

}  // namespace platform::ui
