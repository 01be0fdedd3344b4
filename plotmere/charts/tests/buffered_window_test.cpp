#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ui/message_queue.h"
#include "platform/ui/window/invalidate.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/view_services.h"

using namespace platform::ui;

namespace {

// Paints its background and a 3x3 mark where it was last clicked; arrow
// keys move the mark, with Ctrl by ten.
class MarkView final : public CChildView {
public:
    COLORREF background = 0xCCFFFF;
    Point mark{-10, -10};
    int draws = 0;

    ~MarkView() override { DestroyWindow(); }
    void Draw(DeviceContext& dc) override {
        ++draws;
        dc.FillSolidRect(GetClientRect(), background);
        dc.FillSolidRect({mark.x - 1, mark.y - 1, mark.x + 2, mark.y + 2}, 0x0000FF);
        // Left over on the shared buffer, this would show in the next paint.
        dc.SetWindowOrg(5, 5);
    }

protected:
    void OnMouse(uint32_t message, uint32_t, Point point) override {
        if (message != kWmLButtonDown) return;
        mark = point;
        Invalidate();
    }
    void OnKeyDown(uint32_t key, uint32_t) override {
        const int32_t step = GetKeyState(kVkControl) < 0 ? 10 : 1;
        if (key == kVkRight) mark.x += step;
    }
};

class BufferedWindows : public ::testing::Test {
protected:
    void SetUp() override { CBufferedWnd::FreeSharedBuffer(); }
    void TearDown() override {
        CBufferedWnd::FreeSharedBuffer();
        GetViewServices() = {};
    }
};

Size BufferSize() {
    const ImageContext* buffer = CBufferedWnd::GetSharedBuffer();
    return buffer ? Size{buffer->Width(), buffer->Height()} : Size{};
}

TEST_F(BufferedWindows, TheSharedBufferOnlyGrows) {
    MarkView first, second;
    ASSERT_TRUE(first.Create(nullptr, {0, 0, 300, 100}, 0));
    EXPECT_EQ(BufferSize(), (Size{300, 100}));
    ASSERT_TRUE(second.Create(nullptr, {0, 0, 120, 250}, 0));
    EXPECT_EQ(BufferSize(), (Size{300, 250}));
    first.MoveWindow({0, 0, 500, 90});
    second.MoveWindow({0, 0, 10, 10});
    EXPECT_EQ(BufferSize(), (Size{500, 250}));
    first.MoveWindow({0, 0, 0, 0});  // minimised
    EXPECT_EQ(BufferSize(), (Size{500, 250}));
}

TEST_F(BufferedWindows, AnEmptyFirstSizeMakesNoBufferAndPaintsDirectly) {
    MarkView view;
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 0, 40}, 0));
    EXPECT_EQ(CBufferedWnd::GetSharedBuffer(), nullptr);
    view.MoveWindow({0, 0, 30, 40});
    EXPECT_EQ(BufferSize(), (Size{30, 40}));
}

// A window wider than any screen (from a damaged layout) leaves the buffer as it was and paints
// directly, whole.
TEST_F(BufferedWindows, AWindowPastAnyScreensSizeKeepsTheBufferAndPaintsDirectly) {
    MarkView view;
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 300, 100}, 0));
    view.MoveWindow({0, 0, 20000, 4});
    EXPECT_EQ(BufferSize(), (Size{300, 100}));
    const Bitmap shown = view.RenderClient();
    ASSERT_EQ(shown.Width(), 20000);
    EXPECT_EQ(shown.At(19999, 3), 0xCCFFFFu);
    EXPECT_EQ(view.draws, 1);
}

