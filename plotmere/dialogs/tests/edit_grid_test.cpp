#include "plotmere/dialogs/controls/edit_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/drag_drop.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"

using namespace platform::ui;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Cell = CEditGridCtrl::Cell;

// The dialog around the grid: it lends its font.
class DialogStandIn final : public Window {
public:
    ~DialogStandIn() override { DestroyWindow(); }
    LogFont font;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmGetFont) return reinterpret_cast<LRESULT>(&font);
        return Window::WindowProc(message, wParam, lParam);
    }
};

// Chooses the command it is told to and keeps the menu it was shown.
class MenuChooser final : public MenuRunner {
public:
    uint32_t answer = 0;
    int shown = 0;
    std::vector<std::pair<uint32_t, bool>> items;  // command, grayed
    Point at;

    uint32_t Track(const Menu& menu, uint32_t, Point screen, WindowHandle) override {
        ++shown;
        items.clear();
        for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
            const Menu::Item& item = *menu.ItemAt(i);
            items.emplace_back(item.id, item.grayed);
        }
        at = screen;
        return answer;
    }
};

class EditGrid : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.font.height = -13;
        dialog.font.SetFaceName("Liberation Sans");
        ImageContext measure(1, 1);
        measure.SelectFont(dialog.font);
        rowHeight = measure.GetTextMetrics().height + 3;
        ASSERT_TRUE(dialog.Create(nullptr, {100, 50, 500, 450}, kWsVisible));
        // A header and four rows, and a little more.
        const int32_t height = 5 * rowHeight + 2 + 5;
        ASSERT_TRUE(grid.Create(&dialog, {10, 10, 10 + 2 + 16 + 200, 10 + height},
                                kWsChild | kWsVisible | kWsBorder | kWsVScroll, 1005));
        SetClipboardService(&clipboard);
        SetMenuRunner(&menus);
    }
    void TearDown() override {
        PumpPostedMessages();
        SetMenuRunner(nullptr);
        SetClipboardService(nullptr);
    }

    void Columns(int count) {
        if (count == 1) {
            grid.AddColumn("Symbol List", 1.0);
        } else {
            grid.AddColumn("Symbol", 0.6);
            grid.AddColumn("Mult", 0.4);
        }
        grid.SetRowCount(1);
    }
    Rows Contents() const {
        Rows rows;
        for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
            rows.emplace_back();
            for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
                std::string text;
                EXPECT_TRUE(grid.GetCell(c, r, text));
                rows.back().push_back(text);
            }
        }
        return rows;
    }
    void Fill(int32_t rows) {
        for (int32_t r = 0; r < rows; ++r) grid.SetCell(0, r, "S" + std::to_string(r));
    }
    // The client point in the middle of a cell shown now.
    Point Middle(int32_t column, int32_t row) const {
        const Rect r = grid.CellRect(column, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    Window& Editor() { return *Window::FromHandle(grid.GetEditor()); }
    void Type(const std::string& text) {
        for (const char c : text) DispatchChar(Editor(), static_cast<uint8_t>(c));
    }

    DialogStandIn dialog;
    CEditGridCtrl grid;
    int32_t rowHeight = 0;
    InMemoryClipboard clipboard;
    MenuChooser menus;
};

// Pasted lines become rows before the target, cut at commas and Tabs and
// upper-cased: only a line's leading white space goes, never a cell's.
TEST_F(EditGrid, PastedTextBecomesRowsAndCells) {
    const struct {
        const char* text;
        Rows want;
    } table[] = {
        {"abc, def\r\nghi", {{"ABC", " DEF"}, {"GHI", ""}, {"", ""}}},
        {"msft, ibm\r\nintc", {{"MSFT", " IBM"}, {"INTC", ""}, {"", ""}}},
        {"a,b,c,d", {{"A", "B"}, {"", ""}}},  // the extra cells are dropped
        {"  \tx\ty ", {{"X", "Y "}, {"", ""}}},
        {"a\n\nb\rc\r\n\n   \r\n", {{"A", ""}, {"B", ""}, {"C", ""}, {"", ""}}},
        {"\xe9t\xe9,\xf7", {{"\xc9T\xc9", "\xf7"}, {"", ""}}},
        {",x", {{"", "X"}, {"", ""}}},
        {"", {{"", ""}}},
    };
    Columns(2);
    for (const auto& row : table) {
        grid.SetRowCount(1);
        grid.PasteText(row.text, 0, 0);
        EXPECT_EQ(Contents(), row.want) << row.text;
    }

    // Before the target row, from the target column; a row outside the
    // rows and the header's missing column mean the input row's first cell.
    grid.SetRowCount(1);
    grid.PasteText("x\ny", 0, 0);
    grid.PasteText("p,q\nr", 1, 1);
    EXPECT_EQ(Contents(), (Rows{{"X", ""}, {"", "P"}, {"", "R"}, {"Y", ""}, {"", ""}}));
    grid.PasteText("z", -1, -1);
    grid.PasteText("w", 0, 99);
    EXPECT_EQ(Contents().size(), 7u);
    EXPECT_EQ(Contents()[4], (std::vector<std::string>{"Z", ""}));
    EXPECT_EQ(Contents()[5], (std::vector<std::string>{"W", ""}));

    // Lines of any length stay whole.
    grid.SetRowCount(1);
    grid.PasteText(std::string(100000, 'k') + ",1", 0, 0);
    std::string cell;
    ASSERT_TRUE(grid.GetCell(0, 0, cell));
    EXPECT_EQ(cell, std::string(100000, 'K'));
}

TEST_F(EditGrid, CellsRowsAndTheInputRow) {
    Columns(2);
    EXPECT_FALSE(grid.IsModified());
    EXPECT_TRUE(grid.SetCell(0, 2, "IBM"));  // rows come until it exists, then the input row
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_TRUE(grid.SetCell(5, 0, "ignored"));
    EXPECT_FALSE(grid.SetCell(-1, 0, "x"));  // refused, nothing thrown
    EXPECT_FALSE(grid.SetCell(0, -1, "x"));
    EXPECT_EQ(Contents(), (Rows{{"", ""}, {"", ""}, {"IBM", ""}, {"", ""}}));
    std::string text = "kept";
    EXPECT_FALSE(grid.GetCell(2, 0, text));
    EXPECT_FALSE(grid.GetCell(0, 4, text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(grid.IsModified());

    grid.InsertRow(0);
    grid.InsertRow(99);  // at the end
    grid.InsertRow(-1);
    EXPECT_EQ(grid.GetRowCount(), 6);
    EXPECT_TRUE(grid.IsModified());
    grid.SetCell(0, 5, "LAST");  // the input row: a new one follows
    EXPECT_EQ(grid.GetRowCount(), 7);
    grid.DeleteRow(6);  // the input row only empties
    EXPECT_EQ(grid.GetRowCount(), 7);
    grid.DeleteRow(5);
    grid.DeleteRow(0);
    grid.DeleteRow(42);
    EXPECT_EQ(Contents(), (Rows{{"", ""}, {"", ""}, {"IBM", ""}, {"", ""}, {"", ""}}));

    grid.SetRowCount(0);  // never without the input row
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{0, 0}));
    ScrollInfo info;
    ASSERT_TRUE(GetScrollInfo(grid, kSbVert, info));
    EXPECT_EQ(info.max, 0);
    EXPECT_TRUE(grid.GetStyle() & kWsVScroll);  // disabled, not gone: the columns keep their width
    Fill(9);
    ASSERT_TRUE(GetScrollInfo(grid, kSbVert, info));
    EXPECT_EQ(info.max, 9);
    EXPECT_EQ(info.page, 4u);
}

TEST_F(EditGrid, FontRowsAndHitTest) {
    Columns(2);
    EXPECT_EQ(*reinterpret_cast<const LogFont*>(grid.SendMessage(kWmGetFont)), dialog.font);
    EXPECT_EQ(grid.GetRowHeight(), rowHeight);
    EXPECT_EQ(grid.GetVisibleRows(), 4);
    EXPECT_EQ(grid.SendMessage(kWmGetDlgCode),
              static_cast<LRESULT>(kDlgcWantArrows | kDlgcWantChars));
    Fill(9);  // 9 rows and the input row
    grid.ScrollIntoView(9);
    ASSERT_EQ(grid.GetFirstVisibleRow(), 6);
    const int32_t h = rowHeight;
    const struct {
        Point at;
        Cell want;
    } table[] = {
        {{5, 0}, {-1, -1}},          // the header
        {{5, h - 1}, {-1, -1}},      // its last pixel row
        {{5, h}, {0, 6}},            // the first row shown
        {{119, h}, {0, 6}},          // 200 * 0.6 = 120 wide
        {{120, 2 * h}, {1, 7}},      // the second column
        {{199, 4 * h + 1}, {1, 9}},  // the input row
        {{205, 3 * h}, {1, 8}},      // right of the columns: the last one
        {{5, 5 * h}, {0, -1}},       // past the last row
    };
    for (const auto& row : table) {
        EXPECT_EQ(grid.HitTest(row.at), row.want) << row.at.x << "," << row.at.y;
    }
}

// Each key from a starting cell, in a grid of 10 rows showing rows 3 to 6.
TEST_F(EditGrid, NavigationKeys) {
    Columns(2);
    Fill(9);
    SetFocus(grid);
    const auto place = [&](Cell from) {
        DispatchKeyDown(grid, kVkHome, false, false);
        DispatchKeyDown(grid, kVkLeft, false, false);
        for (int32_t r = 0; r < from.row; ++r) DispatchKeyDown(grid, kVkDown, false, false);
        if (from.column == 1) DispatchKeyDown(grid, kVkRight, false, false);
        grid.ScrollIntoView(0);
        grid.ScrollIntoView(6);
    };
    const struct {
        Cell from;
        uint32_t key;
        Cell want;
        int32_t firstVisible;
    } table[] = {
        {{0, 5}, kVkUp, {0, 4}, 3},   {{0, 3}, kVkUp, {0, 2}, 2},    {{0, 0}, kVkUp, {0, 0}, 3},
        {{0, 5}, kVkDown, {0, 6}, 3}, {{0, 6}, kVkDown, {0, 7}, 4},  {{0, 9}, kVkDown, {0, 9}, 3},
        {{0, 5}, kVkLeft, {0, 5}, 3}, {{0, 5}, kVkRight, {1, 5}, 3}, {{1, 5}, kVkRight, {1, 5}, 3},
        {{1, 5}, kVkLeft, {0, 5}, 3}, {{0, 5}, kVkPrior, {0, 1}, 1}, {{0, 2}, kVkPrior, {0, 0}, 0},
        {{0, 5}, kVkNext, {0, 9}, 6}, {{0, 3}, kVkNext, {0, 7}, 4},  {{0, 4}, kVkHome, {0, 0}, 0},
        {{0, 4}, kVkEnd, {0, 9}, 6},  {{0, 9}, kVkEnd, {0, 9}, 6},   {{1, 4}, 'A', {1, 4}, 3},
    };
    for (const auto& row : table) {
        place(row.from);
        ASSERT_EQ(grid.GetCurrentCell(), row.from);
        ASSERT_EQ(grid.GetFirstVisibleRow(), 3);
        DispatchKeyDown(grid, row.key, false, false);
        EXPECT_EQ(grid.GetCurrentCell(), row.want) << row.key << " from " << row.from.row;
        EXPECT_EQ(grid.GetFirstVisibleRow(), row.firstVisible)
            << row.key << " from " << row.from.row;
        EXPECT_EQ(GetScrollPos(grid, kSbVert), row.firstVisible);
    }
    EXPECT_EQ(grid.GetRowCount(), 10);
    EXPECT_FALSE(grid.IsModified());
    DispatchKeyDown(grid, kVkInsert, false, false);
    EXPECT_EQ(grid.GetRowCount(), 11);
    DispatchKeyDown(grid, kVkDelete, false, false);
    DispatchKeyDown(grid, kVkDelete, false, false);
    EXPECT_EQ(grid.GetRowCount(), 9);
    EXPECT_TRUE(grid.IsModified());
}

TEST_F(EditGrid, ScrollBarCodes) {
    Columns(1);
    Fill(9);  // 10 rows, 4 shown: positions 0..6
    const struct {
        uint32_t code;
        int32_t from;
        int32_t want;
    } table[] = {
        {kSbLineDown, 0, 1}, {kSbLineDown, 6, 6}, {kSbLineUp, 1, 0},    {kSbLineUp, 0, 0},
        {kSbPageDown, 1, 5}, {kSbPageDown, 5, 6}, {kSbPageUp, 5, 1},    {kSbPageUp, 3, 0},
        {kSbTop, 4, 0},      {kSbBottom, 1, 6},   {kSbEndScroll, 4, 4},
    };
    for (const auto& row : table) {
        grid.ScrollIntoView(0);
        grid.ScrollIntoView(row.from + 3);
        grid.ScrollIntoView(row.from);
        ASSERT_EQ(grid.GetFirstVisibleRow(), row.from);
        DispatchScroll(grid, kSbVert, row.code);
        EXPECT_EQ(grid.GetFirstVisibleRow(), row.want) << row.code << " from " << row.from;
        EXPECT_EQ(GetScrollPos(grid, kSbVert), row.want);
    }
    DispatchScroll(grid, kSbVert, kSbThumbTrack, 4);
    EXPECT_EQ(grid.GetFirstVisibleRow(), 4);
    EXPECT_EQ(GetFocus(), grid.GetHandle());  // scrolling takes the keys
    DispatchMouseWheel(grid, 0, -static_cast<int32_t>(kWheelDelta), {0, 0});
    EXPECT_EQ(grid.GetFirstVisibleRow(), 6);
}

// Typing opens the editor over the current cell; how it ends decides what
// is kept and where the current cell goes.
TEST_F(EditGrid, EditingInPlace) {
    Columns(1);
    grid.SetCell(0, 0, "IBM");
    SetFocus(grid);
    DispatchChar(grid, 'm');  // a typed letter replaces the text
    ASSERT_NE(grid.GetEditor(), kNoWindow);
    EXPECT_EQ(Editor().GetWindowRectInParent(),
              (Rect{1, rowHeight + 1, 198, rowHeight + rowHeight - 2}));
    EXPECT_EQ(Editor().GetDlgCtrlID(), CEditGridCtrl::kEditorId);
    Type("sft\r");  // Enter in a one-column grid moves down
    EXPECT_EQ(grid.GetEditor(), kNoWindow);
    EXPECT_EQ(Contents(), (Rows{{"MSFT"}, {""}}));
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{0, 1}));
    EXPECT_TRUE(grid.IsModified());

    DispatchChar(grid, 'q');
    Type("qq\x1b");  // Esc keeps the cell
    EXPECT_EQ(Contents(), (Rows{{"MSFT"}, {""}}));
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{0, 1}));

    DispatchMouse(grid, kWmLButtonDown, kMkLButton, Middle(0, 0));
    DispatchMouse(grid, kWmLButtonDblClk, kMkLButton, Middle(0, 0));  // caret at the end
    Type("X");
    DispatchKeyDown(Editor(), kVkDown, false, false);  // ends, then moves
    EXPECT_EQ(Contents(), (Rows{{"MSFTX"}, {""}}));
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{0, 1}));
    PumpPostedMessages();
    EXPECT_TRUE(grid.GetChildren().empty());
}

