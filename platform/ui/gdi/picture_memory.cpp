#include "platform/ui/gdi/picture_memory.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace platform::ui {
namespace {

constexpr size_t kPictureLargePage = size_t{2} << 20;

// A block and its size, as the picture hands them back when it goes.
struct PictureBlock {
    void* memory = nullptr;
    size_t bytes = 0;
};

// The last freed block, kept for the next picture of its size: a window paints
// into a new picture each time, and a fresh block would have its large pages
// cleared by the system on every paint.
struct PictureSpare {
    std::mutex lock;
    PictureBlock block;
};

// Never destroyed: a picture held by a static may go after every static and
// thread-local object has, and its block must still find its way back.
PictureSpare& Spare() {
    static auto* const spare = new PictureSpare;
    return *spare;
}

void* TakeSpare(size_t bytes) {
    PictureSpare& spare = Spare();
    const std::lock_guard hold(spare.lock);
    if (spare.block.bytes != bytes) return nullptr;
    return std::exchange(spare.block, PictureBlock{}).memory;
}

void PictureMemoryFree(void* info) {
    const std::unique_ptr<PictureBlock> freed(static_cast<PictureBlock*>(info));
    PictureSpare& spare = Spare();
    void* older = nullptr;
    {
        const std::lock_guard hold(spare.lock);
        older = std::exchange(spare.block, *freed).memory;
    }
    std::free(older);
}

}  // namespace

QImage MakePictureImage(int width, int height) {
    const size_t bytes = size_t(width) * size_t(height) * sizeof(QRgb);
    if (bytes < kPictureLargePage) return QImage(width, height, QImage::Format_RGB32);
    const size_t rounded = (bytes + kPictureLargePage - 1) / kPictureLargePage * kPictureLargePage;
    void* memory = TakeSpare(rounded);
    if (memory == nullptr) {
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
