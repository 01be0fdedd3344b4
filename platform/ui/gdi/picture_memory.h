#pragma once

#include <QImage>

namespace platform::ui {

// A picture of 32-bit pixels, its contents undefined. A window-sized back
// buffer sits in memory the system may map in large pages: a chart draws its
// candles and lines down the columns, and in small pages every row is a page
// of its own: each pixel paid for translating its address.
QImage MakePictureImage(int width, int height);

}  // namespace platform::ui