// With two columns Enter and Tab leave the current cell where it is.
TEST_F(EditGrid, EditingTwoColumns) {
    Columns(2);
    SetFocus(grid);
    DispatchChar(grid, 'a');
    Type("\r");
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{0, 0}));
    DispatchChar(grid, 'b');
    DispatchKeyDown(Editor(), kVkRight, false, false);
    DispatchChar(grid, '2');
    Type("\t");
    EXPECT_EQ(Contents(), (Rows{{"B", "2"}, {"", ""}}));
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{1, 0}));
    DispatchChar(grid, 'z');
    DispatchMouse(grid, kWmLButtonDown, kMkLButton, Middle(0, 1));  // a click ends it too
    EXPECT_EQ(Contents(), (Rows{{"B", "Z"}, {"", ""}}));
    EXPECT_EQ(grid.GetCurrentCell(), (Cell{0, 1}));
}

TEST_F(EditGrid, ContextMenu) {
    Columns(2);
    grid.PasteText("a\nb", 0, 0);  // A, B and the input row; a fourth row would show
    const auto menuAt = [&](Point client) {
        Point screen = client;
        grid.ClientToScreen(screen);
        DispatchMouse(grid, kWmRButtonDown, kMkRButton, client);
        DispatchMouse(grid, kWmRButtonUp, 0, client);
        return screen;
    };
    const std::vector<std::pair<uint32_t, bool>> noClipboard{{CEditGridCtrl::kCmdPaste, true},
                                                             {0, false},
                                                             {CEditGridCtrl::kCmdInsert, false},
                                                             {CEditGridCtrl::kCmdDelete, false}};
    EXPECT_EQ(menuAt(Middle(1, 1)), menus.at);
    EXPECT_EQ(menus.items, noClipboard);

    menuAt({5, 2});  // the header: no column, no menu
    EXPECT_EQ(menus.shown, 1);

    clipboard.SetText("x, y\r\nz");
    menuAt(Middle(0, 3));  // below the last row: paste only
    EXPECT_EQ(menus.shown, 2);
    EXPECT_EQ(menus.items[0], std::make_pair(CEditGridCtrl::kCmdPaste, false));
    EXPECT_TRUE(menus.items[2].second);
    EXPECT_TRUE(menus.items[3].second);

    menus.answer = CEditGridCtrl::kCmdPaste;
    menuAt(Middle(1, 1));
    EXPECT_EQ(Contents(), (Rows{{"A", ""}, {"", "X"}, {"", "Z"}, {"B", ""}, {"", ""}}));
    menus.answer = CEditGridCtrl::kCmdDelete;
    menuAt(Middle(0, 0));
    menus.answer = CEditGridCtrl::kCmdInsert;
    menuAt(Middle(0, 2));
    EXPECT_EQ(Contents(), (Rows{{"", "X"}, {"", "Z"}, {"", ""}, {"B", ""}, {"", ""}}));

    // The menu key: the current cell's menu, under the cell.
    menus.answer = 0;
    SetFocus(grid);
    DispatchContextMenuKey(grid);
    EXPECT_EQ(menus.shown, 6);
    Point under{grid.CellRect(0, 0).left, grid.CellRect(0, 0).bottom};
    grid.ClientToScreen(under);
    EXPECT_EQ(menus.at, under);
}

