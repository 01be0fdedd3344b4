/*
 * Drives a bar of overlapping tab buttons through mouse messages, rendered pixels and saved files,
 * and at the end checks a symbol list read from a text file. Tests of ids, selection and storage
 * add buttons to a bar that has no window; those that need geometry or painting call Make first,
 * which creates the window and lays it out. Mouse input dispatched to the bar comes back as
 * notices recorded by the owner window. The file tests write through the tagged-file replacement
 * helper or as plain bytes, then load into a fresh object.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/shell/panel/custom_auto_print_list.h"
#include "plotmere/shell/panel/quick_load_bar.h"
#include "plotmere/shell/resources/panel_resources.h"
#include "plotmere/shell/tests/shell_test_support.h"

namespace fs = std::filesystem;
using namespace platform::ui;

namespace shell_test {
namespace {

constexpr uint32_t kClick = 0x8011;
constexpr uint32_t kRightClick = 0x8012;

// Label ink: the font is smoothed, so white shows as light grey at its edges.
bool IsLight(COLORREF c) {
    // All three channels must pass 160, so the button colours, the tab face and the highlight edge
    // used in these tests don't count as ink.
    return (c & 0xFF) > 0xA0 && ((c >> 8) & 0xFF) > 0xA0 && ((c >> 16) & 0xFF) > 0xA0;
}

struct Notice {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Notice&) const = default;
};

class Owner final : public Window {
public:
    // The window goes down here, while WindowProc is still this class's override and the notices
    // still exist; in the base destructor neither would hold.
    ~Owner() override { DestroyWindow(); }
    std::vector<Notice> notices;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kClick || message == kRightClick)
            notices.push_back({message, wParam, lParam});
        // Recorded messages go on to the base class as well, so recording changes nothing in how
        // they are handled.
        return Window::WindowProc(message, wParam, lParam);
    }
};

// A bar of the template-kind tabs' geometry (96 x 26 buttons, overlap 14,
// margin 6) in an owner window.
class QuickLoadBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        AddPanelResources(ResourceTable::Instance());
        ASSERT_TRUE(owner.Create(nullptr, {0, 0, 1200, 300}, kWsVisible));
        ASSERT_TRUE(bar.Init(kBitmapKindTab, kBitmapKindTabHighlight, 6, 9, 16, 78, 8, 48, 1, 14));
        bar.SetOwner(&owner, kClick, kRightClick);
        // The dragging test relies on this.
        bar.SetReorderAllowed(true);
    }
    // Runs before the fixture's members are destroyed, so the buffer is released while the bar and
    // its owner still exist.
    void TearDown() override { CBufferedWnd::FreeSharedBuffer(); }

    void Make(int32_t width, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // The button at index i gets id i + 1 and the colour 0x10 * (i + 1), so button 6
            // paints as 0x60 and one pixel tells whose colour it is. Those at even indexes have
            // the tip string id 0, which shows no tooltip.
            bar.Add(i + 1, i % 2 == 0 ? 0 : CQuickLoadBar::kTipFromText,
                    static_cast<COLORREF>(0x10 * (i + 1)), "T" + std::to_string(i + 1), 0);
        }
        ASSERT_TRUE(bar.Create(&owner, {0, 0, width, 38}, kWsChild | kWsVisible, 108));
        bar.Layout();
    }
    // Reads the rectangle of the last layout, so it must be asked again after scrolling or
    // reordering. The index must name an existing button, as the pointer is not checked.
    Point CentreOf(int32_t index) const {
        const Rect r = bar.GetButton(index)->rect;
        return {r.left + r.Width() / 2, r.top + r.Height() / 2};
    }
    void Click(Point at) {
        // The button flag is set on the press and clear on the release, since the flags give the
        // state after the event.
        DispatchMouse(bar, kWmLButtonDown, kMkLButton, at);
        DispatchMouse(bar, kWmLButtonUp, 0, at);
    }

    // The order matters: the bar is destroyed first, before the window that it notifies and that
    // is its parent after Make.
    Owner owner;
    CQuickLoadBar bar;
};

TEST_F(QuickLoadBarTest, NextFreeIdAndPreferredLength) {
    EXPECT_EQ(bar.NextFreeId(5), 5);
    bar.Add(1, 0, 0, "A", 0);
    bar.Add(7, 0, 0, "B", 0);
    // Id 5 is unused, yet the answer is 8: the result is one past the highest id, or the given
    // least id if that is larger, as with 100 below.
    EXPECT_EQ(bar.NextFreeId(5), 8);
    EXPECT_EQ(bar.NextFreeId(100), 100);

    EXPECT_EQ(bar.GetButtonSize(), (Size{96, 26}));
    // Each button adds 96 - 14 = 82, the last one shows its full 96, and a margin of 6 stands at
    // both ends: 190 for two buttons.
    EXPECT_EQ(bar.PreferredLength(), 14 + 82 * 2 + 12);
    bar.RemoveAt(1);
    EXPECT_EQ(bar.PreferredLength(), 96 + 12);
    bar.Add(8, 0, 0, "C", 0);
    bar.SetOrientation(CQuickLoadBar::kVertical);
    // Two buttons again, but in a vertical bar the second adds nothing to this length.
    EXPECT_EQ(bar.PreferredLength(), 96 + 12);
}

TEST_F(QuickLoadBarTest, EditsKeepTheSelectionOnItsButtonAndSetModified) {
    bar.Add(3, 0, 0, "A", 0);
    bar.Add(120, 0, 0, "Q", 0);
    bar.Insert(0, 5, 0, 0, "B", 0);
    bar.Insert(99, 101, 0, 0, "R", 0);
    // Id 5 was inserted in front of id 3, which therefore stands at index 1. Swapping the two
    // moves the selection to index 0 with its button.
    bar.SelectById(3);
    EXPECT_EQ(bar.GetSelectedIndex(), 1);
    bar.Swap(0, 1);
    EXPECT_EQ(bar.GetSelectedIndex(), 0);
    EXPECT_TRUE(bar.RemoveIdsFrom(100));
    EXPECT_EQ(bar.GetCount(), 2);
    // The result tells whether anything was removed; the first call has already taken 120 and 101.
    EXPECT_FALSE(bar.RemoveIdsFrom(100));
    // The bound itself stays: 3 goes and 5 is kept. The selected button was 3, so no selection is
    // left.
    bar.RemoveIdsBelow(5);
    EXPECT_EQ(bar.GetCount(), 1);
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    EXPECT_TRUE(bar.IsModified());
}

TEST_F(QuickLoadBarTest, SpinShowsOnlyWhenButtonsOverflowAndSetsTheFirstVisible) {
    Make(60, 1);
    EXPECT_FALSE(bar.IsSpinShown());  // one button never scrolls
    bar.Add(2, 0, 0, "B", 0);
    bar.Add(3, 0, 0, "C", 0);
    bar.Add(4, 0, 0, "D", 0);
    bar.Add(5, 0, 0, "E", 0);
    bar.MoveWindow({0, 0, 300, 38});
    ASSERT_TRUE(bar.IsSpinShown());
    // (300 - 12 - 14) / 82 = 3 fit: the spin runs 0 .. 2.
    EXPECT_EQ(bar.GetSpin().GetUpper(), 2);
    EXPECT_EQ(bar.GetSpin().GetWindowRectInParent(), (Rect{300 - 32, 0, 300, 32}));

    // The scroll message carries its code in the low word and the new position in the high word,
    // here 2.
    bar.SendMessage(kWmHScroll, kSbThumbPosition | 2 << 16);
    EXPECT_EQ(bar.GetFirstVisible(), 2);
    EXPECT_EQ(bar.GetButton(2)->rect.left, 6);
    // With button 3 at the margin, button 2 starts at 6 - 82 = -76 and ends at 20, so only its
    // overlap still reaches into view.
    EXPECT_LT(bar.GetButton(1)->rect.right, 6 + 14 + 1);

    // Widening so that only one more is needed lowers the first visible.
    bar.MoveWindow({0, 0, 400, 38});
    // Now (400 - 12 - 14) / 82 gives 4 that fit, so the first visible can be at most 5 - 4 = 1.
    EXPECT_EQ(bar.GetFirstVisible(), 1);
    bar.MoveWindow({0, 0, 1000, 38});
    EXPECT_FALSE(bar.IsSpinShown());
    EXPECT_EQ(bar.GetFirstVisible(), 0);
}

TEST_F(QuickLoadBarTest, SelectingScrollsIntoViewAndUnknownIdsClearTheBand) {
    Make(300, 6);
    ASSERT_TRUE(bar.IsSpinShown());
    // Buttons 4 to 6 span 14 + 3 * 82 = 260, within the 274; starting one button earlier would
    // take 342.
    bar.SelectById(6);
    // Usable length 300 - (38 - 12) = 274: from button 4 on, 6's far end fits.
    EXPECT_EQ(bar.GetFirstVisible(), 3);
    Bitmap shot = bar.RenderClient();
    // The buttons end at y = 32 in a bar 38 high, so y = 36 lies in the band below them.
    EXPECT_EQ(shot.At(150, 36), 0x60u);  // the band in the button's colour
    bar.SelectById(1);
    EXPECT_EQ(bar.GetFirstVisible(), 0);

    bar.SelectById(42);
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    shot = bar.RenderClient();
    EXPECT_EQ(shot.At(150, 36), GetSysColor(kColorBtnFace));
}

TEST_F(QuickLoadBarTest, PaintsColourAreasLabelsAndTheSelectedOnTop) {
    Make(600, 3);
    bar.SelectById(2);
    const Bitmap shot = bar.RenderClient();
    // Button 1's colour area, and the face around its white label.
    EXPECT_EQ(shot.At(6 + 20, 6 + 19), 0x10u);
    EXPECT_EQ(shot.At(6 + 30, 6 + 12), 0x4A4540u);
    // Where 1 and 2 overlap, the selected 2's highlight edge lies on top.
    const Rect second = bar.GetButton(1)->rect;
    // Button 2 starts at 88 and button 1 ends at 102, so this pixel at x = 89 belongs to both, and
    // the later painted one shows.
    EXPECT_EQ(shot.At(second.left + 1, second.bottom - 1), 0x33D6FFu);
    // A white label in the middle of the button.
    bool white = false;
    // Searches a small area instead of one pixel, because the exact place of the glyphs depends on
    // the font.
    for (int32_t x = 40; x < 60; ++x) {
        for (int32_t y = 7; y < 20; ++y) white = white || IsLight(shot.At(6 + x, y));
    }
    EXPECT_TRUE(white);
}

TEST_F(QuickLoadBarTest, ClicksNotifyTheOwnerAndDraggingReorders) {
    Make(600, 3);
    Click(CentreOf(1));
    ASSERT_EQ(owner.notices.size(), 1u);
    // A left click reports the button's id and colour: id 2 and 0x20 for index 1.
    EXPECT_EQ(owner.notices[0], (Notice{kClick, 2, 0x20}));
    EXPECT_EQ(bar.GetSelectedIndex(), 1);

    DispatchMouse(bar, kWmRButtonUp, 0, CentreOf(2));
    // The three buttons end at 6 + 14 + 3 * 82 = 266, so x = 590 is empty bar.
    DispatchMouse(bar, kWmRButtonUp, 0, {590, 10});
    Point screen{590, 10};
    bar.ClientToScreen(screen);
    ASSERT_EQ(owner.notices.size(), 3u);
    // Unlike a left click, a right click reports the index, here 2 for the button with id 3, and
    // -1 beside the buttons. Its lParam packs the screen position, x in the low word and y in the
    // high word.
    EXPECT_EQ(owner.notices[1].wParam, 2u);
    EXPECT_EQ(static_cast<int32_t>(owner.notices[2].wParam), -1);
    EXPECT_EQ(owner.notices[2].lParam, screen.x | screen.y << 16);

    // Dragging button 1 over button 3 moves it there, keeps 2 selected and
    // is no click.
    const Point from = CentreOf(0);
    // The drag passes over the middle button on its way, and each target is read from the layout
    // as it then stands. The order 1, 2, 3 ends with 2 first and 1 last.
    DispatchMouse(bar, kWmLButtonDown, kMkLButton, from);
    DispatchMouse(bar, kWmMouseMove, kMkLButton, CentreOf(1));
    DispatchMouse(bar, kWmMouseMove, kMkLButton, CentreOf(2));
    DispatchMouse(bar, kWmLButtonUp, 0, CentreOf(2));
    EXPECT_EQ(bar.GetButton(0)->id, 2);
    EXPECT_EQ(bar.GetButton(2)->id, 1);
    EXPECT_EQ(bar.GetSelectedIndex(), 0);
    // Still the three notices from before the drag: its release sent none.
    EXPECT_EQ(owner.notices.size(), 3u);
    EXPECT_TRUE(bar.IsModified());
}

TEST_F(QuickLoadBarTest, HoverShowsTheTooltipOfButtonsThatHaveOne) {
    FixedScreens screens;
    screens.monitors = {{{0, 0, 1600, 1000}, {0, 0, 1600, 960}}};
    SetScreenService(&screens);
    Make(600, 2);
    bar.SetItem(1, 0x3366FF, "Mine", "/home/me/QPM User Files/mine.pmw");
    // Sets the clock by hand, moves the mouse, then jumps 1001 ms ahead before running the timers,
    // so the tooltip's delay passes without real waiting.
    const auto hover = [&](int32_t index) {
        platform::SetMonotonicMillisecondsForTesting(10'000);
        DispatchMouse(bar, kWmMouseMove, 0, CentreOf(index));
        platform::SetMonotonicMillisecondsForTesting(11'001);
        PumpTimers();
    };
    hover(0);  // tip string id 0
    EXPECT_FALSE(bar.GetToolTip().IsWindowVisible());
    // The leave ends the first hover before the clock is set back for the second.
    DispatchMouseLeave(bar);
    hover(1);
    EXPECT_TRUE(bar.GetToolTip().IsWindowVisible());
    EXPECT_EQ(bar.GetToolTip().GetTitle(), "Mine");
    EXPECT_EQ(bar.GetToolTip().GetBody(), "/home/me/QPM User Files/mine.pmw");
    DispatchMouseLeave(bar);
    EXPECT_FALSE(bar.GetToolTip().IsWindowVisible());
    // Both settings are global and outlast the fixture: the clock would stay frozen for later
    // tests, and the screen service would point at a local that is gone.
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    SetScreenService(nullptr);
}

TEST_F(QuickLoadBarTest, SaveAndLoadRoundTripLongTipTextsAndStopAtAMissingGroup) {
    TempFolder folder("qlbar");
    const std::string path = (folder.Path() / "bar.cfg").string();
    // 310 characters, more than a length stored in one byte could hold.
    const std::string longPath = "/data/" + std::string(300, 'w') + ".pmw";
    bar.Add(3, 111, 0x800080, "SENTIMENT", 14);
    bar.Add(100, CQuickLoadBar::kTipFromText, 0xFF6666, "Mine", 0);
    bar.SetItem(1, 0xFF6666, "Mine", longPath);
    ASSERT_TRUE(WriteTaggedFileReplacing(path, [&](CTaggedFile& f) { bar.Save(f); }));
    // Saving clears the modified flag that the edits had set; loading below leaves it clear too,
    // although it fills the bar.
    EXPECT_FALSE(bar.IsModified());

    CQuickLoadBar read;
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    read.Load(file);
    ASSERT_EQ(read.GetCount(), 2);
    const QuickLoadButton& first = *read.GetButton(0);
    EXPECT_EQ(first.id, 3);
    EXPECT_EQ(first.tipStringId, 111);
    EXPECT_EQ(first.color, 0x800080u);
    EXPECT_EQ(first.label, "SENTIMENT");
    EXPECT_EQ(first.value, 14);
    EXPECT_TRUE(first.tipText.empty());
    EXPECT_EQ(read.GetButton(1)->tipText, longPath);
    EXPECT_FALSE(read.IsModified());

    // A count of 9 over two groups keeps the two.
    ASSERT_TRUE(WriteTaggedFileReplacing(path, [](CTaggedFile& f) {
        f.BeginGroup();
        // Tag 131 holds the button count and 198 a button's id, each button in a group of its own
        // inside the outer one.
        f.WriteInt(131, 9);
        for (int32_t id : {4, 5}) {
            f.BeginGroup();
            f.WriteInt(198, id);
            f.WriteInt(999, 1);  // unknown, skipped
            f.EndGroup();
        }
        f.EndGroup();
    }));
    CQuickLoadBar damaged;
    CTaggedFile again;
    ASSERT_TRUE(again.Open(path, CTaggedFile::kModeRead));
    damaged.Load(again);
    ASSERT_EQ(damaged.GetCount(), 2);
    EXPECT_EQ(damaged.GetButton(1)->id, 5);
    // No label was written for this button, so it loads as empty.
    EXPECT_EQ(damaged.GetButton(1)->label, "");
}

TEST_F(QuickLoadBarTest, VerticalBarTurnsItsLabelsAndBandsTheRight) {
    CQuickLoadBar modes;
    ASSERT_TRUE(modes.Init(kBitmapModeTab, kBitmapModeTabHighlight, 6, 16, 9, 8, 110, 1, 67, 14));
    modes.SetOrientation(CQuickLoadBar::kVertical);
    modes.Add(1, 132, 0x800080, "CHARTS", 0);
    modes.Add(2, 133, 0x800080, "REPORTS", 0);
    ASSERT_TRUE(modes.Create(&owner, {0, 0, 38, 600}, kWsChild | kWsVisible, 105));
    modes.Layout();
    // The tabs are 26 wide and 130 long here; with an overlap of 14 the second starts 116 below
    // the first.
    EXPECT_EQ(modes.GetButton(1)->rect, (Rect{6, 6 + 116, 32, 6 + 116 + 130}));
    modes.SelectById(1);
    const Bitmap shot = modes.RenderClient();
    // The band lies right of the tabs, which end at x = 32, and runs on below the last one, which
    // ends at y = 252.
    EXPECT_EQ(shot.At(36, 300), 0x800080u);
    EXPECT_EQ(shot.At(6 + 20, 6 + 60), 0x800080u);  // the colour area
    // The label runs down the tab's left part, white.
    int32_t whiteRows = 0;
    // Counts the rows of the first tab that hold any light pixel; a label set across the tab would
    // light only about one text height of them.
    for (int32_t y = 6; y < 136; ++y) {
        bool white = false;
        for (int32_t x = 7; x < 21; ++x) white = white || IsLight(shot.At(x, y));
        whiteRows += white ? 1 : 0;
    }
    EXPECT_GT(whiteRows, 20);
}

// Whatever a tab file holds, loading it ends with the buttons it could read
// and no crash or leak (the sanitizers watch).
TEST_F(QuickLoadBarTest, RandomBytesLoadWithoutHarm) {
    TempFolder folder("qlrandom");
    const std::string path = (folder.Path() / "tabs.cfg").string();
    bar.Add(3, 111, 0x800080, "SENTIMENT", 14);
    bar.Add(100, CQuickLoadBar::kTipFromText, 0xFF6666, "Mine", 0);
    bar.SetItem(1, 0xFF6666, "Mine", std::string(400, 'p'));
    ASSERT_TRUE(WriteTaggedFileReplacing(path, [&](CTaggedFile& f) { bar.Save(f); }));
    std::ifstream in(path, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), {});

    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(661130);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        if (round % 2 == 0) {
            bytes = original;
            // Even rounds overwrite one or three bytes of a valid file, then cut it at a random
            // length, possibly to nothing. Odd rounds use 0 to 199 bytes of pure noise.
            for (int i = 0; i < 1 + round % 4; ++i) {
                bytes[static_cast<size_t>(random()) % bytes.size()] =
                    static_cast<char>(byte(random));
            }
            bytes.resize(static_cast<size_t>(random()) % (bytes.size() + 1));
        } else {
            bytes.resize(static_cast<size_t>(random()) % 200);
            for (char& b : bytes) b = static_cast<char>(byte(random));
        }
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is opened for reading.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        CQuickLoadBar read;
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        read.Load(file);
        // A damaged count must not create buttons that the file has no bytes for.
        EXPECT_LE(read.GetCount(), 2 + static_cast<int32_t>(bytes.size()));
        EXPECT_FALSE(read.IsModified());
    }
}

TEST(CustomAutoPrintList, ReadsSymbolsCutAtTheFirstSpaceAndSavesOnlyWhenModified) {
    TempFolder folder("autocustom");
    const std::string path = (folder.Path() / CCustomAutoPrintList::kFileName).string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "IBM 100\r\n\nMSFT\n";
    }
    CCustomAutoPrintList list;
    ASSERT_TRUE(list.Load(path));
    // "IBM 100" is cut to "IBM", its carriage return going with the rest; the empty line stays as
    // an empty symbol, and the last newline adds no fourth.
    EXPECT_EQ(list.Symbols(), (std::vector<std::string>{"IBM", "", "MSFT"}));
    EXPECT_TRUE(list.Save(path));  // not modified: the file stays
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "IBM 100\r\n\nMSFT\n");

    list.Symbols() = {"AAPL", "QQQ"};
    // The symbols are replaced through the accessor, so the flag is set by hand; without it, Save
    // would report success and leave the file as it was.
    list.SetModified();
    ASSERT_TRUE(list.Save(path));
    EXPECT_FALSE(list.IsModified());
    CCustomAutoPrintList again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Symbols(), (std::vector<std::string>{"AAPL", "QQQ"}));

    CCustomAutoPrintList missing;
    EXPECT_FALSE(missing.Load((folder.Path() / "none.cfg").string()));
    EXPECT_TRUE(missing.Symbols().empty());
}

}  // namespace
}  // namespace shell_test
