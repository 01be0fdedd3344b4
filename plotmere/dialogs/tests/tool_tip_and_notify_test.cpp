#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/controls/notify_combo_box.h"
#include "plotmere/dialogs/controls/notify_edit.h"
#include "plotmere/dialogs/controls/tool_tip_wnd.h"
#include "plotmere/dialogs/tests/layout_checks.h"

using namespace platform::ui;

namespace {

struct NotifyNotice {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const NotifyNotice&) const = default;
};

// The control panel's part: it keeps the notices of its edits and combos.
class Owner final : public Window {
public:
    ~Owner() override { DestroyWindow(); }
    std::vector<NotifyNotice> notices;
    int commands = 0;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0x8000) notices.push_back({message, wParam, lParam});
        if (message == kWmCommand) ++commands;
        return Window::WindowProc(message, wParam, lParam);
    }
};

class ScreenScope {
public:
    explicit ScreenScope(ScreenService& screens) { SetScreenService(&screens); }
    ~ScreenScope() { SetScreenService(nullptr); }
};

class ToolTips : public ::testing::Test {
protected:
    void SetUp() override {
        screens.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}},
                            {{1280, 0, 2560, 1024}, {1280, 0, 2560, 1000}}};
        ASSERT_TRUE(tip.Create(nullptr));
        tip.SetTitle("Tech Leaders");
        tip.SetTitleColor(0x800000);  // dark blue: white title text
        tip.SetBody("C:\\QPM User Files\\Tech.pmw");
        LoadSharedGdiResources();
        ImageContext measure(1, 1);
        measure.SelectFont(GetSharedGdiResources().statusFont);
        metrics = measure.GetTextMetrics();
    }

    FixedScreens screens;
    ScreenScope scope{screens};
    CToolTipWnd tip;
    TextMetrics metrics;
};

TEST_F(ToolTips, APopUpThatNeverTakesTheActivation) {
    EXPECT_FALSE(tip.Create(nullptr));
    EXPECT_EQ(tip.GetWindowText(), "MXToolTip");
    EXPECT_EQ(tip.GetWindowRect(), (Rect{0, 0, 100, 100}));
    EXPECT_FALSE(tip.IsWindowVisible());
    const QWidget* widget = WidgetOf(tip);
    EXPECT_EQ(widget->windowType(), Qt::ToolTip);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(widget->isEnabled());
}

// Below and right of the pointer where there is room; near a screen's
// bottom-right corner above and left of it, inside that screen's work area.
TEST_F(ToolTips, PlacedByThePointerInsideTheNearestScreen) {
    const Size size = tip.ComputeSize();
    EXPECT_EQ(tip.GetTitleHeight(), metrics.height + 8);
    EXPECT_EQ(size.cy, metrics.height + metrics.height + 8 + 10);

    screens.cursor = {400, 300};
    tip.ShowAtCursor();
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.GetWindowRect(), (Rect{400, 332, 400 + size.cx, 332 + size.cy}));

    screens.cursor = {2555, 995};
    tip.ShowAtCursor();
    const Rect corner = tip.GetWindowRect();
    EXPECT_EQ(corner, (Rect{2560 - size.cx, 995 - size.cy, 2560, 995}));
    EXPECT_LT(corner.left, 2555);
    EXPECT_GE(corner.left, 1280);  // not pushed onto the other screen

    screens.cursor = {3000, 2000};  // off every screen: the nearest one's work area
    tip.ShowAtCursor();
    EXPECT_EQ(tip.GetWindowRect().right, 2560);
    EXPECT_EQ(tip.GetWindowRect().top, 2000 - size.cy);

    screens.monitors.clear();  // no screens: the 800 x 600 fallback
    screens.cursor = {790, 590};
    tip.ShowAtCursor();
    EXPECT_EQ(tip.GetWindowRect(), (Rect{800 - size.cx, 590 - size.cy, 800, 590}));
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
}

// A long body wraps within 64 average characters and the tip grows down.
TEST_F(ToolTips, ALongBodyWrapsAndGrows) {
    const Size oneLine = tip.ComputeSize();
    std::string words;
    while (words.size() < 300) words += "workspace ";
    tip.SetBody(words);
    const Size wrapped = tip.ComputeSize();
    EXPECT_LE(wrapped.cx, 64 * metrics.aveCharWidth + 10);
    EXPECT_GT(wrapped.cx, oneLine.cx);
    EXPECT_GE(wrapped.cy, oneLine.cy + 3 * metrics.height);
}

