/*
 * Pins the pixel arithmetic of text drawing, text measuring and push-button edges, then the window
 * style of tool tips and the screen queries used to place popups. Text goes to a RecordingContext,
 * whose ExtTextOut calls are compared as strings, while buttons go to an ImageContext and are read
 * back pixel by pixel. The screen tests use either the real primary screen or a FixedScreens
 * installed through SetScreenService, which stays in force until nullptr is passed.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <string>
#include <vector>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/frame_control.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

// Every character is 7 pixels wide and a line 15 high in the recording.
std::vector<std::string> Drawn(const std::string& text, Rect rect, uint32_t format) {
    RecordingContext dc;
    DrawText(dc, text, rect, format);
    return dc.Calls("ExtTextOut");
}

// A recorded call lists x, y, a flag that is 4 when clipping and 0 under kDtNoClip, the
// rectangle's four edges and the text. "Last" is 4 * 7 = 28 wide, so in 50 it starts at (50 - 28)
// / 2 = 11. "Trade" is 35 wide, and 7.5 is cut to 7.
TEST(DrawText, LinesWordsAlignmentAndPrefixes) {
    // A header title breaks between words; each line centred.
    EXPECT_EQ(Drawn("Last Trade", {0, 0, 50, 40}, kDtCenter | kDtWordBreak),
              (std::vector<std::string>{"ExtTextOut(11,0,4,0,0,50,40,\"Last\")",
                                        "ExtTextOut(7,15,4,0,0,50,40,\"Trade\")"}));
    // A word wider than the cell keeps its line, whole.
    EXPECT_EQ(Drawn("Capitalization up", {0, 0, 50, 40}, kDtWordBreak | kDtNoClip),
              (std::vector<std::string>{"ExtTextOut(0,0,0,0,0,50,40,\"Capitalization\")",
                                        "ExtTextOut(0,15,0,0,0,50,40,\"up\")"}));
    // Both "\r\n" and a lone "\n" end a line. Right alignment counts back from the edge at 60: one
    // character starts at 53, two at 46, and the tops go 5, 20, 35.
    EXPECT_EQ(Drawn("a\r\nbb\ncc", {10, 5, 60, 80}, kDtRight),
              (std::vector<std::string>{"ExtTextOut(53,5,4,10,5,60,80,\"a\")",
                                        "ExtTextOut(46,20,4,10,5,60,80,\"bb\")",
                                        "ExtTextOut(46,35,4,10,5,60,80,\"cc\")"}));
    // A single & marks a prefix and is dropped; a doubled one leaves one literal &.
    EXPECT_EQ(Drawn("&Open && Close", {0, 0, 200, 20}, kDtSingleLine),
              (std::vector<std::string>{"ExtTextOut(0,0,4,0,0,200,20,\"Open & Close\")"}));
    EXPECT_EQ(Drawn("&Open", {0, 0, 200, 20}, kDtSingleLine | kDtNoPrefix),
              (std::vector<std::string>{"ExtTextOut(0,0,4,0,0,200,20,\"&Open\")"}));
    // Centred vertically, the top is (41 - 15) / 2 = 13; at the bottom it is 41 - 15 = 26.
    EXPECT_EQ(Drawn("Vol", {0, 0, 100, 41}, kDtSingleLine | kDtVCenter),
              (std::vector<std::string>{"ExtTextOut(0,13,4,0,0,100,41,\"Vol\")"}));
    EXPECT_EQ(Drawn("Vol", {0, 0, 100, 41}, kDtSingleLine | kDtBottom),
              (std::vector<std::string>{"ExtTextOut(0,26,4,0,0,100,41,\"Vol\")"}));
    EXPECT_TRUE(Drawn("", {0, 0, 10, 10}, 0).empty());
}

// Measuring: the widest line and the lines' height, nothing drawn.
TEST(DrawText, CalcRectMeasures) {
    RecordingContext dc;
    // The width of 50 goes in as the wrapping limit, while the height of 0 is only filled in. Two
    // lines give 30, and the right edge shrinks to the widest line, "Trade", at 35. Left and top
    // stay put despite kDtCenter.
    Rect rect{4, 6, 54, 6};
    EXPECT_EQ(DrawText(dc, "Last Trade", rect, kDtCalcRect | kDtWordBreak | kDtCenter), 30);
    EXPECT_EQ(rect, (Rect{4, 6, 4 + 35, 36}));
    rect = {0, 0, 50, 0};
    EXPECT_EQ(DrawText(dc, "Capitalization", rect, kDtCalcRect | kDtWordBreak), 15);
    EXPECT_EQ(rect.right, 98);  // widened to the word
    // Without kDtWordBreak the width of 10 limits nothing: ten characters, the space included,
    // make one line of 70.
    rect = {0, 0, 10, 0};
    DrawText(dc, "Last Trade", rect, kDtCalcRect);
    EXPECT_EQ(rect, (Rect{0, 0, 70, 15}));
    // Empty text measures as no line at all, so the rectangle collapses onto its left top corner.
    rect = {3, 3, 10, 10};
    EXPECT_EQ(DrawText(dc, "", rect, kDtCalcRect), 0);
    EXPECT_EQ(rect, (Rect{3, 3, 3, 3}));
    EXPECT_TRUE(dc.Calls("ExtTextOut").empty());
}

TEST(DrawFrameControl, PushButtonsRaisedAndPushed) {
    // The edge is two pixels deep: (0,0) and (19,9) lie on the outer ring, (1,1) and (18,8) on the
    // inner one. Right and bottom are exclusive, so the last pixel is (19,9).
    ImageContext dc(20, 10, 0x123456);
    ASSERT_TRUE(DrawFrameControl(dc, {0, 0, 20, 10}, kDfcButton, kDfcsButtonPush));
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(kColorBtnHighlight));
    EXPECT_EQ(dc.GetPixel(1, 1), GetSysColor(kColor3dLight));
    EXPECT_EQ(dc.GetPixel(19, 9), GetSysColor(kColor3dDkShadow));
    EXPECT_EQ(dc.GetPixel(18, 8), GetSysColor(kColorBtnShadow));
    EXPECT_EQ(dc.GetPixel(19, 0),
              GetSysColor(kColor3dDkShadow));  // the corners go to the dark side
    EXPECT_EQ(dc.GetPixel(10, 5), GetSysColor(kColorBtnFace));
    // Drawn over the raised button without clearing, so the pushed edges must replace the old
    // ones.
    ASSERT_TRUE(DrawFrameControl(dc, {0, 0, 20, 10}, kDfcButton, kDfcsButtonPush | kDfcsPushed));
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(kColorBtnShadow));
    EXPECT_EQ(dc.GetPixel(19, 9), GetSysColor(kColorBtnHighlight));
    EXPECT_FALSE(DrawFrameControl(dc, {0, 0, 20, 10}, 3, 0));
}

// A tool tip's window: frameless, on top, without the activation, its own
// border; placed from the pointer within the nearest screen's work area.
TEST(PopupWindows, ToolTipsAndTheScreen) {
    EnsureGuiApplication();
    Window tip;
    ASSERT_TRUE(tip.Create(nullptr, {0, 0, 100, 100}, kWsPopup | kWsDisabled | kWsBorder));
    // The border takes one pixel on each side: 100 - 2 = 98.
    EXPECT_EQ(tip.GetClientRect(), (Rect{0, 0, 98, 98}));
    const QWidget* widget = WidgetOf(tip);
    EXPECT_EQ(widget->windowType(), Qt::ToolTip);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(widget->isEnabled());

    QCursor::setPos(30, 40);
    EXPECT_EQ(GetCursorPos(), (Point{30, 40}));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, but a Rect's right and bottom are exclusive, so the
    // width and height are added instead.
    const Rect primary{area.left(), area.top(), area.left() + area.width(),
                       area.top() + area.height()};
    EXPECT_EQ(WorkAreaNearest({30, 40}), primary);
    EXPECT_EQ(WorkAreaNearest({-5000, 99999}), primary);  // off every screen: the nearest
}

// Tests put the screens where they want them: the screen holding the point,
// else the nearest; the virtual screen holds them all.
TEST(PopupWindows, InjectedScreens) {
    FixedScreens screens;
    screens.cursor = {1500, 700};
    // Each entry is the whole monitor, then its work area. The work areas are 30 and 28 pixels
    // shorter, so a result shows which of the two was returned.
    screens.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}},
                        {{1280, 200, 2560, 968}, {1280, 200, 2560, 940}}};
    SetScreenService(&screens);
    EXPECT_EQ(GetCursorPos(), (Point{1500, 700}));
    // Column 1279 is the last of the first monitor, and 1280 already belongs to the second.
    EXPECT_EQ(MonitorWorkAreaNearest({1279, 500}), (Rect{0, 0, 1280, 994}));
    EXPECT_EQ(MonitorWorkAreaNearest({1280, 500}), (Rect{1280, 200, 2560, 940}));
    EXPECT_EQ(MonitorWorkAreaNearest({1900, 50}), (Rect{1280, 200, 2560, 940}));  // above it
    // This point is about 76 pixels below the first monitor but 280 left of the second and 132
    // below it, so the first is nearer.
    EXPECT_EQ(MonitorWorkAreaNearest({1000, 1100}), (Rect{0, 0, 1280, 994}));
    EXPECT_EQ(VirtualScreenSize(), (Size{2560, 1024}));
    // With no monitors, MonitorWorkAreaNearest reports that there is none, while the other two
    // fall back to 800 by 600.
    screens.monitors.clear();
    EXPECT_EQ(MonitorWorkAreaNearest({0, 0}), std::nullopt);
    EXPECT_EQ(WorkAreaNearest({0, 0}), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(VirtualScreenSize(), (Size{800, 600}));
    SetScreenService(nullptr);
}

}  // namespace
}  // namespace platform::ui