// Dropped text is pasted where it falls; on the header it goes into the
// input row from the first column.
TEST_F(EditGrid, DroppedText) {
    Columns(2);
    grid.PasteText("a\nb", 0, 0);
    EXPECT_EQ(DispatchDragOver(grid, {}, 0, {5, 5}, kDropEffectCopy), kDropEffectNone);
    EXPECT_EQ(DispatchDrop(grid, {"x"}, 0, {5, 5}, kDropEffectCopy),
              kDropEffectNone);  // not registered
    ASSERT_TRUE(grid.RegisterDropTarget());
    EXPECT_EQ(DispatchDragOver(grid, {}, 0, {5, 5}, kDropEffectCopy), kDropEffectNone);
    EXPECT_EQ(DispatchDragOver(grid, {"x"}, 0, {5, 5}, kDropEffectMove), kDropEffectNone);
    EXPECT_EQ(DispatchDragOver(grid, {"x"}, 0, {5, 5}, kDropEffectCopy | kDropEffectMove),
              kDropEffectCopy);
    EXPECT_EQ(DispatchDrop(grid, {"hdr,1"}, 0, {5, 2}, kDropEffectCopy), kDropEffectCopy);
    EXPECT_EQ(DispatchDrop(grid, {"mid"}, 0, Middle(1, 1), kDropEffectCopy), kDropEffectCopy);
    EXPECT_EQ(Contents(), (Rows{{"A", ""}, {"", "MID"}, {"B", ""}, {"HDR", "1"}, {"", ""}}));

    ScriptedDragSource source;
    SetDragSource(&source);
    source.DropOn(grid.GetHandle(), Middle(0, 0));
    EXPECT_EQ(DoDragDrop(dialog, "dragged", kDropEffectCopy), kDropEffectCopy);
    SetDragSource(nullptr);
    std::string first;
    grid.GetCell(0, 0, first);
    EXPECT_EQ(first, "DRAGGED");
}