// Mouse and keys go in as the window system delivers them; the paint that
// follows shows the mark through the shared buffer, without another
// window's drawing state leaking in.
TEST_F(BufferedWindows, ViewsPaintThroughTheBufferWhatInputDid) {
    MarkView big, view;
    ASSERT_TRUE(big.Create(nullptr, {0, 0, 200, 200}, 0));
    big.background = 0x000000;
    big.RenderClient();
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 60, 40}, kWsVisible));

    DispatchMouse(view, kWmLButtonDown, kMkLButton, {10, 20});
    DispatchKeyDown(view, kVkRight, true, false);
    DispatchKeyDown(view, kVkRight, false, false);
    EXPECT_TRUE(view.NeedsPaint());
    const Bitmap shown = view.RenderClient();
    ASSERT_EQ(shown.Width(), 60);
    EXPECT_EQ(shown.At(21, 20), 0x0000FFu);
    EXPECT_EQ(shown.At(20, 19), 0x0000FFu);
    EXPECT_EQ(shown.At(23, 20), 0xCCFFFFu);
    EXPECT_EQ(shown.At(59, 39), 0xCCFFFFu);  // nothing of the bigger window's black
    EXPECT_EQ(shown.At(0, 0), 0xCCFFFFu);    // the origin left by the last Draw is gone
    EXPECT_FALSE(view.NeedsPaint());
}

// Quote callbacks on the feed's thread invalidate two cells apart: the
// paint draws and copies only those cells, and no pixel of the window
// outside them changes, also between them (the shared buffer holds another
// window's black there).
TEST_F(BufferedWindows, APartialPaintCopiesOnlyTheUpdateRegion) {
    MarkView big, view;
    ASSERT_TRUE(big.Create(nullptr, {0, 0, 200, 200}, 0));
    big.background = 0x000000;
    big.RenderClient();
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 60, 40}, 0));
    view.RenderClient();
    big.RenderClient();
    std::thread([h = view.GetHandle()] {
        InvalidateRect(h, Rect{8, 5, 30, 12}, false);
        InvalidateRect(h, Rect{40, 25, 50, 35}, false);
    }).join();
    PumpPostedMessages();

    ImageContext screen(60, 40, 0x00FF00);
    const int draws = view.draws;
    Region cells(Rect{8, 5, 30, 12});
    cells.Add({40, 25, 50, 35});
    EXPECT_EQ(view.PaintUpdate(screen), cells);
    EXPECT_EQ(view.draws, draws + 1);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            const bool inside = cells.Intersects({x, y, x + 1, y + 1});
            ASSERT_EQ(screen.GetPixel(x, y), inside ? 0xCCFFFFu : 0x00FF00u) << x << "," << y;
        }
    }
    // The drawing itself was clipped to the cells' bounding box.
    EXPECT_EQ(CBufferedWnd::GetSharedBuffer()->GetPixel(55, 38), 0x000000u);
    EXPECT_EQ(CBufferedWnd::GetSharedBuffer()->GetPixel(8, 5), 0xCCFFFFu);
}

TEST_F(BufferedWindows, ChildViewOperationsGoToTheShell) {
    std::vector<std::string> helped;
    int modified = 0;
    GetViewServices().showTemplateHelp = [&](const std::string& t) { helped.push_back(t); };
    GetViewServices().markMainFrameModified = [&]() -> Window* {
        ++modified;
        return nullptr;
    };
    MarkView view;
    view.SetTitle("Daily");
    view.OpenTemplateHelp();
    EXPECT_EQ(helped, std::vector<std::string>{"Daily"});
    EXPECT_EQ(view.GetMainFrameModified(), nullptr);
    EXPECT_EQ(modified, 1);

    EXPECT_FALSE(view.EditTitle());  // no dialog: cancelled
    GetViewServices().editTitle = [](std::string& t) {
        EXPECT_EQ(t, "Daily");
        t = "Weekly";
        return true;
    };
    EXPECT_TRUE(view.EditTitle());
    EXPECT_EQ(view.GetTitle(), "Weekly");
    GetViewServices().editTitle = [](std::string& t) {
        t = "lost";
        return false;
    };
    EXPECT_FALSE(view.EditTitle());
    EXPECT_EQ(view.GetTitle(), "Weekly");
}

class ClosingFrame final : public Window {
public:
    int closes = 0;

protected:
    void OnClose() override { ++closes; }
};

TEST_F(BufferedWindows, CloseParentFrameAsksTheFrame) {
    ClosingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, {0, 0, 100, 100}, 0));
    MarkView view;
    ASSERT_TRUE(view.Create(&frame, {0, 0, 100, 100}, kWsChild));
    view.CloseParentFrame();
    EXPECT_EQ(frame.closes, 1);
}

}  // namespace
