// The mouse, the keys, scrolling and editing in place.
#include <QApplication>

#include "platform/ui/window/drag_drop.h"
#include "platform/ui/window/scroll_bars.h"
#include "plotmere/dialogs/controls/cell_edit.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/show_hidden_cursor.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;

constexpr int32_t kSymbolColumn = 0;
// The fixture's columns are Symbol, High, Low, Trade, Change and Net%, counted from 0.
constexpr int32_t kQuoteSheetInputTradeColumn = 3;

class QuoteSheetInput : public QuoteSheetTest {
protected:
    // Puts IBM in row 0 and MSFT in row 1 of a sheet of 25 rows. The tests count on rows 2 to 24
    // being empty.
    void SetUp() override {
        QuoteSheetTest::SetUp();
        Quote("IBM", 100);
        Quote("MSFT", 30);
        sheet->SetSymbols({"IBM", "MSFT"});
        Paint();
    }
    bool Editing() const { return sheet->GetEditor() != ui::kNoWindow; }
    // Press, one move with the button flag set, then release at the end point. The flag matters:
    // the sheet takes a move without it as no drag. Points are in the sheet's own coordinates.
    void Drag(ui::Point from, ui::Point to) {
        ui::DispatchMouse(*sheet, ui::kWmLButtonDown, ui::kMkLButton, from);
        ui::DispatchMouse(*sheet, ui::kWmMouseMove, ui::kMkLButton, to);
        ui::DispatchMouse(*sheet, ui::kWmLButtonUp, 0, to);
    }
    void Move(ui::Point to) { ui::DispatchMouse(*sheet, ui::kWmMouseMove, 0, to); }
    // A height inside the header, away from its bottom edge, where a press would drag the header's
    // height instead. The layout is read again on each call because a drag changes it.
    int32_t HeaderY() const {
        const CQuoteSheetLayout layout = sheet->CurrentLayout();
        return (layout.HeaderTop() + layout.HeaderBottom()) / 2 - 3;
    }
    // The column must be one the current layout shows, so a hidden one cannot be asked for. Read
    // it again after a drag, which moves the edge.
    int32_t RightEdge(int32_t column) const {
        const CQuoteSheetLayout layout = sheet->CurrentLayout();
        return layout.FindColumn(column)->right;
    }
};

TEST_F(QuoteSheetInput, ALetterInANumberColumnEditsTheRowsSymbolUpperCased) {
    // Trade holds numbers, so the letter goes to the row's symbol. The editor still opens over the
    // Trade cell, as the check of its left edge shows, and not over the symbol column.
    sheet->MakeCurrent(3, kQuoteSheetInputTradeColumn, false);
    Type("i");
    ASSERT_TRUE(Editing());
    EXPECT_EQ(Editor().GetWindowText(), "I");
    EXPECT_EQ(Editor().GetWindowRectInParent().left, sheet->CurrentLayout().CellRect(3, 3).left);
    Type("bm\r");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Symbol(3), "IBM");
    EXPECT_EQ(sheet->GetCurrentRow(), 4);
    EXPECT_EQ(sheet->GetCurrentColumn(), kQuoteSheetInputTradeColumn);
    EXPECT_EQ(ui::GetFocus(), sheet->GetHandle());
    // IBM now stands in rows 0 and 3, and each of the two rows holds a quote handle of its own.
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 2);

    // Typed into a row past the last, the row comes.
    sheet->MakeCurrent(30, kSymbolColumn, false);
    Type("dell\r");
    // The sheet had rows 0 to 24. Committing in row 30 adds the rows up to it, which makes 31.
    EXPECT_EQ(sheet->GetRowCount(), 31);
    EXPECT_EQ(Symbol(30), "DELL");
    // An index symbol keeps the '$' it starts with.
    Type("$pmx\r");
    // Enter in row 30 moved the current row to 31, again one past the last, so this symbol lands
    // there with no call to MakeCurrent.
    EXPECT_EQ(Symbol(31), "$PMX");
}

TEST_F(QuoteSheetInput, ClickingElsewhereDiscardsTheEdit) {
    sheet->MakeCurrent(1, kSymbolColumn, false);
    Type("x");
    ASSERT_TRUE(Editing());
    // The click does two things: it drops the "X" typed for row 1, and it makes the clicked cell
    // current as it would with no editor open.
    Click(Middle(5, kQuoteSheetInputTradeColumn));
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Symbol(1), "MSFT");
    EXPECT_EQ(sheet->GetCurrentRow(), 5);
    EXPECT_EQ(sheet->GetCurrentColumn(), kQuoteSheetInputTradeColumn);
}

