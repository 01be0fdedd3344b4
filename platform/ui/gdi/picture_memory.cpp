#include "platform/ui/gdi/picture_memory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform::ui {
namespace {

constexpr size_t kPictureLargePage = size_t{2} << 20;

// A block and its size, as the picture hands them back when it goes.
struct PictureBlock {
    void* memory = nullptr;
    size_t bytes = 0;
};

// The last freed block of the thread, kept for the next picture of its size:
// a window paints into a new picture each time, and a fresh block would have
// its large pages cleared by the system on every paint.
struct PictureSpareBlock : PictureBlock {
    ~PictureSpareBlock() { std::free(memory); }
};

thread_local PictureSpareBlock pictureSpare;

void PictureMemoryFree(void* info) {
    const std::unique_ptr<PictureBlock> block(static_cast<PictureBlock*>(info));
    std::free(pictureSpare.memory);
    pictureSpare.memory = block->memory;
    pictureSpare.bytes = block->bytes;
}

}  // namespace

QImage MakePictureImage(int width, int height) {
    const size_t bytes = size_t(width) * size_t(height) * sizeof(QRgb);
    if (bytes < kPictureLargePage) return QImage(width, height, QImage::Format_RGB32);
    const size_t rounded = (bytes + kPictureLargePage - 1) / kPictureLargePage * kPictureLargePage;
    void* memory = nullptr;
    if (pictureSpare.memory != nullptr && pictureSpare.bytes == rounded) {
        memory = std::exchange(pictureSpare.memory, nullptr);
    } else {
        memory = std::aligned_alloc(kPictureLargePage, rounded);
        if (memory == nullptr) return QImage(width, height, QImage::Format_RGB32);
        // Only advice: where the system declines, the pages stay small.
        madvise(memory, rounded, MADV_HUGEPAGE);
    }
    auto block = std::make_unique<PictureBlock>(PictureBlock{memory, rounded});
    QImage image(static_cast<uchar*>(memory), width, height,
                 static_cast<qsizetype>(width) * qsizetype{sizeof(QRgb)}, QImage::Format_RGB32,
                 PictureMemoryFree, block.get());
    // A size the toolkit refuses leaves the memory with us.
    if (!image.isNull()) {
        block.release();
        return image;
    }
    std::free(memory);
    return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace platform::ui
