#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

struct ScrollMessage {
    uint32_t message;
    uint32_t code;
    int32_t position;
    int32_t trackPos;  // GetScrollInfo's, while the message is handled
    bool operator==(const ScrollMessage&) const = default;
};

// Records its scroll messages and sizes; leaves the bars' positions alone
// unless asked to follow.
class ScrollProbe final : public Window {
public:
    ~ScrollProbe() override { DestroyWindow(); }
    std::vector<ScrollMessage> scrolls;
    std::vector<Point> sizes;
    std::function<void()> onWheel;

protected:
    void OnSize(uint32_t, int32_t cx, int32_t cy) override { sizes.push_back({cx, cy}); }
    void OnVScroll(uint32_t code, int32_t position) override { Record(kWmVScroll, code, position); }
    void OnHScroll(uint32_t code, int32_t position) override { Record(kWmHScroll, code, position); }
    bool OnMouseWheel(uint32_t, int32_t, Point) override {
        if (onWheel) onWheel();
        return true;
    }

private:
    void Record(uint32_t message, uint32_t code, int32_t position) {
        ScrollInfo info;
        info.mask = kSifTrackPos;
        GetScrollInfo(*this, message == kWmVScroll ? kSbVert : kSbHorz, info);
        scrolls.push_back({message, code, position, info.trackPos});
    }
};

class ScrollBars : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

QScrollBar* BarOf(const Window& window, Qt::Orientation orientation) {
    for (QScrollBar* bar : WidgetOf(window)->findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) return bar;
    }
    return nullptr;
}

TEST_F(ScrollBars, RangePageAndPositionAndTheClientArea) {
    ScrollProbe window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 200, 100}, kWsVScroll | kWsHScroll));
    EXPECT_EQ(window.GetClientRect(), (Rect{0, 0, 200 - kScrollBarSize, 100 - kScrollBarSize}));
    ScrollInfo info;
    ASSERT_TRUE(GetScrollInfo(window, kSbVert, info));
    EXPECT_EQ(info, (ScrollInfo{kSifAll, 0, 100, 0, 0, 0}));  // a new bar's range

    // The position stays where a whole page still shows.
    EXPECT_EQ(SetScrollInfo(window, kSbVert, {kSifRange | kSifPage | kSifPos, 0, 9, 4, 20, 0}), 6);
    EXPECT_EQ(SetScrollPos(window, kSbVert, -3), 6);
    EXPECT_EQ(GetScrollPos(window, kSbVert), 0);
    // A page larger than the range is cut to it, and the bar can't scroll.
    window.sizes.clear();
    SetScrollInfo(window, kSbVert, {kSifPage, 0, 0, 50, 0, 0});
    info = {};
    GetScrollInfo(window, kSbVert, info);
    EXPECT_EQ(info.page, 10u);
    EXPECT_EQ(window.GetStyle() & kWsVScroll, 0u);
    EXPECT_EQ(window.sizes, (std::vector<Point>{{200, 100 - kScrollBarSize}}));
    SetScrollRange(window, kSbVert, 0, 99);
    EXPECT_NE(window.GetStyle() & kWsVScroll, 0u);
    EXPECT_EQ(window.GetClientRect().Width(), 200 - kScrollBarSize);
    // Asked to stay, it stays, disabled.
    SetScrollInfo(window, kSbVert, {kSifRange | kSifDisableNoScroll, 5, 5, 0, 0, 0});
    EXPECT_NE(window.GetStyle() & kWsVScroll, 0u);
    EXPECT_FALSE(BarOf(window, Qt::Vertical)->isEnabled());

    // The widget follows the window's numbers.
    SetScrollInfo(window, kSbHorz, {kSifRange | kSifPage | kSifPos, 0, 19, 5, 7, 0});
    const QScrollBar* horizontal = BarOf(window, Qt::Horizontal);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->maximum(), 15);
    EXPECT_EQ(horizontal->pageStep(), 5);
    EXPECT_EQ(horizontal->value(), 7);
    EXPECT_EQ(horizontal->geometry(),
              QRect(0, 100 - kScrollBarSize, 200 - kScrollBarSize, kScrollBarSize));
    EXPECT_EQ(GetScrollPos(window, 7), 0);  // no such bar
}

// What the user does on the toolkit's bar reaches the window as the window
// system's codes; the bar stays where the window puts it.
TEST_F(ScrollBars, UserActionsArriveAsScrollCodes) {
    ScrollProbe window;
    ASSERT_TRUE(window.Create(nullptr, {0, 0, 200, 100}, kWsVScroll));
    SetScrollInfo(window, kSbVert, {kSifRange | kSifPage | kSifPos, 0, 49, 1, 10, 0});
    QScrollBar* bar = BarOf(window, Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    const struct {
        QAbstractSlider::SliderAction action;
        uint32_t code;
    } table[] = {
        {QAbstractSlider::SliderSingleStepSub, kSbLineUp},
        {QAbstractSlider::SliderSingleStepAdd, kSbLineDown},
        {QAbstractSlider::SliderPageStepSub, kSbPageUp},
        {QAbstractSlider::SliderPageStepAdd, kSbPageDown},
        {QAbstractSlider::SliderToMinimum, kSbTop},
        {QAbstractSlider::SliderToMaximum, kSbBottom},
    };
    for (const auto& row : table) {
        window.scrolls.clear();
        bar->triggerAction(row.action);
        EXPECT_EQ(window.scrolls, (std::vector<ScrollMessage>{{kWmVScroll, row.code, 0, 10}}))
            << row.code;
        EXPECT_EQ(bar->value(), 10) << row.code;
    }

    // Dragging the thumb: track positions, then the end position and the end.
    window.scrolls.clear();
    bar->setSliderDown(true);
    bar->setSliderPosition(30);
    bar->setSliderPosition(31);
    bar->setSliderDown(false);
    EXPECT_EQ(window.scrolls, (std::vector<ScrollMessage>{{kWmVScroll, kSbThumbTrack, 30, 30},
                                                          {kWmVScroll, kSbThumbTrack, 31, 31},
                                                          {kWmVScroll, kSbThumbPosition, 31, 31},
                                                          {kWmVScroll, kSbEndScroll, 0, 10}}));
    EXPECT_EQ(bar->value(), 10);  // the window did not move: the thumb goes back

    // The wheel over the bar is the window's.
    int wheels = 0;
    window.onWheel = [&] { ++wheels; };
    QWheelEvent wheel(QPointF(3, 3), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    window.scrolls.clear();
    QApplication::sendEvent(bar, &wheel);
    EXPECT_EQ(wheels, 1);
    EXPECT_TRUE(window.scrolls.empty());

    // The codes travel in wParam as the window system packs them.
    window.scrolls.clear();
    window.SendMessage(kWmHScroll, MakeScrollParam(kSbThumbTrack, 40000));
    EXPECT_EQ(window.scrolls, (std::vector<ScrollMessage>{{kWmHScroll, kSbThumbTrack, 40000, 0}}));
}

}  // namespace
}  // namespace platform::ui