// The end key moves the current row: up with PageUp, Left and Up (never
// above row 0), down with any other; Esc discards.
TEST_F(QuoteSheetInput, TheEndKeyMovesTheCurrentRow) {
    struct Case {
        uint32_t key;
        int32_t from;
        int32_t to;
    };
    for (const Case c : {Case{ui::kVkUp, 0, 0}, Case{ui::kVkUp, 4, 3}, Case{ui::kVkPrior, 4, 3},
                         Case{ui::kVkLeft, 4, 3}, Case{ui::kVkDown, 4, 5}, Case{ui::kVkRight, 4, 5},
                         Case{ui::kVkHome, 4, 5}}) {
        sheet->MakeCurrent(c.from, kSymbolColumn, false);
        Type("q");
        Key(c.key);
        EXPECT_FALSE(Editing());
        EXPECT_EQ(sheet->GetCurrentRow(), c.to) << c.key << " from " << c.from;
        // The text is stored in the row where the edit began, also when the current row could not
        // move, as with Up from row 0.
        EXPECT_EQ(Symbol(c.from), "Q");
    }
    sheet->MakeCurrent(1, kSymbolColumn, false);
    Type("z");
    // Esc goes straight to the editor as a character. Row 1 was not touched by the loop above, so
    // it must still hold the fixture's symbol.
    ui::DispatchChar(Editor(), 27);
    EXPECT_EQ(Symbol(1), "MSFT");
}

// Enter opens the editor on the symbol; its character, which comes to the
// sheet after the key-down, leaves the editor open.
TEST_F(QuoteSheetInput, EnterOpensTheEditorWithTheSymbol) {
    sheet->MakeCurrent(1, kQuoteSheetInputTradeColumn, false);
    Type("\r");
    ASSERT_TRUE(Editing());
    EXPECT_EQ(Editor().GetWindowText(), "MSFT");
    // The message returns the selection's start in the low word and its end in the high word. Here
    // that is 0 and 4, the whole of "MSFT", so a typed letter would replace it.
    EXPECT_EQ(Editor().SendMessage(ui::kEmGetSel), ui::LRESULT{4} << 16);
    Type("\r");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Symbol(1), "MSFT");
    // Enter with the text unchanged still counts as a commit and moves down a row.
    EXPECT_EQ(sheet->GetCurrentRow(), 2);
    // Esc and control characters open nothing on a symbol.
    Type("\x1b");
    ui::DispatchChar(*sheet, ' ');
    // Backspace opens nothing here, unlike in a text column, where it starts an edit.
    ui::DispatchChar(*sheet, 8);
    EXPECT_FALSE(Editing());
}

TEST_F(QuoteSheetInput, ATextColumnEditsItsCellAsTyped) {
    // Index -1 appends the column, which is why its number is read from the column count
    // afterwards.
    auto* user = static_cast<CQuoteColumnUser*>(
        sheet->ReplaceOrAppendColumn(-1, CQuoteSheetWnd::kUserColumnType, "Note", 0, 75));
    const int32_t column = sheet->GetColumnCount() - 1;
    sheet->MakeCurrent(0, column, false);
    modified = 0;
    Type("Buy \r");
    std::string text;
    EXPECT_TRUE(user->GetText(*sheet->GetRowItem(0), text));
    // The case and the trailing space survive, where a symbol would have been upper-cased.
    EXPECT_EQ(text, "Buy ");
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(Symbol(0), "IBM");
    // Backspace opens the text with its last character gone.
    sheet->MakeCurrent(0, column, false);
    ui::DispatchChar(*sheet, 8);
    EXPECT_EQ(Editor().GetWindowText(), "Buy");
    sheet->DestroyEditor();
    EXPECT_EQ(text, "Buy ");
    // A text column's cell past the last row edits the row's symbol.
    sheet->MakeCurrent(40, column, false);
    Type("k\r");
    EXPECT_EQ(Symbol(40), "K");
}