// The header band, the grid lines, the cells' texts and, with the keys,
// the focus rectangle around the current cell.
TEST_F(EditGrid, Painting) {
    Columns(2);
    grid.PasteText("WWW,WWW", 0, 0);
    const COLORREF face = GetSysColor(kColorBtnFace);
    const COLORREF shadow = GetSysColor(kColorBtnShadow);
    const COLORREF window = GetSysColor(kColorWindow);
    Bitmap shown = grid.RenderClient();
    const int32_t h = rowHeight;
    EXPECT_EQ(shown.At(60, 1), face);
    EXPECT_EQ(shown.At(60, h - 1), face);
    EXPECT_EQ(shown.At(60, 2 * h - 1), shadow);   // the first row's foot
    EXPECT_EQ(shown.At(0, h + 3), shadow);        // the first column's left edge
    EXPECT_EQ(shown.At(120, h + 3), shadow);      // the second's
    EXPECT_EQ(shown.At(120, 3 * h + 3), window);  // below the rows: no line
    EXPECT_EQ(shown.At(5, 4 * h), window);
    int32_t ink = 0;
    for (int32_t x = 0; x < 120; ++x) {
        for (int32_t y = h; y < 2 * h - 1; ++y) ink += (shown.At(x, y) & 0xFF) < 0x80 ? 1 : 0;
    }
    EXPECT_GT(ink, 10);
    EXPECT_EQ(shown.At(1, h), window);  // no focus, no focus rectangle

    SetFocus(grid);
    shown = grid.RenderClient();
    EXPECT_EQ(shown.At(1, h), 0x000000);  // inverted white
    EXPECT_EQ(shown.At(2, h), window);    // every other pixel
    EXPECT_EQ(shown.At(117, h), 0x000000);
    EXPECT_EQ(shown.At(118, h + 2), 0x000000);  // the right edge, inside the cell
    grid.ScrollIntoView(0);
    grid.SetCell(0, 9, "far");
    grid.ScrollIntoView(10);  // the current row off screen: no rectangle
    shown = grid.RenderClient();
    EXPECT_NE(shown.At(1, h), 0x000000);
}

