#include "platform/ui/gdi/picture_memory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>

namespace platform::ui {
namespace {

constexpr size_t kPictureLargePage = size_t{2} << 20;

void PictureMemoryFree(void* memory) {
    std::free(memory);
}

}  // namespace

QImage MakePictureImage(int width, int height) {
    const size_t bytes = size_t(width) * size_t(height) * sizeof(QRgb);
    if (bytes < kPictureLargePage) return QImage(width, height, QImage::Format_RGB32);
    const size_t rounded = (bytes + kPictureLargePage - 1) / kPictureLargePage * kPictureLargePage;
    void* memory = std::aligned_alloc(kPictureLargePage, rounded);
    if (memory == nullptr) return QImage(width, height, QImage::Format_RGB32);
    // Only advice: where the system declines, the pages stay small.
    madvise(memory, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(memory), width, height,
                 static_cast<qsizetype>(width) * qsizetype{sizeof(QRgb)}, QImage::Format_RGB32,
                 PictureMemoryFree, memory);
    // A size the toolkit refuses leaves the memory with us.
    if (!image.isNull()) return image;
    std::free(memory);
    return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace platform::ui