TEST_F(QuoteSheetInput, ADoubleClickOpensTheEditorWithNoKey) {
    Click(Middle(1, 2));
    // The first click makes the cell current and the double-click opens the editor. Column 2 is
    // Low, a number column, so the editor holds the row's symbol.
    Click(Middle(1, 2), ui::kWmLButtonDblClk);
    ASSERT_TRUE(Editing());
    EXPECT_EQ(Editor().GetWindowText(), "MSFT");
    EXPECT_EQ(sheet->GetCurrentRow(), 1);
    EXPECT_EQ(sheet->GetCurrentColumn(), 2);
}

// A press on a row that moves the drag distance with the button held drags
// its symbol: a drag that copied leaves the current cell alone, any other
// makes the pressed cell current and tells the control panel.
TEST_F(QuoteSheetInput, ARowMovedTheDragDistanceDragsItsSymbol) {
    // Accepts any drag as a copy, so the drag started over the sheet ends with the copy effect. It
    // must be revoked before it goes out of scope, as must the drag source.
    class CopyTarget final : public ui::DropTarget {
    public:
        uint32_t OnDragOver(const ui::DragData&, uint32_t, ui::Point, uint32_t) override {
            return ui::kDropEffectCopy;
        }
        bool OnDrop(const ui::DragData&, uint32_t, ui::Point) override { return true; }
    } target;
    ui::RegisterDragDrop(frame, target);
    ui::ScriptedDragSource source;
    ui::SetDragSource(&source);
    source.DropOn(frame.GetHandle(), {5, 5});
    const int32_t distance = QApplication::startDragDistance();
    const ui::Point msft = Middle(1, kQuoteSheetInputTradeColumn);
    // Exactly the drag distance is enough to start a drag.
    Drag(msft, {msft.x + distance, msft.y});
    EXPECT_EQ(source.Drags(), 1);
    EXPECT_EQ(*source.LastData().text, "MSFT");
    // No cell was current before, and the press alone did not make one so. The choice waits for
    // the result of the drag.
    EXPECT_EQ(sheet->GetCurrentRow(), -1);
    EXPECT_TRUE(currentSymbols.empty());
    EXPECT_EQ(sheet->GetClickedIndex(), 1);
    EXPECT_EQ(ui::GetCapture(), ui::kNoWindow);

    source.Cancel();
    const ui::Point ibm = Middle(0, kQuoteSheetInputTradeColumn);
    // The distance is the sum of both axes. With a distance of 10 the pointer moves 5 left and 5
    // down: neither reaches 10 alone, but together they do, and a second drag starts.
    Drag(ibm, {ibm.x - distance / 2, ibm.y + distance - distance / 2});
    EXPECT_EQ(sheet->GetCurrentRow(), 0);
    EXPECT_EQ(sheet->GetCurrentColumn(), kQuoteSheetInputTradeColumn);
    EXPECT_EQ(currentSymbols, (std::vector<std::string>{"IBM"}));
    EXPECT_EQ(sheet->GetMouseMode(), CQuoteSheetWnd::kMouseIdle);
    EXPECT_EQ(source.Drags(), 2);
    ui::SetDragSource(nullptr);
    ui::RevokeDragDrop(frame);
}

// A press released short of the drag distance, or moved without the button,
// is a click: no drag, and the cell becomes current with the symbol notice,
// also when it already was, so the charts follow the row.
TEST_F(QuoteSheetInput, AClickOnARowMakesItsCellCurrentAndTellsTheControlPanel) {
    ui::ScriptedDragSource source;
    ui::SetDragSource(&source);
    source.DropOn(sheet->GetHandle(), Middle(1, 1));
    const int32_t distance = QApplication::startDragDistance();
    const ui::Point ibm = Middle(0, kQuoteSheetInputTradeColumn);
    const ui::Point msft = Middle(1, 1);
    Click(ibm);
    // One pixel short of the distance, so the release makes it a click.
    Drag(msft, {msft.x + distance - 1, msft.y});
    ui::DispatchMouse(*sheet, ui::kWmLButtonDown, ui::kMkLButton, msft);
    // Twice the distance, but without the button flag, so no drag starts here either.
    ui::DispatchMouse(*sheet, ui::kWmMouseMove, 0, {msft.x + 2 * distance, msft.y});
    ui::DispatchMouse(*sheet, ui::kWmLButtonUp, 0, msft);
    EXPECT_EQ(source.Drags(), 0);
    EXPECT_EQ(Symbol(0), "IBM");
    // One notice for the click on IBM, one for the short move on MSFT and one for the move without
    // the button, although MSFT's cell was already current by then.
    EXPECT_EQ(currentSymbols, (std::vector<std::string>{"IBM", "MSFT", "MSFT"}));
    EXPECT_EQ(sheet->GetCurrentRow(), 1);
    EXPECT_EQ(sheet->GetCurrentColumn(), 1);
    EXPECT_EQ(sheet->GetClickedIndex(), 1);
    EXPECT_EQ(sheet->GetMouseMode(), CQuoteSheetWnd::kMouseIdle);
    EXPECT_EQ(ui::GetCapture(), ui::kNoWindow);

    // An empty row drags nothing; a row past the last becomes current on
    // the release.
    source.Cancel();
    Click(Middle(6, kSymbolColumn));
    Click(Middle(20, kSymbolColumn));
    EXPECT_EQ(source.Drags(), 0);
    EXPECT_EQ(sheet->GetCurrentRow(), 20);
    // With the rows gone, row 2 is past the last. It still becomes current, but it has no symbol
    // to tell, so the notices stay at three.
    sheet->ClearAllRows();
    Click(Middle(2, 1));
    EXPECT_EQ(sheet->GetCurrentRow(), 2);
    EXPECT_EQ(currentSymbols.size(), 3u);
    ui::SetDragSource(nullptr);
}

