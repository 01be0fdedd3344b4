#include "platform/ui/gdi/picture_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using platform::ui::MakePictureImage;

TEST(PictureMemory, AFreedBlockServesTheNextPictureOfItsSize) {
    const uchar* first = nullptr;
    {
        const QImage picture = MakePictureImage(1920, 1080);
        ASSERT_FALSE(picture.isNull());
        first = picture.constBits();
    }
    QImage again = MakePictureImage(1920, 1080);
    EXPECT_EQ(again.constBits(), first);
    again.fill(Qt::white);
    EXPECT_EQ(again.pixel(1919, 1079), QColor(Qt::white).rgb());
}

// A picture kept by a thread-local object made before the thread's first
// picture goes after everything that first picture set up in the thread; its
// block must still be handed back without touching freed memory.
TEST(PictureMemory, APictureKeptPastItsThreadsOwnObjectsGoesCleanly) {
    std::thread painter([] {
        thread_local std::optional<QImage> kept;
        kept.emplace();
        { const QImage spare = MakePictureImage(1920, 1080); }
        kept = MakePictureImage(1000, 600);
    });
    painter.join();
    EXPECT_FALSE(MakePictureImage(1920, 1080).isNull());
}

}  // namespace
