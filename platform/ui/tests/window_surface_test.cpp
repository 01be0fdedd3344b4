#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

constexpr COLORREF kSurfaceRed = 0x0000FF;
constexpr COLORREF kSurfaceBlue = 0xFF0000;

// Paints one rectangle in one colour and erases nothing, so the rest of its
// region shows what its surface holds there. Its first paint may leave the
// context moved, clipped and scaled, as a careless handler would.
class SurfacePatchWindow final : public Window {
public:
    ~SurfacePatchWindow() override { DestroyWindow(); }
    Rect patch;
    COLORREF color = kSurfaceRed;
    bool leaveStateChanged = false;
    std::function<void()> whilePainting;
    // What the surface held at the patch's last pixel after whilePainting ran.
    COLORREF afterWhilePainting = kColorNone;

protected:
    bool OnEraseBkgnd(DeviceContext&) override { return true; }
    void OnPaint(DeviceContext& dc) override {
        dc.FillSolidRect(patch, color);
        if (whilePainting) {
            std::exchange(whilePainting, nullptr)();
            afterWhilePainting = dc.GetPixel(patch.right - 1, patch.bottom - 1);
        }
        if (!std::exchange(leaveStateChanged, false)) return;
        dc.SetWindowOrg(-7, -3);
        dc.IntersectClipRect({0, 0, 1, 1});
        dc.SetMapMode(kMmAnisotropic);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(3, 3);
    }
};

class WindowSurface : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        PumpPostedMessages();
    }
    // The widget's pixels as a full paint leaves them.
    static QImage Shown(const Window& window) { return WidgetOf(window)->grab().toImage(); }
    static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    const QRgb kRed = ToQRgb(kSurfaceRed) & 0xFFFFFF;
    const QRgb kBlue = ToQRgb(kSurfaceBlue) & 0xFFFFFF;
    const QRgb kWhite = 0xFFFFFF;
};

// Every widget paints on one shared picture: what a paint leaves of its
// region must be white, as on a fresh picture, never what another window
// painted there before.
TEST_F(WindowSurface, WhatAPaintLeavesOfItsRegionIsWhite) {
    SurfacePatchWindow large;
    ASSERT_TRUE(large.Create(nullptr, {0, 0, 60, 50}, kWsVisible));
    SurfacePatchWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 40, 30}, kWsVisible));
    QCoreApplication::processEvents();
    large.patch = {0, 0, 60, 50};
    Shown(large);
    window.patch = {5, 6, 10, 12};
    window.color = kSurfaceBlue;
    const QImage shown = Shown(window);
    EXPECT_EQ(At(shown, 5, 6), kBlue);
    EXPECT_EQ(At(shown, 9, 11), kBlue);
    for (const auto& [x, y] : {std::pair{4, 6}, {10, 6}, {5, 12}, {0, 0}, {39, 29}})
        EXPECT_EQ(At(shown, x, y), kWhite) << x << "," << y;
}

// A window whose paint makes another window paint at once: each paint gets
// a picture of its own, so neither sees the other's pixels.
TEST_F(WindowSurface, APaintInsideAnotherPaintsOnItsOwnPicture) {
    SurfacePatchWindow inner;
    ASSERT_TRUE(inner.Create(nullptr, {0, 0, 30, 30}, kWsVisible));
    SurfacePatchWindow outer;
    ASSERT_TRUE(outer.Create(nullptr, {0, 0, 30, 30}, kWsVisible));
    QCoreApplication::processEvents();
    inner.patch = {0, 0, 10, 10};
    inner.color = kSurfaceBlue;
    outer.patch = {0, 0, 30, 30};
    outer.whilePainting = [&] {
        inner.InvalidateRect({0, 0, 30, 30}, false);
        inner.UpdateWindow();
    };
    outer.Invalidate();
    outer.UpdateWindow();
    EXPECT_EQ(outer.afterWhilePainting, kSurfaceRed);
    const QImage innerShown = Shown(inner);
    EXPECT_EQ(At(innerShown, 5, 5), kBlue);
    EXPECT_EQ(At(innerShown, 25, 25), kWhite);
}

TEST_F(WindowSurface, AGrownWindowIsPaintedToItsNewEdges) {
    SurfacePatchWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 40, 30}, kWsVisible));
    window.patch = {0, 0, 100, 80};
    Shown(window);
    window.MoveWindow({0, 0, 100, 80});
    QCoreApplication::processEvents();
    const QImage shown = Shown(window);
    ASSERT_EQ(shown.size(), QSize(100, 80));
    EXPECT_EQ(At(shown, 39, 29), kRed);
    EXPECT_EQ(At(shown, 99, 79), kRed);
    EXPECT_EQ(At(shown, 40, 5), kRed);
}

// The surface outlives the paint; its drawing state must not.
TEST_F(WindowSurface, APaintStartsOnAFreshContext) {
    SurfacePatchWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 40, 30}, kWsVisible));
    window.patch = {0, 0, 40, 30};
    window.leaveStateChanged = true;
    Shown(window);
    window.patch = {2, 2, 4, 4};
    window.color = kSurfaceBlue;
    const QImage shown = Shown(window);
    EXPECT_EQ(At(shown, 2, 2), kBlue);
    EXPECT_EQ(At(shown, 3, 3), kBlue);
    EXPECT_EQ(At(shown, 4, 4), kWhite);
}

}  // namespace
}  // namespace platform::ui