TEST_F(QuoteSheetInput, TheHeaderHeightAndColumnWidthsAreDragged) {
    const int32_t header = sheet->GetHeaderHeight();
    const int32_t bottom = sheet->CurrentLayout().HeaderBottom();
    // The edge can be gripped two pixels below its line. The height grows by the distance moved,
    // 10, and not to the pointer's position.
    Drag({30, bottom + 2}, {30, bottom + 12});
    EXPECT_EQ(sheet->GetHeaderHeight(), header + 10);
    // The edge now lies at bottom + 10. A drag to 0 asks for too little height and is refused
    // outright: the old height stays and is not cut to the minimum.
    Drag({30, bottom + 10}, {30, 0});  // never below a row and four pixels
    EXPECT_EQ(sheet->GetHeaderHeight(), header + 10);
    EXPECT_EQ(ui::GetCapture(), ui::kNoWindow);

    const int32_t width = sheet->GetColumnSlot(0)->GetWidth();
    const int32_t edge = RightEdge(0);
    // Gripped two pixels left of the edge and moved by 20, the column gains exactly 20.
    Drag({edge - 2, HeaderY()}, {edge + 18, HeaderY()});
    EXPECT_EQ(sheet->GetColumnSlot(0)->GetWidth(), width + 20);
    // The edge has moved to edge + 20, so the press is made there. As with the header, a width
    // that is too small leaves the old one in place.
    Drag({edge + 20, HeaderY()}, {0, HeaderY()});  // never 5 pixels or less
    EXPECT_EQ(sheet->GetColumnSlot(0)->GetWidth(), width + 20);
    EXPECT_EQ(sheet->GetMouseMode(), CQuoteSheetWnd::kMouseIdle);
}

TEST_F(QuoteSheetInput, DraggingAHeaderCellMovesItsColumn) {
    // The columns are remembered by pointer because the drag moves them between slots.
    const CQuoteColumn* high = sheet->GetColumnSlot(1)->GetColumn();
    const CQuoteColumn* trade = sheet->GetColumnSlot(3)->GetColumn();
    const ui::Point from{Middle(0, 1).x, HeaderY()};
    ui::DispatchMouse(*sheet, ui::kWmLButtonDown, ui::kMkLButton, from);
    EXPECT_EQ(sheet->GetMouseMode(), CQuoteSheetWnd::kMouseHeaderPress);
    EXPECT_EQ(sheet->GetClickedIndex(), 1);
    ui::DispatchMouse(*sheet, ui::kWmMouseMove, ui::kMkLButton, {Middle(0, 3).x, HeaderY()});
    // The columns change places during the move, before the button is released. Trade goes to slot
    // 1, so this is a swap: taking High out and inserting it at 3 would have left Trade in slot 2.
    EXPECT_EQ(sheet->GetColumnSlot(3)->GetColumn(), high);
    EXPECT_EQ(sheet->GetColumnSlot(1)->GetColumn(), trade);
    EXPECT_EQ(sheet->GetMouseMode(),
              CQuoteSheetWnd::kMouseHeaderPress | CQuoteSheetWnd::kMouseMoved);
    ui::DispatchMouse(*sheet, ui::kWmLButtonUp, 0, {Middle(0, 3).x, HeaderY()});
    EXPECT_EQ(sheet->GetMouseMode(), CQuoteSheetWnd::kMouseIdle);
    EXPECT_EQ(sheet->GetClickedIndex(), -1);
    // Quotes still reach their cells in the new order.
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 99.0}});
    // Trade is in slot 1 after the swap, so that cell of IBM's row must flash.
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(1));
}

