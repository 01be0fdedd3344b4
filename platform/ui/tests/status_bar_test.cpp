/*
 * Drives a status bar inside a real top-level window and checks its part geometry, contents,
 * painting, tooltips and size grip. The fixture creates the host and then the bar as its child,
 * and each test sets the parts it needs before filling them. Painting is judged from the pixels
 * RenderClient returns. Tooltip questions travel from the bar to the host's OnNotify, which logs
 * them in the order asked. Time is set by hand where a delay matters, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/notify.h"
#include "platform/ui/window/status_bar.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// The expected rectangles count on the bar keeping the size it is created with, 400 x 20.
constexpr uint32_t kBarStyle = kWsChild | kWsVisible | kCcsNoResize | kSbarsTooltips;

// A top-level window holding a bar; answers tooltip questions for part 1.
class Host final : public FrameWindow {
public:
    ~Host() override { DestroyWindow(); }
    std::vector<uint32_t> asked;
    std::string answer;

protected:
    // Logs the part of each tooltip question but fills in text for part 1 alone, so the other
    // parts show what the bar does with an empty answer. The cast holds only because this code is
    // sent with a header that begins a ToolTipTextRequest; the check on the code must come first.
    bool OnNotify(uint32_t, NotifyHeader& header) override {
        if (header.code != kTtnNeedText) return false;
        asked.push_back(header.id);
        if (header.id == 1) reinterpret_cast<ToolTipTextRequest&>(header).text = answer;
        return true;
    }
};

// A 16 x 16 icon: a red square with a transparent border of 2.
Bitmap RedSquare() {
    // COLORREF keeps red in its low byte, so 0x0000FF is red. The square covers 2 to 13 both ways.
    Bitmap icon(16, 16, kColorNone);
    for (int32_t y = 2; y < 14; ++y) {
        for (int32_t x = 2; x < 14; ++x) icon.Set(x, y, 0x0000FF);
    }
    return icon;
}

class StatusBars : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(host.Create(nullptr, {0, 0, 400, 100}, kWsCaption));
        ASSERT_TRUE(bar.Create(&host, {0, 80, 400, 100}, kBarStyle, 100));
    }
    // Hands the clock back to real time, so a time set by one test does not reach the next.
    void TearDown() override { platform::SetMonotonicMillisecondsForTesting(std::nullopt); }

    // The host is declared before the bar so that the bar, its child, is destroyed first.
    Host host;
    StatusBar bar;
};

TEST_F(StatusBars, PartsRunFromTheLastEdgeToTheirOwnAndMinusOneReachesTheEnd) {
    ASSERT_TRUE(bar.SetParts({100, 250, -1}));
    const StatusBar::Borders borders = bar.GetBorders();
    EXPECT_EQ(bar.GetRect(0), (Rect{borders.horizontal, borders.horizontal, 100, 20}));
    EXPECT_EQ(bar.GetRect(1), (Rect{100 + borders.between, 0, 250, 20}));
    EXPECT_EQ(bar.GetRect(2), (Rect{250 + borders.between, 0, 400, 20}));
    EXPECT_FALSE(bar.GetRect(3).has_value());
    EXPECT_FALSE(bar.GetRect(-1).has_value());
    EXPECT_EQ(bar.PartFromPoint({50, 10}), 0);
    // Part 1 starts at 100 + borders.between, so 101 lies in the gap only while that border is at
    // least 2.
    EXPECT_EQ(bar.PartFromPoint({101, 10}), -1) << "the gap between parts";
    EXPECT_EQ(bar.PartFromPoint({399, 10}), 2);

    // No parts at all, or one more than kMaxParts, is refused, and the three parts set earlier
    // must survive both calls.
    EXPECT_FALSE(bar.SetParts({}));
    EXPECT_FALSE(bar.SetParts(std::vector<int32_t>(StatusBar::kMaxParts + 1, -1)));
    EXPECT_EQ(bar.GetPartCount(), 3);
    EXPECT_FALSE(bar.SetText(3, "x"));
}

TEST_F(StatusBars, PartsKeepTheirContentsWhenTheEdgesChange) {
    ASSERT_TRUE(bar.SetParts({100, 200, -1}));
    const Bitmap icon = RedSquare();
    bar.SetText(1, "Req:4", kSbtNoBorders);
    bar.SetIcon(1, &icon);
    bar.SetTipText(1, "Outstanding Requests");
    // Contents belong to the part's index, not its place: part 1 moves from 100..200 to 50..120
    // and keeps its text, flags, icon and tip.
    bar.SetParts({50, 120, 300, -1});
    EXPECT_EQ(bar.GetText(1), "Req:4");
    EXPECT_EQ(bar.GetTextFlags(1), kSbtNoBorders);
    ASSERT_NE(bar.GetIcon(1), nullptr);
    EXPECT_EQ(*bar.GetIcon(1), icon);
    EXPECT_EQ(bar.GetTipText(1), "Outstanding Requests");
    bar.SetIcon(1, nullptr);
    EXPECT_EQ(bar.GetIcon(1), nullptr);
    // Part 1 no longer exists, and asking for its text gives an empty string rather than failing.
    bar.SetParts({50});
    EXPECT_EQ(bar.GetText(1), "");
}

// Sunken parts have a shadow on top and left and a light edge bottom and
// right; borderless ones none; the icon sits at the contents' left, centred,
// its transparent pixels showing the face.
TEST_F(StatusBars, PaintsEdgesIconsAndText) {
    ASSERT_TRUE(bar.SetParts({100, 200, -1}));
    const Bitmap icon = RedSquare();
    bar.SetText(0, "", kSbtNoBorders);
    bar.SetIcon(0, &icon);
    bar.SetText(1, "MMMM");
    const Bitmap image = bar.RenderClient();
    const COLORREF face = GetSysColor(kColorBtnFace);
    const COLORREF shadow = GetSysColor(kColorBtnShadow);
    const COLORREF light = GetSysColor(kColorBtnHighlight);
    const Rect one = *bar.GetRect(1);
    // Right and bottom are exclusive, so the light edge is looked for at bottom - 1 and right - 1.
    // The 5-pixel offsets stay clear of the corners, where two edges meet.
    EXPECT_EQ(image.At(one.left + 5, one.top), shadow);
    EXPECT_EQ(image.At(one.left, one.top + 5), shadow);
    EXPECT_EQ(image.At(one.left + 5, one.bottom - 1), light);
    EXPECT_EQ(image.At(one.right - 1, one.top + 5), light);
    const Rect zero = *bar.GetRect(0);
    EXPECT_EQ(image.At(zero.left + 50, zero.top), face) << "no border";
    // 20 high: contents 18, the 16-pixel icon from y 2; its square from 4.
    const int32_t iconLeft = zero.left + bar.GetBorders().vertical;
    // With the icon at y 2, the square's opposite corners fall on rows 4 and 15; column 1 is still
    // the transparent border.
    EXPECT_EQ(image.At(iconLeft + 2, 4), 0x0000FFu);
    EXPECT_EQ(image.At(iconLeft + 13, 15), 0x0000FFu);
    EXPECT_EQ(image.At(iconLeft + 1, 4), face);
    int32_t inked = 0;
    // The inset leaves the edge lines out, so only the text can add to the count.
    for (int32_t y = one.top + 1; y < one.bottom - 1; ++y) {
        for (int32_t x = one.left + 2; x < one.right - 2; ++x) inked += image.At(x, y) != face;
    }
    EXPECT_GT(inked, 40) << "the text";
}

TEST_F(StatusBars, TheTextIsCutAtThePartsEnd) {
    ASSERT_TRUE(bar.SetParts({40, -1}));
    // Forty wide letters cannot fit in 40 pixels. The part has no borders because a light edge in
    // its last column would fail the comparison with the face.
    bar.SetText(0, std::string(40, 'W'), kSbtNoBorders);
    const Bitmap image = bar.RenderClient();
    const Rect zero = *bar.GetRect(0);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = zero.right - bar.GetBorders().vertical; x < zero.right; ++x) {
            ASSERT_EQ(image.At(x, y), GetSysColor(kColorBtnFace)) << x << "," << y;
        }
    }
}

TEST_F(StatusBars, TooltipsAskTheParentFirstThenUseThePartsTip) {
    ASSERT_TRUE(bar.SetParts({100, 200, -1}));
    bar.SetTipText(1, "own tip");
    bar.SetTipText(2, "second");
    host.answer = "from the parent";
    EXPECT_EQ(bar.ToolTipTextAt({150, 10}), "from the parent");
    host.answer.clear();
    EXPECT_EQ(bar.ToolTipTextAt({150, 10}), "own tip");
    EXPECT_EQ(bar.ToolTipTextAt({250, 10}), "second");
    EXPECT_EQ(bar.ToolTipTextAt({101, 10}), "") << "between parts";
    // The point between the parts asked nobody, and part 2 was asked before its own tip was used.
    EXPECT_EQ(host.asked, (std::vector<uint32_t>{1, 1, 2}));
}

TEST_F(StatusBars, RestingOnAPartAsksForItsTipAfterTheDelay) {
    ASSERT_TRUE(bar.SetParts({100, -1}));
    uint64_t now = 1000;
    // The clock is set before the first move, because the delay is measured on it.
    platform::SetMonotonicMillisecondsForTesting(now);
    DispatchMouse(bar, kWmMouseMove, 0, {150, 10});
    // A second move within the same part must not bring a second question.
    DispatchMouse(bar, kWmMouseMove, 0, {160, 10});
    PumpTimers();
    EXPECT_TRUE(host.asked.empty());
    platform::SetMonotonicMillisecondsForTesting(now + StatusBar::kToolTipDelayMs);
    PumpTimers();
    EXPECT_EQ(host.asked, (std::vector<uint32_t>{1}));
    EXPECT_EQ(TimerCount(), 0u) << "once";
}

TEST_F(StatusBars, TheGripShowsAndDragsOnlyWhileTheTopLevelIsNotMaximised) {
    StatusBar gripped;
    ASSERT_TRUE(gripped.Create(&host, {0, 60, 400, 80}, kBarStyle | kSbarsSizeGrip, 101));
    const Rect grip = gripped.SizeGripRect();
    // The grip is as wide as a vertical scroll bar and takes the bar's full height at its right
    // end.
    EXPECT_EQ(grip, (Rect{400 - GetSystemMetrics(kSmCxVScroll), 0, 400, 20}));
    const Bitmap image = gripped.RenderClient();
    EXPECT_EQ(image.At(398, 18), GetSysColor(kColorBtnShadow));
    EXPECT_EQ(image.At(397, 18), GetSysColor(kColorBtnHighlight));

    const Rect before = host.GetWindowRect();
    DispatchMouse(gripped, kWmLButtonDown, kMkLButton, {395, 10});
    // The pointer goes from (395, 10) to (445, 90), so the host, not the bar, must grow by 50 and
    // 80.
    DispatchMouse(gripped, kWmMouseMove, kMkLButton, {445, 90});
    DispatchMouse(gripped, kWmLButtonUp, 0, {445, 90});
    EXPECT_EQ(host.GetWindowRect().Width(), before.Width() + 50);
    EXPECT_EQ(host.GetWindowRect().Height(), before.Height() + 80);
    // The mouse must be released with the button, or later mouse input would still go to the bar.
    EXPECT_EQ(GetCapture(), kNoWindow);

    host.Maximize();
    EXPECT_TRUE(gripped.SizeGripRect().IsEmpty());
}

}  // namespace
}  // namespace platform::ui