// The band in the title colour with the title in its contrast colour, the
// body in black on white inside a 4-pixel margin.
TEST_F(ToolTips, PaintsTheBandAndTheBody) {
    screens.cursor = {10, 10};
    tip.ShowAtCursor();
    const Bitmap shown = tip.RenderClient();
    const int32_t band = tip.GetTitleHeight();
    EXPECT_EQ(shown.At(shown.Width() - 2, 1), 0x800000u);
    EXPECT_EQ(shown.At(shown.Width() - 2, band), 0xFFFFFFu);
    const auto count = [&](int32_t top, int32_t bottom, COLORREF color) {
        int32_t n = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = 0; x < shown.Width(); ++x) n += shown.At(x, y) == color ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(count(0, band, 0xFFFFFF), 10);  // white title letters
    EXPECT_GT(count(band, shown.Height(), 0x000000), 20);
    EXPECT_EQ(count(band, band + 4, 0x000000), 0);
    EXPECT_EQ(count(0, shown.Height(), 0x000000), count(band + 4, shown.Height() - 4, 0x000000));

    tip.SetTitleColor(0x00FFFF);  // yellow: black title text
    const Bitmap yellow = tip.RenderClient();
    int32_t dark = 0;
    for (int32_t x = 0; x < yellow.Width(); ++x) {
        for (int32_t y = 0; y < band; ++y) dark += yellow.At(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);

    tip.SetTitleColor(0x336600);  // "Forest Green"
    tip.SetBody(
        "Opens the workspace C:\\QPM User Files\\Tech Leaders.pmw with its charts of the "
        "technology leaders and their sector index, one chart a symbol.");
    tip.ShowAtCursor();
    dialogs::testing::SaveScreenshot(*WidgetOf(tip), "tool_tip.png");
}

class NotifyingControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create(nullptr, {0, 0, 300, 100}, kWsVisible)); }
    void TearDown() override { PumpPostedMessages(); }

    Owner owner;
};

// Enter and Tab go to the owner (by handle) and are not typed; without an
// owner they are the ordinary edit's.
TEST_F(NotifyingControls, TheEditReportsEnterAndTab) {
    CNotifyEdit edit;
    ASSERT_TRUE(edit.Create(&owner, {5, 5, 105, 25}, kWsChild | kWsVisible | kEsAutoHScroll, 102));
    SetFocus(edit);
    DispatchChar(edit, 'a');
    DispatchChar(edit, '\r');
    DispatchChar(edit, '\t');
    EXPECT_EQ(edit.GetWindowText(), "a");
    EXPECT_TRUE(owner.notices.empty());

    edit.SetOwner(owner.GetHandle());
    DispatchKeyDown(edit, kVkReturn, false, false);
    DispatchChar(edit, '\r');
    DispatchChar(edit, '\t');
    DispatchChar(edit, 'b');
    EXPECT_EQ(edit.GetWindowText(), "ab");
    const WPARAM handle = edit.GetHandle();
    EXPECT_EQ(owner.notices,
              (std::vector<NotifyNotice>{{kWmEditEnter, handle, 0}, {kWmEditTab, handle, 0}}));
}

// The user's selections are posted to the owner, by handle; the program's
// SetCurSel and the parent's usual notice are not.
TEST_F(NotifyingControls, TheComboPostsTheUsersSelection) {
    CNotifyComboBox combo;
    ASSERT_TRUE(combo.Create(&owner, {5, 5, 105, 27}, kWsChild | kWsVisible | kCbsDropDown, 107));
    for (const char* text : {"Daily", "Weekly", "Monthly"}) combo.AddString(text);
    SetFocus(combo);
    DispatchKeyDown(*combo.GetEdit(), kVkDown, false, false);  // no owner yet
    combo.SetOwner(owner.GetHandle());
    combo.SetCurSel(2);
    DispatchKeyDown(*combo.GetEdit(), kVkUp, false, false);
    EXPECT_EQ(combo.GetText(), "Weekly");
    EXPECT_TRUE(owner.notices.empty());  // posted, not sent
    PumpPostedMessages();
    EXPECT_EQ(owner.notices,
              (std::vector<NotifyNotice>{{kWmComboSelChange, combo.GetHandle(), 0}}));
    EXPECT_EQ(owner.commands, 0);

    // The control panel's symbol box: its edit subclassed as a notifying,
    // upper-casing edit.
    CNotifyEdit symbol;
    ASSERT_TRUE(combo.ReplaceEdit(symbol));
    symbol.ModifyStyle(0, kEsUpperCase);
    symbol.SetOwner(owner.GetHandle());
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), symbol.GetHandle());
    owner.notices.clear();
    symbol.SendMessage(kEmSetSel, 0, -1);
    for (const char c : std::string("ibm\r")) DispatchChar(symbol, static_cast<uint8_t>(c));
    EXPECT_EQ(combo.GetText(), "IBM");
    EXPECT_EQ(owner.notices, (std::vector<NotifyNotice>{{kWmEditEnter, symbol.GetHandle(), 0}}));
}

}  // namespace
