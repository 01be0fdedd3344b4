/*
 * Drives windows with mouse, cursor, check box and focus input, then compares what their handlers
 * recorded with exact expected lists. Input enters two ways: as Qt mouse events sent to a window's
 * widget, in widget coordinates, or through the Dispatch functions, which name the window and the
 * message directly. The probes keep what arrives in public members that the tests read afterwards.
 * Cursor, capture and focus are asked for without naming a window, so tests that depend on an
 * earlier value set it first. The GUI application has to exist before a window is created.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/button_window.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// Answers kWmCommand itself with 1, so the base class does not see it; other messages go on to
// Window::WindowProc.
class Probe final : public Window {
public:
    // The window goes while this is still a Probe: handlers called during the destruction find the
    // overrides and the vectors intact, which a base destructor could no longer offer.
    ~Probe() override { DestroyWindow(); }
    std::vector<Point> moves;
    std::vector<Point> ncRightUps;
    std::vector<uint32_t> commands;
    std::vector<WindowHandle> commandSenders;
    int leaves = 0;
    std::optional<Cursor> cursorOnSet;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        // A button's command carries its id in wParam and its window handle in lParam.
        if (message == kWmCommand) {
            commands.push_back(static_cast<uint32_t>(wParam));
            commandSenders.push_back(static_cast<WindowHandle>(lParam));
            return 1;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
    void OnMove(Point origin) override { moves.push_back(origin); }
    void OnMouseLeave() override { ++leaves; }
    void OnNcRButtonUp(Point screen) override { ncRightUps.push_back(screen); }
    // False means no choice was made and leaves the question to the parent, or to the arrow in the
    // end. Without cursorOnSet, or off the client area, that is the answer.
    bool OnSetCursor(uint32_t hit) override {
        if (!cursorOnSet || hit != kHtClient) return false;
        SetCursor(*cursorOnSet);
        return true;
    }
};

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

// Takes a point in widget coordinates, border included, so {0, 10} lies on the frame of a bordered
// window. The event names the right button as the one released and none as still held. sendEvent
// returns after delivery, so results can be checked at once.
void SendRightRelease(Window& window, QPoint at) {
    QWidget* widget = WidgetOf(window);
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// One request buys one leave: of the three dispatches up to the first count of 1, only the one
// right after TrackMouseLeave is heard. A request cancelled before the mouse leaves buys none.
TEST_F(WindowInput, LeaveComesOnlyWhenAskedForAndOnceAndNotOnceWithdrawn) {
    Probe pane;
    ASSERT_TRUE(pane.Create(nullptr, {0, 0, 50, 50}, kWsVisible));
    DispatchMouseLeave(pane);
    EXPECT_EQ(pane.leaves, 0);
    TrackMouseLeave(pane);
    DispatchMouseLeave(pane);
    DispatchMouseLeave(pane);
    EXPECT_EQ(pane.leaves, 1);
    TrackMouseLeave(pane);
    CancelMouseLeave(pane);
    DispatchMouseLeave(pane);
    EXPECT_EQ(pane.leaves, 1);
}

TEST_F(WindowInput, MovesReportTheClientOriginAndTheFrameTakesRightButtonUps) {
    Probe parent;
    ASSERT_TRUE(parent.Create(nullptr, {100, 100, 400, 400}, kWsVisible));
    Probe data;
    ASSERT_TRUE(data.Create(&parent, {10, 10, 110, 60}, kWsChild | kWsVisible | kWsBorder));
    EXPECT_TRUE(data.moves.empty());
    data.MoveWindow({20, 30, 120, 80});
    data.MoveWindow({20, 30, 140, 90});  // resized in place
    // The reported origin is that of the client area: 20 + 1 and 30 + 1 for the one-pixel border.
    // The second MoveWindow keeps the origin and changes only the size, so it adds no entry.
    EXPECT_EQ(data.moves, std::vector<Point>{(Point{21, 31})});

    SendRightRelease(data, {0, 10});  // on the border
    // In screen coordinates: parent 100, 100 plus child 20, 30 plus the point 0, 10 gives 120,
    // 140.
    EXPECT_EQ(data.ncRightUps, std::vector<Point>{(Point{120, 140})});
    SendRightRelease(data, {5, 10});  // inside: an ordinary release
    EXPECT_EQ(data.ncRightUps.size(), 1u);
}

// A child that calls all of itself its caption: a left drag anywhere moves
// it, and the right button's release is a non-client one.
TEST_F(WindowInput, AChildAnsweringCaptionIsDraggedFromAnywhere) {
    // Gives the caption answer for any point without looking at lParam, and counts the client
    // button-downs that still get through.
    class Panel final : public Window {
    public:
        ~Panel() override { DestroyWindow(); }
        std::vector<Point> ncRightUps;
        int leftDowns = 0;

    protected:
        LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
            if (message == kWmNcHitTest) return kHtCaption;
            if (message == kWmLButtonDown) ++leftDowns;
            return Window::WindowProc(message, wParam, lParam);
        }
        void OnNcRButtonUp(Point screen) override { ncRightUps.push_back(screen); }
    };
    Probe chart;
    ASSERT_TRUE(chart.Create(nullptr, {100, 100, 500, 400}, kWsVisible));
    Panel panel;
    ASSERT_TRUE(panel.Create(&chart, {10, 10, 90, 40}, kWsChild | kWsVisible));
    QWidget* widget = WidgetOf(panel);
    // Maps to global coordinates at each call, so the global point follows wherever the panel is
    // by then.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {35, 25}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {35, 25}, Qt::LeftButton, Qt::NoButton);
    // The drag went from 5, 5 to 35, 25, a shift of 30, 20. The panel moves from 10, 10 to 40, 30
    // and keeps its 80 by 30 size.
    EXPECT_EQ(panel.GetWindowRectInParent(), (Rect{40, 30, 120, 60}));
    // The press was used up by the drag and did not arrive as a client click.
    EXPECT_EQ(panel.leftDowns, 0);

    SendRightRelease(panel, {3, 4});
    ASSERT_EQ(panel.ncRightUps.size(), 1u);
    Point expected{3, 4};
    // Converts in place. With the panel now at 40, 30 in a chart at 100, 100, the point 3, 4
    // becomes 143, 134.
    panel.ClientToScreen(expected);
    EXPECT_EQ(panel.ncRightUps[0], expected);
}

TEST_F(WindowInput, TheWindowUnderTheMouseChoosesTheCursorElseTheArrow) {
    Probe pane;
    ASSERT_TRUE(pane.Create(nullptr, {0, 0, 50, 50}, kWsVisible));
    // Starts from a shape other than the arrow, so the arrow found below must come from the
    // dispatch.
    SetCursor({kIdcSizeNS});
    DispatchMouse(pane, kWmMouseMove, 0, {3, 3});
    EXPECT_EQ(GetCursor().standard, kIdcArrow);
    pane.cursorOnSet = Cursor{kIdcCross};
    DispatchMouse(pane, kWmMouseMove, 0, {4, 4});
    EXPECT_EQ(GetCursor().standard, kIdcCross);
    // The choice has to reach the Qt widget too, not only the value GetCursor returns.
    EXPECT_EQ(WidgetOf(pane)->cursor().shape(), Qt::CrossCursor);

    // A child that does not choose leaves it to its parent.
    Window child;
    ASSERT_TRUE(child.Create(&pane, {0, 0, 10, 10}, kWsChild | kWsVisible));
    pane.cursorOnSet = Cursor{kIdcSizeWE};
    DispatchMouse(child, kWmMouseMove, 0, {1, 1});
    EXPECT_EQ(GetCursor().standard, kIdcSizeWE);
    // Now neither the child nor its parent chooses, so the arrow comes back.
    pane.cursorOnSet.reset();
    DispatchMouse(child, kWmMouseMove, 0, {2, 1});
    EXPECT_EQ(GetCursor().standard, kIdcArrow);
}

TEST_F(WindowInput, CheckBoxesTellTheirParentAndKeepTheirState) {
    Probe chart;
    ASSERT_TRUE(chart.Create(nullptr, {0, 0, 200, 100}, kWsVisible));
    ButtonWindow plain, automatic;
    ASSERT_TRUE(plain.Create(&chart, {0, 0, 60, 12}, kWsChild | kWsVisible | kBsCheckBox, 32790,
                             "Sym Lock"));
    // Created without kWsVisible; the clicks below are dispatched straight to it.
    ASSERT_TRUE(automatic.Create(&chart, {0, 20, 60, 32}, kWsChild | kBsAutoCheckBox, 32791));
    LogFont font;
    font.height = -11;
    // The font travels as a pointer in wParam, so it must stay alive for the length of the call.
    plain.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&font), 1);
    EXPECT_EQ(plain.GetFont(), font);
    plain.SendMessage(kBmSetCheck, 1);
    EXPECT_EQ(plain.SendMessage(kBmGetCheck), 1);

    // A press and a release at the same inside point make one click for each box.
    for (Window* box : {static_cast<Window*>(&plain), static_cast<Window*>(&automatic)}) {
        DispatchMouse(*box, kWmLButtonDown, kMkLButton, {3, 3});
        DispatchMouse(*box, kWmLButtonUp, 0, {3, 3});
    }
    DispatchMouse(plain, kWmLButtonDown, kMkLButton, {3, 3});
    DispatchMouse(plain, kWmLButtonUp, 0, {90, 3});  // released elsewhere: no click
    // Two commands from three presses, in click order and carrying the ids given to Create. The
    // third release at x 90 is beyond the 60-pixel width and sends nothing.
    EXPECT_EQ(chart.commands, (std::vector<uint32_t>{32790, 32791}));
    EXPECT_EQ(chart.commandSenders,
              (std::vector<WindowHandle>{plain.GetHandle(), automatic.GetHandle()}));
    EXPECT_EQ(plain.GetCheck(), 1);  // a plain box leaves its check to the parent
    EXPECT_EQ(automatic.GetCheck(), 1);
    // The release outside the box must end the capture as well, or later mouse input would still
    // go to the box.
    EXPECT_EQ(GetCapture(), kNoWindow);

    const Bitmap shown = plain.RenderClient();
    EXPECT_EQ(shown.At(0, 1), 0u);                           // the box's outline
    EXPECT_EQ(shown.At(11, 0), GetSysColor(kColorBtnFace));  // beside it
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

class FocusProbe final : public Window {
public:
    ~FocusProbe() override { DestroyWindow(); }
    // Message and the other window's handle: the one gaining the focus for kWmKillFocus, the one
    // losing it for kWmSetFocus.
    std::vector<std::pair<uint32_t, WindowHandle>> focusMessages;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmSetFocus || message == kWmKillFocus) {
            focusMessages.emplace_back(message, static_cast<WindowHandle>(wParam));
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

// A plain TEST has no fixture to set up the application, so the body does it first.
TEST(WindowFocus, MovingTheFocusTellsBothWindows) {
    EnsureGuiApplication();
    FocusProbe first, second;
    ASSERT_TRUE(first.Create(nullptr, {0, 0, 20, 20}, kWsVisible));
    ASSERT_TRUE(second.Create(nullptr, {0, 0, 20, 20}, kWsVisible));
    SetFocus(first);
    // Drops what first heard on gaining the focus, leaving only the change under test.
    first.focusMessages.clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(second), first.GetHandle());
    EXPECT_EQ(GetFocus(), second.GetHandle());
    EXPECT_EQ(first.focusMessages,
              (std::vector<std::pair<uint32_t, WindowHandle>>{{kWmKillFocus, second.GetHandle()}}));
    EXPECT_EQ(second.focusMessages,
              (std::vector<std::pair<uint32_t, WindowHandle>>{{kWmSetFocus, first.GetHandle()}}));
    // The focus window has no parent to hand the focus to, so none holds it afterwards.
    second.DestroyWindow();
    EXPECT_EQ(GetFocus(), kNoWindow);
}

}  // namespace
}  // namespace platform::ui
