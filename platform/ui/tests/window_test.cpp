/*
 * Drives real windows through the toolkit and checks what reaches them: sizes, posted messages,
 * painting, captured mouse input, keys, cursor and destruction. A probe window logs its handler
 * calls, so a test acts on the window and then compares the log or the window's state with exact
 * values. Mouse and key input mostly enters as Qt events sent to the window's widget, which
 * exercises the translation into window messages as well. The fixture makes sure that an
 * application exists and empties the posted-message queue before each test, since that queue
 * outlives a single test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// The defaulted comparison lets a test compare a whole log of events in one expectation, so an
// extra or missing event fails as surely as a wrong one.
struct Event {
    uint32_t message;
    uint32_t flags;
    Point point;
    bool operator==(const Event&) const = default;
};

// Logs what reaches it and paints its client area one colour.
class ProbeWindow : public Window {
public:
    std::vector<Event> mouse;
    std::vector<Size> sizes;
    std::vector<WindowHandle> captureChanges;
    std::vector<std::pair<uint32_t, bool>> keys;  // key, Ctrl held
    int posted = 0;
    COLORREF color = 0x00FF00;
    std::function<void(uint32_t, Point)> onMouse;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        // 0x8008 is the message number the posting test uses; counting it here, ahead of the base
        // class, shows whether a posted message was really delivered.
        if (message == 0x8008) ++posted;
        return Window::WindowProc(message, wParam, lParam);
    }
    void OnSize(uint32_t, int32_t cx, int32_t cy) override { sizes.push_back({cx, cy}); }
    // The rectangle's right and bottom edges are exclusive: it covers x 2 to 5 and y 2 to 4, which
    // the painting test probes at its corners.
    void OnPaint(DeviceContext& dc) override { dc.FillSolidRect({2, 2, 6, 5}, color); }
    void OnMouse(uint32_t message, uint32_t flags, Point point) override {
        // The event is logged before the callback runs, so a callback that moves the capture
        // cannot lose the event that triggered it.
        mouse.push_back({message, flags, point});
        if (onMouse) onMouse(message, point);
    }
    void OnKeyDown(uint32_t key, uint32_t) override {
        // A negative key state means the key is held. It is read inside the handler because the
        // modifier has to be visible while the key message is being handled.
        keys.emplace_back(key, GetKeyState(kVkControl) < 0);
    }
    void OnCaptureChanged(WindowHandle holder) override { captureChanges.push_back(holder); }
};

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        // Messages left by an earlier test would add to the count that PumpPostedMessages returns,
        // so they are drained first.
        PumpPostedMessages();
    }
};

// Sends one mouse event straight to the window's widget, with `at` in that widget's coordinates.
// `buttons` is the state after the event, so a release of the last button passes Qt::NoButton. The
// handlers have run by the time this returns, because sendEvent does not queue.
void SendQtMouse(Window& window, QEvent::Type type, Qt::MouseButton button,
                 Qt::MouseButtons buttons, QPoint at, Qt::KeyboardModifiers mods = {}) {
    QWidget* widget = WidgetOf(window);
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, mods);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(Windows, SizeHandlerRunsAtOnceEvenForHiddenWindows) {
    ProbeWindow top;
    ASSERT_TRUE(top.Create(nullptr, {100, 50, 900, 650}, kWsCaption | kWsThickFrame));
    EXPECT_EQ(top.GetClientRect(), (Rect{0, 0, 800, 600}));  // the desktop frames it
    ProbeWindow frame;
    ASSERT_TRUE(frame.Create(&top, {0, 0, 300, 300}, kWsChild | kWsCaption | kWsThickFrame));
    ProbeWindow pane;
    ASSERT_TRUE(pane.Create(&frame, {0, 0, 10, 10}, kWsChild));
    EXPECT_FALSE(pane.IsWindowVisible());
    // Creation may already have reported a size; clearing the log leaves just the calls caused by
    // the moves below.
    pane.sizes.clear();

    // The width is 205 - 5 = 200 and the height 107 - 7 = 100. No event loop runs between the move
    // and the check, so the handler must have been called inside MoveWindow.
    pane.MoveWindow({5, 7, 205, 107});
    ASSERT_EQ(pane.sizes.size(), 1u);
    EXPECT_EQ(pane.sizes[0], (Size{200, 100}));
    pane.MoveWindow({6, 8, 206, 108});  // moved, not resized
    EXPECT_EQ(pane.sizes.size(), 1u);

    // The frame's border and caption lie outside its client area.
    EXPECT_EQ(frame.GetClientRect(), (Rect{0, 0, 292, 274}));
    // A 300 by 300 frame loses 4 on the left, right and bottom and 22 at the top: 300 - 8 = 292
    // wide and 300 - 26 = 274 high. The first size reported must already be this client size.
    EXPECT_EQ(frame.sizes.front(), (Size{292, 274}));
    Point p{1, 2};
    pane.ClientToScreen(p);
    // Each level adds its offset: the top window's client origin, the frame's border or caption,
    // the pane's position, then the point itself. That gives x = 111 and y = 82.
    EXPECT_EQ(p, (Point{100 + 4 + 6 + 1, 50 + 22 + 8 + 2}));
    frame.ScreenToClient(p);
    // The frame's client origin on the screen is (104, 72), so (111, 82) becomes (7, 10), which is
    // the pane's position plus the original point.
    EXPECT_EQ(p, (Point{7, 10}));
    EXPECT_EQ(pane.GetWindowRect(), (Rect{110, 80, 310, 180}));
}

TEST_F(Windows, PostToADestroyedWindowIsDropped) {
    ProbeWindow target;
    ASSERT_TRUE(target.Create(nullptr, {0, 0, 50, 50}, 0));
    ProbeWindow survivor;
    ASSERT_TRUE(survivor.Create(nullptr, {0, 0, 50, 50}, 0));
    EXPECT_TRUE(target.PostMessage(0x8008));
    EXPECT_TRUE(survivor.PostMessage(0x8008));
    // The handle is saved while the window exists, so that the stale value can be tested after the
    // destruction.
    const WindowHandle gone = target.GetHandle();
    target.DestroyWindow();
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(PostMessage(gone, 0x8008, 0, 0));
    // Two messages were posted, but the destroyed window's one is neither delivered nor counted.
    EXPECT_EQ(PumpPostedMessages(), 1u);
    EXPECT_EQ(target.posted, 0);
    EXPECT_EQ(survivor.posted, 1);
}

TEST_F(Windows, FamilyTreeAndHitTesting) {
    ProbeWindow top;
    ASSERT_TRUE(top.Create(nullptr, {0, 0, 300, 200}, 0));
    ProbeWindow left, right, deep;
    ASSERT_TRUE(left.Create(&top, {0, 0, 150, 200}, kWsChild | kWsVisible, 11, "left"));
    ASSERT_TRUE(right.Create(&top, {150, 0, 300, 200}, kWsChild | kWsVisible, 12));
    // `deep` is created without kWsVisible, which the hit test on `right` below depends on.
    ASSERT_TRUE(deep.Create(&right, {0, 0, 20, 20}, kWsChild, 13));

    std::vector<uint32_t> ids;
    top.ForEachDescendant([&](Window& w) { ids.push_back(w.GetDlgCtrlID()); });
    // `deep` is a grandchild of `top`, so its id shows that the walk goes below the direct
    // children.
    EXPECT_EQ(ids, (std::vector<uint32_t>{11, 12, 13}));
    EXPECT_EQ(top.GetDlgItem(12), &right);
    EXPECT_EQ(top.ChildWindowFromPoint({10, 10}), &left);
    EXPECT_EQ(top.ChildWindowFromPoint({160, 10}), &right);
    EXPECT_EQ(right.ChildWindowFromPoint({5, 5}), &right);  // the hidden child is skipped
    // The right edge is exclusive: the client spans x 0 to 299, so x = 300 lies outside and yields
    // no window, not even `top` itself.
    EXPECT_EQ(top.ChildWindowFromPoint({300, 10}), nullptr);
    EXPECT_EQ(left.GetWindowText(), "left");

    right.DestroyWindow();
    // Destroying a window takes its descendants along, and it leaves its parent's list of
    // children, where only `left` remains.
    EXPECT_FALSE(deep.IsCreated());
    EXPECT_EQ(top.GetChildren().size(), 1u);
}

TEST_F(Windows, PaintsTheClientAfterErasingIt) {
    ProbeWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 10, 8}, 0));
    // Renders without the window ever having been shown.
    const Bitmap client = window.RenderClient();
    ASSERT_EQ(client.Width(), 10);
    EXPECT_EQ(client.At(2, 2), 0x00FF00u);
    // (5, 4) is the last pixel inside the painted rectangle; (6, 4) and (2, 5) are the first ones
    // past its right and bottom edges and must keep the white of the erased background.
    EXPECT_EQ(client.At(5, 4), 0x00FF00u);
    EXPECT_EQ(client.At(6, 4), 0xFFFFFFu);
    EXPECT_EQ(client.At(2, 5), 0xFFFFFFu);
    window.ShowWindow(true);
    EXPECT_TRUE(window.NeedsPaint());
    window.color = 0xFF0000;
    QCoreApplication::processEvents();  // the toolkit exposes the new window
    window.Invalidate();
    window.UpdateWindow();  // paints now, through the widget
    EXPECT_FALSE(window.NeedsPaint());
    // The window is marked for painting and then hidden. UpdateWindow must leave the mark in
    // place, or the change would be lost when the window is shown again.
    window.Invalidate();
    window.ShowWindow(false);
    window.UpdateWindow();  // hidden: nothing to paint
    EXPECT_TRUE(window.NeedsPaint());
    window.ShowWindow(true);
    const QImage shown = WidgetOf(window)->grab().toImage();
    // The mask drops the alpha byte of Qt's pixel. Qt keeps red in the high byte, so the BGR value
    // 0xFF0000 reads back as 0x0000FF.
    EXPECT_EQ(shown.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);  // blue, 0xFF0000 in BGR
}

// A pane takes the button press and hands the drag to its chart, which
// captures the mouse: the moves and the release the toolkit still gives the
// pane reach the chart, in the chart's own coordinates.
TEST_F(Windows, CaptureRoutesTheMouseToItsHolder) {
    ProbeWindow chart;
    ASSERT_TRUE(chart.Create(nullptr, {0, 0, 400, 300}, kWsVisible));
    ProbeWindow pane;
    ASSERT_TRUE(pane.Create(&chart, {20, 30, 220, 130}, kWsChild | kWsVisible));
    ProbeWindow other;
    ASSERT_TRUE(other.Create(nullptr, {0, 0, 10, 10}, 0));
    // The capture moves in the middle of the press: the pane has already received the button down
    // when its handler gives the mouse to the chart.
    pane.onMouse = [&](uint32_t message, Point) {
        if (message == kWmLButtonDown) SetCapture(chart);
    };
    chart.onMouse = [&](uint32_t message, Point) {
        if (message == kWmLButtonUp) ReleaseCapture();
    };
    SetCapture(other);

    // While another window holds the capture, the press is that window's.
    SendQtMouse(pane, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 6});
    // The pane's (5, 6) lies at (20 + 5, 30 + 6) = (25, 36) on the screen. `other` has its origin
    // at the screen's origin, so it sees that same point.
    EXPECT_EQ(other.mouse, (std::vector<Event>{{kWmLButtonDown, kMkLButton, {25, 36}}}));
    EXPECT_TRUE(pane.mouse.empty());
    ReleaseCapture();
    // The window losing the capture is told who takes it; 0 means that nobody does.
    EXPECT_EQ(other.captureChanges, std::vector<WindowHandle>{0});

    SendQtMouse(pane, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 6});
    EXPECT_EQ(GetCapture(), chart.GetHandle());
    SetCapture(chart);  // taking it again tells nobody
    SendQtMouse(pane, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {50, 60}, Qt::ShiftModifier);
    SendQtMouse(pane, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {51, 61});
    EXPECT_EQ(pane.mouse, (std::vector<Event>{{kWmLButtonDown, kMkLButton, {5, 6}}}));
    // Pane coordinates become chart coordinates by adding the pane's offset (20, 30): the move at
    // (50, 60) arrives as (70, 90) and the release at (51, 61) as (71, 91). The release carries no
    // button flag because the left button is already up.
    EXPECT_EQ(chart.mouse, (std::vector<Event>{{kWmMouseMove, kMkLButton | kMkShift, {70, 90}},
                                               {kWmLButtonUp, 0, {71, 91}}}));
    EXPECT_EQ(GetCapture(), kNoWindow);
    // A single entry proves that the repeated SetCapture(chart) sent no notice; the one logged
    // comes from the release.
    EXPECT_EQ(chart.captureChanges, std::vector<WindowHandle>{0});

    // Without a capture the pane gets its own moves; a destroyed holder
    // holds nothing.
    SendQtMouse(pane, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {1, 1});
    // The two events are the earlier press and this move; the captured move and release never
    // reached the pane.
    EXPECT_EQ(pane.mouse.size(), 2u);
    SetCapture(other);
    other.DestroyWindow();
    EXPECT_EQ(GetCapture(), kNoWindow);
}

TEST_F(Windows, RightMiddleDoubleClickAndKeys) {
    ProbeWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 100, 100}, kWsVisible));
    SendQtMouse(window, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {3, 4});
    SendQtMouse(window, QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, {3, 4},
                Qt::ControlModifier);
    SendQtMouse(window, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {3, 4});
    ASSERT_EQ(window.mouse.size(), 3u);
    EXPECT_EQ(window.mouse[0].message, kWmRButtonDown);
    EXPECT_EQ(window.mouse[1], (Event{kWmMButtonDblClk, kMkMButton | kMkControl, {3, 4}}));
    EXPECT_EQ(window.mouse[2].message, kWmLButtonDblClk);

    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(WidgetOf(window), &plain);
    QKeyEvent withCtrl(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(WidgetOf(window), &withCtrl);
    // The second key reports Ctrl as held although no Ctrl key press was sent: the state comes
    // from the modifiers of the Qt event.
    EXPECT_EQ(window.keys, (std::vector<std::pair<uint32_t, bool>>{{kVkLeft, false}, {'C', true}}));

    // Coordinates can be negative, as when a captured mouse is left of the window. They are packed
    // into one parameter and must come back with their sign.
    window.SendMessage(kWmMouseMove, 0, MakePointParam(-3, 7));
    EXPECT_EQ(window.mouse.back().point, (Point{-3, 7}));
}

TEST_F(Windows, CursorFollowsTheWindowUnderTheMouse) {
    ProbeWindow window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 100, 100}, kWsVisible));
    // The move makes this window the one under the mouse, so the cursor set next has to appear on
    // its widget.
    DispatchMouse(window, kWmMouseMove, 0, {1, 1});
    const Cursor previous = SetCursor({kIdcSizeWE});
    EXPECT_EQ(WidgetOf(window)->cursor().shape(), Qt::SizeHorCursor);
    // SetCursor returns the cursor it replaces, so restoring the previous one hands back the
    // sizing cursor.
    EXPECT_EQ(SetCursor(previous).standard, kIdcSizeWE);
}

// A window that destroys itself, or its parent, from its destroy handler.
class SelfDestroyingWindow : public Window {
public:
    Window* alsoDestroy = nullptr;
    int destroys = 0;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmDestroy) {
            // Counted before the nested calls, so a second kWmDestroy caused by them would show up
            // as a count above one.
            ++destroys;
            DestroyWindow();
            if (alsoDestroy) alsoDestroy->DestroyWindow();
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

TEST_F(Windows, DestroyingAgainFromTheDestroyHandlerIsHarmless) {
    SelfDestroyingWindow parent;
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 50, 50}, 0));
    SelfDestroyingWindow child;
    ASSERT_TRUE(child.Create(&parent, {0, 0, 10, 10}, kWsChild));
    // Destroying the parent destroys the child, whose handler then asks for the parent's
    // destruction again while the first one is still under way.
    child.alsoDestroy = &parent;
    parent.DestroyWindow();
    EXPECT_FALSE(parent.IsCreated());
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(parent.destroys, 1);
    EXPECT_EQ(child.destroys, 1);
    // Destroyed from the child's side first: the parent still goes whole.
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 50, 50}, 0));
    ASSERT_TRUE(child.Create(&parent, {0, 0, 10, 10}, kWsChild));
    // Here the nested call runs the other way: the child is half destroyed when its handler
    // destroys the parent, which still lists or has just dropped that child.
    child.DestroyWindow();
    EXPECT_FALSE(parent.IsCreated());
    EXPECT_EQ(parent.destroys, 2);
    EXPECT_EQ(child.destroys, 2);
}

}  // namespace
}  // namespace platform::ui
