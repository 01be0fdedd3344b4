/*
 * Tests the tool bar and the up-down control through the messages they exchange with a parent
 * window. The tool bar fixture builds a bar of four items (button, separator, check, drop-down)
 * under a ToolBarParent, and the tests send it mouse input or kTb messages. They then read back
 * what the parent recorded, the item rectangles, the rendered pixels or the update rectangle.
 * Items are addressed in two ways: GetItemRect and Centre take an index from 0 to 3, while the
 * state messages take a command from 100 to 102.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/tool_bar_window.h"
#include "platform/ui/window/up_down_window.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

using platform::SetMonotonicMillisecondsForTesting;

// Keeps the commands, notices and scroll messages its controls send.
class ToolBarParent final : public Window {
public:
    // Destroyed here, while WindowProc and OnHScroll below still override the base; during the
    // base destructor they would not be called.
    ~ToolBarParent() override { DestroyWindow(); }
    std::vector<WPARAM> commands;
    std::vector<uint32_t> dropDowns;
    std::vector<uint32_t> tipRequests;
    std::vector<int32_t> scrolls;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmCommand) commands.push_back(wParam);
        if (message == kWmNotify) {
            // Each notice starts with a NotifyHeader, so the code can be read first. Only then is
            // it known which larger struct lParam points to, and the casts below must stay behind
            // their code checks.
            auto* header = reinterpret_cast<NotifyHeader*>(lParam);
            if (header->code == kTbnDropDown) {
                dropDowns.push_back(reinterpret_cast<ToolBarNotice*>(lParam)->command);
            }
            if (header->code == kTtnNeedText) {
                tipRequests.push_back(header->id);
                reinterpret_cast<ToolTipTextRequest*>(lParam)->text = "tip";
            }
            // Notices end here with 1, while commands are recorded and still go on to the base.
            return 1;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
    void OnHScroll(uint32_t code, int32_t position) override {
        // Other scroll codes are ignored, so the list holds just the positions reported with the
        // thumb code.
        if (code == kSbThumbPosition) scrolls.push_back(position);
    }
};

// Three 16-pixel images: red, green, blue, each with a magenta corner.
ImageList ThreeImages() {
    Bitmap strip(48, 16, 0);
    const COLORREF colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) strip.Set(i * 16 + x, y, colors[i]);
        }
        // The corner has the mask colour passed to ImageList, so it is transparent and the
        // background shows through.
        strip.Set(i * 16, 0, 0xFF00FF);
    }
    return ImageList(strip, 16, 0xFF00FF);
}

class ToolBars : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        // The parent spans 40 to 440, so it is 400 pixels wide. AutoSize later stretches the bar
        // from its 10 x 10 start to that width and one button's height.
        ASSERT_TRUE(parent.Create(nullptr, {40, 30, 440, 230}, kWsVisible));
        ASSERT_TRUE(bar.Create(&parent, {0, 0, 10, 10}, kWsChild | kWsVisible, 109));
        bar.SetExtendedStyle(kTbStyleExDrawDdArrows);
        bar.SetImageList(ThreeImages());
        const TbButton buttons[] = {
            {0, 100, kTbStateEnabled, kBtnsButton},
            {0, 0, 0, kBtnsSep},
            {1, 101, kTbStateEnabled, kBtnsCheck},
            {2, 102, kTbStateEnabled, kBtnsDropDown},
        };
        bar.AddButtons(buttons);
        bar.AutoSize();
    }

    // Only y is the middle. x stays 4 pixels from the left edge, which on the drop-down keeps the
    // point in the button part, clear of the arrow.
    Point Centre(int32_t index) const {
        const Rect r = bar.GetItemRect(index);
        return {r.left + 4, r.top + r.Height() / 2};
    }
    void Click(Point at) {
        DispatchMouse(bar, kWmLButtonDown, kMkLButton, at);
        DispatchMouse(bar, kWmLButtonUp, 0, at);
    }

    // Members are destroyed in reverse order, so the bar goes before the parent it belongs to.
    ToolBarParent parent;
    ToolBarWindow bar;
};

TEST_F(ToolBars, LaysOutButtonsSeparatorsAndArrowsAndSizesToTheParent) {
    const Size button = bar.GetButtonSize();
    // The 16-pixel image gets 8 more pixels of width. The message form packs the height into the
    // high word, hence the shift.
    EXPECT_EQ(button.cx, 24);
    EXPECT_EQ(bar.SendMessage(kTbGetButtonSize) >> 16, button.cy);
    EXPECT_EQ(bar.GetItemRect(0), (Rect{0, 0, 24, button.cy}));
    EXPECT_EQ(bar.GetItemRect(1), (Rect{24, 0, 32, button.cy}));
    EXPECT_EQ(bar.GetItemRect(3).Width(), 24 + ToolBarWindow::kDropArrowWidth);
    EXPECT_EQ(bar.GetWindowRectInParent(), (Rect{0, 0, 400, button.cy}));

    // A hidden button takes no room; the ones after it move up.
    bar.SendMessage(kTbHideButton, 101, 1);
    EXPECT_TRUE(bar.GetItemRect(2).IsEmpty());
    // The drop-down began at 24 + 8 + 24 = 56 and moves to 32. The hidden button still counts and
    // keeps its index, so the count stays 4.
    EXPECT_EQ(bar.GetItemRect(3).left, 32);
    EXPECT_EQ(bar.SendMessage(kTbButtonCount), 4);
    TbButton read;
    EXPECT_EQ(bar.SendMessage(kTbGetButton, 2, reinterpret_cast<LPARAM>(&read)), 1);
    EXPECT_EQ(read.state, kTbStateEnabled | kTbStateHidden);
    EXPECT_EQ(bar.SendMessage(kTbGetButton, 9, reinterpret_cast<LPARAM>(&read)), 0);
}

TEST_F(ToolBars, ClicksCommandChecksAndDropsDownToTheNotifyParent) {
    // Index 2 is the check button: one click both sends its command and turns it on.
    Click(Centre(0));
    Click(Centre(2));
    EXPECT_EQ(parent.commands, (std::vector<WPARAM>{100, 101}));
    EXPECT_TRUE(bar.IsButtonChecked(101));

    // The drop-down's arrow part notifies; its button part is a command.
    const Rect drop = bar.GetItemRect(3);
    Click({drop.right - 3, 5});
    Click({drop.left + 3, 5});
    EXPECT_EQ(parent.dropDowns, (std::vector<uint32_t>{102}));
    EXPECT_EQ(parent.commands.back(), 102u);

    // Disabled buttons and separators do nothing; a press released elsewhere
    // is no click.
    bar.SendMessage(kTbEnableButton, 100, 0);
    EXPECT_FALSE(bar.IsButtonEnabled(100));
    Click(Centre(0));
    Click(Centre(1));
    // Pressed on the check button, released on the first. The command count therefore stays at 3:
    // 100, 101 and 102.
    DispatchMouse(bar, kWmLButtonDown, kMkLButton, Centre(2));
    DispatchMouse(bar, kWmLButtonUp, 0, Centre(0));
    EXPECT_EQ(parent.commands.size(), 3u);
    EXPECT_FALSE(bar.CheckButton(555, true));
}

TEST_F(ToolBars, NamedNotifyParentGetsCommandsAndTooltipRequests) {
    ToolBarParent other;
    ASSERT_TRUE(other.Create(nullptr, {0, 0, 50, 50}, 0));
    bar.SendMessage(kTbSetParent, static_cast<WPARAM>(other.GetHandle()));
    Click(Centre(0));
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_EQ(other.commands, (std::vector<WPARAM>{100}));

    // The tip waits on a timer, so the clock is stepped by hand: the mouse arrives at 1000, and by
    // 1600 the delay has passed. The request carries the button's command, 101, not its index.
    SetMonotonicMillisecondsForTesting(1000);
    DispatchMouse(bar, kWmMouseMove, 0, Centre(2));
    SetMonotonicMillisecondsForTesting(1600);
    PumpTimers();
    SetMonotonicMillisecondsForTesting(std::nullopt);
    EXPECT_EQ(other.tipRequests, (std::vector<uint32_t>{101}));
}

TEST_F(ToolBars, PaintsImagesGreysDisabledOnesAndMarksChecked) {
    bar.SendMessage(kTbCheckButton, 101, 1);
    bar.SendMessage(kTbEnableButton, 102, 0);
    const Bitmap shot = bar.RenderClient();
    const int32_t mid = bar.GetButtonSize().cy / 2;
    EXPECT_EQ(shot.At(12, mid), 0x0000FFu);
    EXPECT_EQ(shot.At(4, 3), GetSysColor(kColorBtnFace));                  // beside the image
    // The checked button draws its image one pixel right and down, so the sample moves from (12,
    // mid) to (13, mid + 1).
    EXPECT_EQ(shot.At(bar.GetItemRect(2).left + 13, mid + 1), 0x00FF00u);  // pushed in
    const COLORREF greyed = shot.At(bar.GetItemRect(3).left + 12, mid);
    // Equal red and green alone would not prove grey: the image's own blue, 0xFF0000, has 0 in
    // both. The next check rules that out.
    EXPECT_EQ(greyed & 0xFF, (greyed >> 8) & 0xFF);
    EXPECT_NE(greyed, 0xFF0000u);

    bar.SetButtonImage(100, 2);
    EXPECT_EQ(bar.RenderClient().At(12, mid), 0xFF0000u);
}

// Owners set the states over and over (when idle): only a change repaints,
// and only the button changed, but a hidden one moves the buttons after it.
TEST_F(ToolBars, OnlyAChangeRepaintsAndOnlyItsButton) {
    const Rect client = bar.GetClientRect();
    ImageContext surface(client.Width(), client.Height());
    // Painting first empties the update region, so whatever is found there later comes from the
    // calls under test.
    bar.PaintUpdate(surface);
    // These four calls set what already holds: 100 enabled with image 0, 101 unchecked, 102 shown.
    bar.SendMessage(kTbEnableButton, 100, 1);
    bar.SendMessage(kTbCheckButton, 101, 0);
    bar.SendMessage(kTbHideButton, 102, 0);
    bar.SetButtonImage(100, 0);
    EXPECT_FALSE(bar.NeedsPaint());
    EXPECT_TRUE(bar.PaintUpdate(surface).IsEmpty());

    bar.SendMessage(kTbCheckButton, 101, 1);
    EXPECT_EQ(bar.GetUpdateRect(), bar.GetItemRect(2));
    bar.PaintUpdate(surface);
    bar.SetButtonImage(102, 0);
    EXPECT_EQ(bar.GetUpdateRect(), bar.GetItemRect(3));
    bar.PaintUpdate(surface);
    bar.SendMessage(kTbHideButton, 101, 1);
    EXPECT_EQ(bar.GetUpdateRect(), client);
}

TEST(UpDown, StepsInsideItsRangeAndTellsTheParent) {
    EnsureGuiApplication();
    ToolBarParent parent;
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 200, 100}, kWsVisible));
    UpDownWindow spin;
    ASSERT_TRUE(spin.Create(&parent, {0, 0, 32, 16}, kWsChild | kWsVisible | kUdsHorz, 100));
    // The limits come in reversed and are put in order, giving 0 to 3. SetPos then clamps 7 and
    // returns the 3 it settled on.
    spin.SetRange(3, 0);
    EXPECT_EQ(spin.GetLower(), 0);
    EXPECT_EQ(spin.GetUpper(), 3);
    EXPECT_EQ(spin.SetPos(7), 3);

    // The control is 32 wide: a press at x = 4 steps down and one at x = 28 steps up, so 3 goes to
    // 2, 1, then 2. A press steps at once, without a release.
    DispatchMouse(spin, kWmLButtonDown, kMkLButton, {4, 8});
    DispatchMouse(spin, kWmLButtonDown, kMkLButton, {4, 8});
    DispatchMouse(spin, kWmLButtonDown, kMkLButton, {28, 8});
    EXPECT_EQ(parent.scrolls, (std::vector<int32_t>{2, 1, 2}));
    spin.SetPos(3);
    // At the upper limit a step fails and sends nothing. SetPos sends nothing either, so the
    // parent still has three positions.
    EXPECT_FALSE(spin.Step(1));
    EXPECT_EQ(parent.scrolls.size(), 3u);
}

}  // namespace
}  // namespace platform::ui
