/*
 * Checks how keys, characters, the wheel, the context menu and focus changes become window
 * messages, and which window gets them. Qt events or Dispatch calls go in; InputProbe first offers
 * a message to its filter in PreTranslateMessage, and what no filter takes is recorded in
 * WindowProc before the base class handles it. Wheel and menu then climb through the parents by
 * way of the base handlers. Since whole message lists are compared, an extra, missing or reordered
 * message fails a test, and got must be cleared between steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// The defaulted comparison covers the three fields, which lets whole vectors of messages be
// compared at once.
struct Message {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// Records the input messages it gets; answers the wheel and the context
// menu only when told to, and filters the messages in `filter`.
class InputProbe final : public Window {
public:
    ~InputProbe() override { DestroyWindow(); }
    std::vector<Message> got;
    bool takesWheel = false;
    bool takesMenu = false;
    // filter is set by the test and lists what to take; filtered collects what was taken, in
    // order.
    std::vector<uint32_t> filter;
    std::vector<uint32_t> filtered;

    // Returning true ends the message's way: neither a parent's filter nor the target's WindowProc
    // sees it.
    bool PreTranslateMessage(uint32_t message, WPARAM, LPARAM) override {
        if (std::find(filter.begin(), filter.end(), message) == filter.end()) return false;
        filtered.push_back(message);
        return true;
    }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case kWmKeyDown:
            case kWmSysKeyDown:
            case kWmChar:
            case kWmSysChar:
            case kWmContextMenu:
            case kWmMouseWheel:
            case kWmRButtonUp:
            case kWmKillFocus:
            case kWmSetFocus:
                // Recorded before the base class runs, so a message that the default handling
                // sends in turn lands behind the one that caused it.
                got.push_back({message, wParam, lParam});
                break;
            default:
                break;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
    // When taken, the base handler is not called, and it is the base handler that passes the wheel
    // on to the parent. OnContextMenu works the same way.
    bool OnMouseWheel(uint32_t flags, int32_t delta, Point screen) override {
        return takesWheel || Window::OnMouseWheel(flags, delta, screen);
    }
    bool OnContextMenu(WindowHandle clicked, Point screen) override {
        return takesMenu || Window::OnContextMenu(clicked, screen);
    }
};

class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

// Sends the event straight to the window's widget, so the window need not hold the focus.
void Press(Window& window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(WidgetOf(window), &event);
}

// Keys that type a character bring it after their key-down, to the same
// window; Tab is the window's like any key.
TEST_F(WindowKeys, KeysBringTheirCharacters) {
    InputProbe window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 100, 100}, kWsVisible));
    // Each row is one key press and the full message list it must give. The key-down carries the
    // key, 'A' with or without Shift, while the character follows the text. Escape and Backspace
    // bring 27 and 8 although their text is empty; Left brings no character. Alt turns both
    // messages into their system forms. A key without a matching key code, such as e acute, gives
    // the character alone, and the euro sign, which does not fit, arrives as '?'. The menu key
    // asks for a context menu at -1, -1, meaning no mouse position.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<Message> want;
    } table[] = {
        {Qt::Key_A, Qt::NoModifier, "a", {{kWmKeyDown, 'A', 1}, {kWmChar, 'a', 1}}},
        {Qt::Key_A, Qt::ShiftModifier, "A", {{kWmKeyDown, 'A', 1}, {kWmChar, 'A', 1}}},
        {Qt::Key_5, Qt::NoModifier, "5", {{kWmKeyDown, '5', 1}, {kWmChar, '5', 1}}},
        {Qt::Key_Space, Qt::NoModifier, " ", {{kWmKeyDown, kVkSpace, 1}, {kWmChar, ' ', 1}}},
        {Qt::Key_Escape, Qt::NoModifier, "", {{kWmKeyDown, kVkEscape, 1}, {kWmChar, 27, 1}}},
        {Qt::Key_Tab, Qt::NoModifier, "\t", {{kWmKeyDown, kVkTab, 1}, {kWmChar, 9, 1}}},
        {Qt::Key_Return, Qt::NoModifier, "\r", {{kWmKeyDown, kVkReturn, 1}, {kWmChar, 13, 1}}},
        {Qt::Key_Enter, Qt::NoModifier, "\r", {{kWmKeyDown, kVkReturn, 1}, {kWmChar, 13, 1}}},
        {Qt::Key_Backspace, Qt::NoModifier, "", {{kWmKeyDown, kVkBack, 1}, {kWmChar, 8, 1}}},
        {Qt::Key_Left, Qt::NoModifier, "", {{kWmKeyDown, kVkLeft, 1}}},
        {Qt::Key_C, Qt::ControlModifier, "\x03", {{kWmKeyDown, 'C', 1}, {kWmChar, 3, 1}}},
        {Qt::Key_X, Qt::AltModifier, "x", {{kWmSysKeyDown, 'X', 1}, {kWmSysChar, 'x', 1}}},
        {Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), {{kWmChar, 0xE9, 1}}},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), {{kWmChar, '?', 1}}},
        {Qt::Key_Menu,
         Qt::NoModifier,
         "",
         {{kWmKeyDown, kVkApps, 1}, {kWmContextMenu, window.GetHandle(), MakePointParam(-1, -1)}}},
    };
    for (const auto& row : table) {
        window.got.clear();
        Press(window, row.key, row.modifiers, row.text);
        // The key code is printed on failure to tell which row it was.
        EXPECT_EQ(window.got, row.want) << row.key;
    }
}

TEST_F(WindowKeys, FiltersRunFromTheTargetUpAndTakeWhatTheyHandle) {
    InputProbe parent;
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 100, 100}, kWsVisible));
    InputProbe child;
    ASSERT_TRUE(child.Create(&parent, {0, 0, 50, 50}, kWsChild | kWsVisible));
    child.filter = {kWmSysChar};
    parent.filter = {kWmSysChar, kWmChar};
    // The last argument makes it a system character. Both windows filter that message, but the
    // child comes first and takes it, so the parent's list lacks it.
    DispatchChar(child, 'x', true);
    // The child's filter lets this one by and the parent's takes it, so it never reaches the
    // child's WindowProc.
    DispatchChar(child, 'y');
    // Neither filter names the key-down, so it alone arrives in child.got.
    DispatchKeyDown(child, 'Y', false, false);
    EXPECT_EQ(child.filtered, std::vector<uint32_t>{kWmSysChar});
    EXPECT_EQ(parent.filtered, std::vector<uint32_t>{kWmChar});
    EXPECT_EQ(child.got, (std::vector<Message>{{kWmKeyDown, 'Y', 1}}));
}

// The wheel and the context menu climb to the parents until one takes them.
TEST_F(WindowKeys, WheelAndContextMenuGoUpUntilTaken) {
    InputProbe parent;
    ASSERT_TRUE(parent.Create(nullptr, {100, 50, 300, 250}, kWsVisible));
    InputProbe child;
    ASSERT_TRUE(child.Create(&parent, {10, 20, 110, 120}, kWsChild | kWsVisible));

    // The global position is left at 0, 0 on purpose of the check below: the screen point has to
    // be worked out from the local 5, 6.
    QWheelEvent wheel(QPointF(5, 6), QPointF(), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(WidgetOf(child), &wheel);
    // 100 + 10 + 5 is 115 and 50 + 20 + 6 is 76. Both windows get the same screen point; it is not
    // converted again on the way up.
    const Message turned{kWmMouseWheel, MakeWheelParam(kMkControl, -240), MakePointParam(115, 76)};
    EXPECT_EQ(child.got, std::vector<Message>{turned});
    EXPECT_EQ(parent.got, std::vector<Message>{turned});
    child.takesWheel = true;
    parent.got.clear();
    DispatchMouseWheel(child, 0, 120, {0, 0});
    EXPECT_TRUE(parent.got.empty());

    child.got.clear();
    DispatchMouse(child, kWmRButtonUp, 0, {3, 4});
    // The release at 3, 4 brings a menu request at 113, 74. Its wParam names the clicked child
    // even in the parent's copy, and the button release itself does not climb.
    const Message menu{kWmContextMenu, child.GetHandle(), MakePointParam(113, 74)};
    EXPECT_EQ(child.got, (std::vector<Message>{{kWmRButtonUp, 0, MakePointParam(3, 4)}, menu}));
    EXPECT_EQ(parent.got, std::vector<Message>{menu});
    child.takesMenu = true;
    parent.got.clear();
    DispatchMouse(child, kWmRButtonUp, 0, {3, 4});
    EXPECT_TRUE(parent.got.empty());
}

// The focus window loses the keys before it goes, and they go on to its
// parent; a widget outside the stand-in taking them takes them from it too.
TEST_F(WindowKeys, TheFocusWindowHearsWhenItLosesTheKeys) {
    InputProbe parent;
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 200, 100}, kWsVisible));
    // On the heap, so that it can be deleted while its parent lives on.
    auto* child = new InputProbe;
    ASSERT_TRUE(child->Create(&parent, {0, 0, 50, 50}, kWsChild | kWsVisible));
    SetFocus(*child);
    child->got.clear();
    parent.got.clear();
    // Destroyed explicitly before the delete, so that got can still be read. The kill-focus
    // message already names the parent as the next holder.
    child->DestroyWindow();
    EXPECT_EQ(child->got, (std::vector<Message>{{kWmKillFocus, parent.GetHandle(), 0}}));
    delete child;
    EXPECT_EQ(GetFocus(), parent.GetHandle());

    QWidget* top = WidgetOf(parent);
    top->activateWindow();
    // Qt moves the keyboard focus between widgets only in the active window, so the checks below
    // mean nothing until activation has arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    parent.got.clear();
    // Owned by top through Qt's parent link, so it is not deleted here.
    auto* plain = new QLineEdit(top);
    plain->show();
    plain->setFocus();
    EXPECT_EQ(GetFocus(), kNoWindow);
    // The new holder is no window of this kind, so the message names kNoWindow.
    EXPECT_EQ(parent.got, (std::vector<Message>{{kWmKillFocus, kNoWindow, 0}}));
    parent.got.clear();
    WidgetOf(parent)->setFocus();  // back through the toolkit
    EXPECT_EQ(GetFocus(), parent.GetHandle());
    EXPECT_EQ(parent.got, (std::vector<Message>{{kWmSetFocus, kNoWindow, 0}}));
}

}  // namespace
}  // namespace platform::ui