TEST_F(QuoteSheetInput, CursorsShowWhatADragWouldDo) {
    const int32_t bottom = sheet->CurrentLayout().HeaderBottom();
    Move({40, bottom + 1});
    EXPECT_EQ(ui::GetCursor().standard, ui::kIdcSizeNS);
    Move({RightEdge(0) + 1, HeaderY()});
    EXPECT_EQ(ui::GetCursor(), ui::Cursor{ui::kIdcSizeWE});
    // The same edge down among the rows gives the plain cursor, because widths are dragged in the
    // header.
    Move({RightEdge(0) + 1, bottom + 30});
    EXPECT_EQ(ui::GetCursor(), ui::Cursor{});

    // Once High is hidden, the edge between Symbol and Low marks the gap, and the rows below the
    // header show the picture cursor there. A double-click on it brings the column back and opens
    // no editor.
    sheet->HideColumn(1);
    Move({RightEdge(0) + 1, bottom + 30});
    EXPECT_EQ(ui::GetCursor().picture, &ShowHiddenColumnCursor());
    Click({RightEdge(0) + 1, bottom + 30}, ui::kWmLButtonDblClk);
    EXPECT_FALSE(sheet->IsColumnHidden(1));
    EXPECT_FALSE(Editing());
}

TEST_F(QuoteSheetInput, KeysMoveTheCurrentCellAndScroll) {
    // A symbol in row 59 makes the sheet 60 rows long.
    sheet->SetRowSymbol("LAST", 59);
    const int32_t visible = sheet->GetVisibleRowCount();
    Key(ui::kVkNext);
    EXPECT_EQ(sheet->GetFirstVisibleRow(), 1);
    Key(ui::kVkPrior);
    Key(ui::kVkPrior);
    EXPECT_EQ(sheet->GetFirstVisibleRow(), 0);
    Key(ui::kVkEnd);
    // End stops with a full page in view, while the scroll bar's bottom command goes on until the
    // last row is the top one.
    EXPECT_EQ(sheet->GetFirstVisibleRow(), 60 - visible);
    Key(ui::kVkHome);
    EXPECT_EQ(sheet->GetFirstVisibleRow(), 0);

    // No cell is current yet, so the first Down goes to row 0 and not to row 1.
    Key(ui::kVkDown);
    EXPECT_EQ(sheet->GetCurrentRow(), 0);
    Key(ui::kVkDown);
    Key(ui::kVkUp);
    Key(ui::kVkUp);
    EXPECT_EQ(sheet->GetCurrentRow(), 0);
    sheet->HideColumn(1);
    Key(ui::kVkRight);
    EXPECT_EQ(sheet->GetCurrentColumn(), 0);
    // Column 1 is hidden, so Right steps from 0 to 2, and Left steps back over it.
    Key(ui::kVkRight);
    EXPECT_EQ(sheet->GetCurrentColumn(), 2);
    Key(ui::kVkLeft);
    EXPECT_EQ(sheet->GetCurrentColumn(), 0);
    // With the second argument true, the same keys scroll the columns and pass over the hidden one
    // too.
    Key(ui::kVkRight, true);
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 2);
    Key(ui::kVkLeft, true);
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 0);

    Key(ui::kVkInsert);
    EXPECT_EQ(Symbol(0), "");
    // Insert puts an empty row at the current row and pushes IBM down. The two deletes then remove
    // the empty row and IBM, which brings MSFT to the top.
    EXPECT_EQ(Symbol(1), "IBM");
    Key(ui::kVkDelete);
    Key(ui::kVkDelete);
    EXPECT_EQ(Symbol(0), "MSFT");
    // Down moves past the last row by one at most.
    sheet->MakeCurrent(58, 0, false);
    // One insert and two deletes leave 59 rows, 0 to 58. From 58 the first Down reaches 59, one
    // past the last, and the other four change nothing.
    for (int i = 0; i < 5; ++i) Key(ui::kVkDown);
    EXPECT_EQ(sheet->GetCurrentRow(), 59);
}