// Random text pasted anywhere never breaks the grid: every line that is not
// blank is one row more, the input row stays last and empty, and nothing
// is left in lower case.
TEST_F(EditGrid, RandomPastes) {
    Columns(2);
    std::mt19937 random(7);
    const std::string alphabet =
        "ab ,\t\r\n\xe9\xff"
        "1";
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 300, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        if (round % 50 == 0) {
            for (char& c : text) c = static_cast<char>(random() % 256);
        }
        int32_t lines = 0;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.find_first_not_of(" \t\v\f") != std::string::npos) ++lines;
            start = end + 1;
        }
        const int32_t before = grid.GetRowCount();
        grid.PasteText(text, static_cast<int32_t>(random() % 4) - 1,
                       static_cast<int32_t>(random() % (before + 2)) - 1);
        ASSERT_EQ(grid.GetRowCount(), before + lines) << round;
        const Rows rows = Contents();
        EXPECT_EQ(rows.back(), (std::vector<std::string>{"", ""}));
        for (const auto& row : rows) {
            for (const std::string& cell : row) {
                EXPECT_EQ(cell.find_first_of("abcdefghijklmnopqrstuvwxyz\xe9\r\n"),
                          std::string::npos);
            }
        }
        if (grid.GetRowCount() > 200) grid.SetRowCount(1);
    }
}

}  // namespace
