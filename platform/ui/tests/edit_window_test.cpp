/*
 * Drives a one-line EditWindow with characters, keys, mouse events and edit messages, and checks
 * its text, caret, selection and scrolling. SetUp builds only the parent, so a test calls Make
 * first to create the edit with its style, font and focus. Ctrl combinations arrive through Type
 * as control characters. Copy and paste go to an in-memory clipboard that the fixture installs
 * before each test and removes after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/edit_window.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

class EditWindows : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        SetClipboardService(&clipboard);
        ASSERT_TRUE(parent.Create(nullptr, {0, 0, 300, 100}, kWsVisible));
        font.height = -12;
        font.SetFaceName("Liberation Sans");
    }
    void TearDown() override { SetClipboardService(nullptr); }

    void Make(uint32_t style, int32_t width = 120) {
        ASSERT_TRUE(edit.Create(&parent, {10, 10, 10 + width, 30}, kWsChild | kWsVisible | style));
        edit.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&font), 0);
        SetFocus(edit);
    }
    void Type(const std::string& text) {
        // The cast keeps bytes above 0x7F positive: where char is signed, "\xE9" would otherwise
        // be sign-extended and not arrive as 0xE9.
        for (const char c : text) DispatchChar(edit, static_cast<uint8_t>(c));
    }
    void Key(uint32_t key, bool shift = false) { DispatchKeyDown(edit, key, false, shift); }
    std::pair<int32_t, int32_t> Selection() {
        // The start sits in the low 16 bits and the end above them: a selection from 1 to 4 comes
        // as 0x40001.
        const LRESULT packed = edit.SendMessage(kEmGetSel);
        return {static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16)};
    }

    InMemoryClipboard clipboard;
    LogFont font;
    Window parent;
    EditWindow edit;
};

TEST_F(EditWindows, TypingEditingAndTheCaret) {
    Make(kEsAutoHScroll);
    Type("ibm");
    EXPECT_EQ(edit.GetWindowText(), "ibm");
    EXPECT_EQ(edit.GetCaret(), 3);
    Key(kVkLeft);
    EXPECT_EQ(edit.GetCaret(), 2);
    Key(kVkHome);
    Key(kVkRight, true);  // Shift extends
    EXPECT_EQ(Selection(), (std::pair{0, 1}));
    Type("X");  // replaces the selection
    EXPECT_EQ(edit.GetWindowText(), "Xbm");
    // The caret stands behind the X just typed, so Backspace takes the X; Delete then takes the b
    // after the caret.
    Type("\b");
    EXPECT_EQ(edit.GetWindowText(), "bm");
    Key(kVkDelete);
    EXPECT_EQ(edit.GetWindowText(), "m");
    Key(kVkEnd);
    Type("\x1b\t\r");  // control characters type nothing
    EXPECT_EQ(edit.GetWindowText(), "m");

    edit.SetWindowText("msft");
    // Setting the text puts the caret at the start, unlike typing, which leaves it at the end.
    EXPECT_EQ(Selection(), (std::pair{0, 0}));
    // An end of -1 means the end of the text, here 4, and the caret goes there.
    edit.SendMessage(kEmSetSel, 1, static_cast<LPARAM>(-1));
    EXPECT_EQ(Selection(), (std::pair{1, 4}));
    EXPECT_EQ(edit.GetCaret(), 4);
    edit.SendMessage(kEmSetSel, static_cast<WPARAM>(-1), 0);  // only deselects
    EXPECT_EQ(Selection(), (std::pair{4, 4}));
    // An empty selection at 2 turns the replacement into an insertion.
    edit.SendMessage(kEmSetSel, 2, 2);
    edit.SendMessage(kEmReplaceSel, 0, reinterpret_cast<LPARAM>("--"));
    EXPECT_EQ(edit.GetWindowText(), "ms--ft");
    EXPECT_EQ(edit.SendMessage(kWmGetFont), reinterpret_cast<LRESULT>(&*edit.GetFont()));
    EXPECT_EQ(*edit.GetFont(), font);
}

TEST_F(EditWindows, UpperCaseStyleCasesTypedAndSetText) {
    Make(kEsAutoHScroll | kEsUpperCase);
    // The text is single-byte: 0xE9 becomes 0xC9, 0x20 lower. Subtracting 0x20 from the whole
    // range would also turn the division sign 0xF7 into 0xD7, the multiplication sign, which the
    // second half rules out.
    Type("a\xE9");
    EXPECT_EQ(edit.GetWindowText(), "A\xC9");
    edit.SetWindowText("ibm \xF7");
    EXPECT_EQ(edit.GetWindowText(), "IBM \xF7");  // the division sign has no case
}

// With auto-scroll the caret stays in view; without it the text stops at
// the right edge.
TEST_F(EditWindows, LongTextsScrollOrStop) {
    Make(kEsAutoHScroll, 40);
    Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(edit.GetWindowText().size(), 26u);
    EXPECT_GT(edit.GetFirstVisible(), 0);
    Key(kVkHome);
    EXPECT_EQ(edit.GetFirstVisible(), 0);
    // Home left the view at 0; selecting everything puts the caret at 26, and kEmScrollCaret
    // brings it into view.
    edit.SendMessage(kEmSetSel, 0, static_cast<LPARAM>(-1));
    edit.SendMessage(kEmScrollCaret);
    EXPECT_GT(edit.GetFirstVisible(), 0);
    Type("\b");  // all gone: the view comes back
    EXPECT_EQ(edit.GetFirstVisible(), 0);

    // The same object is created again, now without kEsAutoHScroll. How many letters fit depends
    // on the font, so the count is only bounded.
    edit.DestroyWindow();
    Make(0, 40);
    Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const size_t kept = edit.GetWindowText().size();
    EXPECT_GT(kept, 2u);
    EXPECT_LT(kept, 26u);
    EXPECT_EQ(edit.GetFirstVisible(), 0);
}

TEST_F(EditWindows, CutCopyPasteThroughTheClipboard) {
    Make(kEsAutoHScroll | kEsUpperCase);
    Type("ibm msft");
    Key(kVkHome);
    Key(kVkRight, true);
    Key(kVkRight, true);
    Key(kVkRight, true);
    // Copying keeps the selection, which the cut that follows relies on. The cut leaves the caret
    // at 0, so the later paste lands in front of " MSFT".
    Type("\x03");  // Ctrl+C
    EXPECT_EQ(edit.GetWindowText(), "IBM MSFT");
    Type("\x18");  // Ctrl+X
    EXPECT_EQ(edit.GetWindowText(), " MSFT");
    ASSERT_TRUE(OpenClipboard(kNoWindow));
    EXPECT_EQ(GetClipboardText(), "IBM");
    SetClipboardText("intc\r\nignored");
    CloseClipboard();
    Type("\x16");  // Ctrl+V: the first line, upper-cased
    EXPECT_EQ(edit.GetWindowText(), "INTC MSFT");
    Type("\x01");  // Ctrl+A
    EXPECT_EQ(Selection(), (std::pair{0, 9}));
}

// A click puts the caret between the characters nearest to it; a drag
// selects; the selection and the caret show while the window has the focus.
TEST_F(EditWindows, MouseAndPainting) {
    Make(kEsAutoHScroll);
    Type("WWWW");
    // x = 1 lies in the left half of the first wide W, so the nearest gap is 0. In the drag, x =
    // 500 is far outside the 120-pixel edit and still selects up to the last character.
    DispatchMouse(edit, kWmLButtonDown, kMkLButton, {1, 5});
    DispatchMouse(edit, kWmLButtonUp, 0, {1, 5});
    EXPECT_EQ(Selection(), (std::pair{0, 0}));
    DispatchMouse(edit, kWmLButtonDown, kMkLButton, {1, 5});
    DispatchMouse(edit, kWmMouseMove, kMkLButton, {500, 5});
    DispatchMouse(edit, kWmLButtonUp, 0, {500, 5});
    EXPECT_EQ(Selection(), (std::pair{0, 4}));
    EXPECT_EQ(GetCapture(), kNoWindow);

    // Scans the middle row of the rendered client area; one pixel in the exact highlight colour is
    // enough to show a painted selection.
    const auto highlighted = [&] {
        const Bitmap shown = edit.RenderClient();
        for (int32_t x = 0; x < shown.Width(); ++x) {
            if (shown.At(x, shown.Height() / 2) == GetSysColor(kColorHighlight)) return true;
        }
        return false;
    };
    EXPECT_TRUE(highlighted());
    SetFocus(parent);
    EXPECT_FALSE(highlighted());
}

}  // namespace
}  // namespace platform::ui