TEST_F(QuoteSheetInput, TheWheelAndTheScrollBars) {
    sheet->SetRowSymbol("LAST", 59);
    ui::ScrollInfo info;
    ASSERT_TRUE(ui::GetScrollInfo(*sheet, ui::kSbVert, info));
    // The range runs to the last row with a page of 1, so that row can be scrolled to the top.
    EXPECT_EQ(info.max, 59);
    EXPECT_EQ(info.page, 1u);
    // One wheel step scrolls one row. Two steps down reach row 2, and five steps up stop at 0.
    ui::DispatchMouseWheel(*sheet, 0, -2 * static_cast<int32_t>(ui::kWheelDelta), {});
    EXPECT_EQ(sheet->GetFirstVisibleRow(), 2);
    ui::DispatchMouseWheel(*sheet, 0, 5 * static_cast<int32_t>(ui::kWheelDelta), {});
    EXPECT_EQ(sheet->GetFirstVisibleRow(), 0);

    struct Case {
        uint32_t code;
        int32_t track;
        int32_t first;
    };
    // Each case starts where the one before it ended, so their order matters. A page moves by a
    // single row, like a line, and the track value counts for the thumb alone.
    for (const Case c :
         {Case{ui::kSbLineDown, 0, 1}, Case{ui::kSbPageDown, 0, 2}, Case{ui::kSbPageUp, 0, 1},
          Case{ui::kSbThumbTrack, 40, 40}, Case{ui::kSbBottom, 0, 59}, Case{ui::kSbTop, 0, 0},
          Case{ui::kSbLineUp, 0, 0}}) {
        ui::DispatchScroll(*sheet, ui::kSbVert, c.code, c.track);
        EXPECT_EQ(sheet->GetFirstVisibleRow(), c.first) << c.code;
    }

    sheet->HideColumn(1);
    ASSERT_TRUE(ui::GetScrollInfo(*sheet, ui::kSbHorz, info));
    // Five of the six columns are shown, so the positions run from 0 to 4.
    EXPECT_EQ(info.max, 4);
    // Positions count the shown columns 0, 2, 3, 4 and 5. Thumb position 2 is therefore column 3,
    // the bottom is column 5, and a page back from there is column 4.
    for (const Case c :
         {Case{ui::kSbLineDown, 0, 2}, Case{ui::kSbLineUp, 0, 0}, Case{ui::kSbThumbPosition, 2, 3},
          Case{ui::kSbBottom, 0, 5}, Case{ui::kSbPageUp, 0, 4}, Case{ui::kSbTop, 0, 0}}) {
        ui::DispatchScroll(*sheet, ui::kSbHorz, c.code, c.track);
        EXPECT_EQ(sheet->GetFirstVisibleColumn(), c.first) << c.code;
    }
    ASSERT_TRUE(ui::GetScrollInfo(*sheet, ui::kSbHorz, info));
    EXPECT_EQ(info.pos, 0);
}

// Edit notices are checked before they are used.
TEST_F(QuoteSheetInput, EditNoticesWithBadCoordinatesChangeNothing) {
    // The record lives on the stack and its address travels in the message, which works because
    // SendMessage returns after the sheet has handled it.
    const auto send = [&](int32_t first, int32_t second, int32_t key) {
        CCellEditDone done{first, second, "BAD", key};
        sheet->SendMessage(kWmCellEditDone, CQuoteSheetWnd::kEditorId,
                           reinterpret_cast<ui::LPARAM>(&done));
    };
    // The first number is the column and the second the row. The bad ones are a column of 99, a
    // row of 99 and a row of -5, and after them comes a notice with no record.
    send(99, 1, 13);
    send(kSymbolColumn, 99, 13);
    send(-1, -5, 13);
    sheet->SendMessage(kWmCellEditDone, CQuoteSheetWnd::kEditorId, 0);
    // Still 25: a notice for row 99 adds no rows.
    EXPECT_EQ(sheet->GetRowCount(), 25);
    EXPECT_EQ(Symbol(1), "MSFT");
    // Column -1 stands for the row's symbol, so this notice is valid and shows that the sender
    // itself works.
    send(-1, 3, 9);
    EXPECT_EQ(Symbol(3), "BAD");
}

}  // namespace
