#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/invalidate.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

constexpr COLORREF kPainted = 0x0000FF;
constexpr COLORREF kErased = 0x00FF00;
constexpr COLORREF kUntouched = 0xFF0000;

// Erases in green and paints the whole client red; keeps the clip box each
// paint was given.
class CellWindow final : public Window {
public:
    ~CellWindow() override { DestroyWindow(); }
    std::vector<Rect> clipBoxes;
    std::vector<Region> paintRegions;
    // Whether a rectangle between two far-apart cells needed drawing.
    bool visibleBetween = true;
    int erases = 0;

protected:
    bool OnEraseBkgnd(DeviceContext& dc) override {
        ++erases;
        dc.FillSolidRect(GetClientRect(), kErased);
        return true;
    }
    void OnPaint(DeviceContext& dc) override {
        clipBoxes.push_back(dc.GetClipBox());
        paintRegions.push_back(dc.GetPaintRegion());
        visibleBetween = dc.RectVisible({21, 12, 29, 30});
        dc.FillSolidRect(GetClientRect(), kPainted);
    }
};

class UpdateRegion : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

// Pixels of the surface that are not `color` inside `inside` or still
// kUntouched outside it.
int Strays(const ImageContext& surface, const Rect& inside, COLORREF color) {
    int strays = 0;
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            const COLORREF want = inside.Contains(x, y) ? color : kUntouched;
            if (surface.GetPixel(x, y) != want) ++strays;
        }
    }
    return strays;
}

// A feed thread asks twice; one notice brings both over, and the paint gets
// their bounding box as its clip box and reaches no pixel outside it, and
// the two rectangles as its paint region: what lies between them needs no
// drawing.
TEST_F(UpdateRegion, RectanglesFromAnotherThreadJoinAndClipThePaint) {
    CellWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 80, 60}, 0));
    ImageContext first(80, 60);
    window.PaintClient(first);
    ASSERT_FALSE(window.NeedsPaint());
    const size_t queued = PostedMessageCount();
    std::thread feed([handle = window.GetHandle()] {
        EXPECT_TRUE(InvalidateRect(handle, Rect{10, 12, 20, 16}, false));
        EXPECT_TRUE(InvalidateRect(handle, Rect{30, 20, 34, 30}, false));
    });
    feed.join();
    EXPECT_EQ(PostedMessageCount(), queued + 1);
    EXPECT_FALSE(window.NeedsPaint());  // nothing touched the window off its thread
    PumpPostedMessages();
    const Rect joined{10, 12, 34, 30};
    EXPECT_EQ(window.GetUpdateRect(), joined);
    Region asked(Rect{10, 12, 20, 16});
    asked.Add({30, 20, 34, 30});
    EXPECT_EQ(window.GetUpdateRegion(), asked);

    ImageContext surface(80, 60, kUntouched);
    window.erases = 0;
    EXPECT_EQ(window.PaintUpdate(surface), asked);
    EXPECT_EQ(window.clipBoxes.back(), joined);
    EXPECT_EQ(window.paintRegions.back(), asked);
    EXPECT_FALSE(window.visibleBetween);
    EXPECT_EQ(window.erases, 0);
    EXPECT_EQ(Strays(surface, joined, kPainted), 0);
    EXPECT_FALSE(window.NeedsPaint());
    EXPECT_TRUE(window.PaintUpdate(surface).IsEmpty());  // valid now: nothing painted
}

TEST_F(UpdateRegion, ErasingAndExposedPartsAndTheClientEdge) {
    CellWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 50, 40}, 0));
    ImageContext first(50, 40);
    window.PaintClient(first);

    window.InvalidateRect({40, 30, 90, 90}, true);  // cut to the client area
    window.InvalidateRect({0, 0, 0, 10}, true);     // empty: adds nothing
    EXPECT_EQ(window.GetUpdateRect(), (Rect{40, 30, 50, 40}));
    ImageContext surface(50, 40, kUntouched);
    window.erases = 0;
    // What the toolkit lost joins the update and is erased as well, each
    // piece on its own: between them lies what the paint may leave alone.
    const Region painted = window.PaintUpdate(surface, Rect{0, 0, 5, 5});
    Region both(Rect{40, 30, 50, 40});
    both.Add({0, 0, 5, 5});
    EXPECT_EQ(painted, both);
    EXPECT_EQ(window.erases, 2);
    EXPECT_EQ(surface.GetPixel(20, 20), kPainted);  // drawing is clipped to the bounding box
    EXPECT_EQ(surface.GetPixel(45, 35), kPainted);

    window.Invalidate();
    EXPECT_EQ(window.GetUpdateRect(), window.GetClientRect());
    // Whole-window requests from another thread arrive whole.
    std::thread([h = window.GetHandle()] { InvalidateRect(h, std::nullopt, false); }).join();
    PumpPostedMessages();
    EXPECT_EQ(window.GetUpdateRect(), window.GetClientRect());

    // A window that went takes its pending requests with it.
    const WindowHandle gone = window.GetHandle();
    std::thread([gone] { InvalidateRect(gone, Rect{1, 1, 2, 2}, true); }).join();
    window.DestroyWindow();
    EXPECT_FALSE(TakePendingUpdateOf(gone).has_value());
    EXPECT_FALSE(InvalidateRect(gone, Rect{1, 1, 2, 2}, true));
}

// The toolkit's paint shows only what was invalidated: the rest keeps what
// the widget showed before.
TEST_F(UpdateRegion, TheWidgetRepaintsOnlyTheUpdateRectangle) {
    CellWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 40, 30}, kWsVisible));
    QCoreApplication::processEvents();
    window.UpdateWindow();
    window.clipBoxes.clear();
    window.InvalidateRect({5, 6, 15, 9}, false);
    window.UpdateWindow();
    ASSERT_FALSE(window.clipBoxes.empty());
    EXPECT_EQ(window.clipBoxes.back(), (Rect{5, 6, 15, 9}));
    EXPECT_FALSE(window.NeedsPaint());
}

}  // namespace
}  // namespace platform::ui
