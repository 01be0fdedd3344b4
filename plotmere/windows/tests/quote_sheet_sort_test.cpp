// Sorting by header clicks: the keys, the rows, the marks in the header.
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;

constexpr int32_t kQuoteSheetSortSymbolColumn = 0;
constexpr int32_t kQuoteSheetSortTradeColumn = 3;

// The rows start with trades 100, 30, none and 50, so a sort in either direction has to move rows
// and also find a place for the one without a value. Clicks go in as mouse messages, and the
// outcome is read back as short strings of symbols and keys.
class QuoteSheetSort : public QuoteSheetTest {
protected:
    void SetUp() override {
        QuoteSheetTest::SetUp();
        Quote("IBM", 100);
        Quote("MSFT", 30);
        Quote("DELL", 50);
        sheet->SetSymbols({"IBM", "MSFT", "", "DELL"});
        Paint();
    }
    // Aims at the middle of the cell, away from its edges. The column must be in the current
    // layout, so a hidden one can't be asked for.
    ui::Point Header(int32_t column) const {
        const CQuoteSheetLayout layout = sheet->CurrentLayout();
        const CQuoteSheetLayout::Column* shown = layout.FindColumn(column);
        return {(shown->left + shown->right) / 2, layout.HeaderTop() + 3};
    }
    // Presses and releases on the same cell, because a press carried to another cell swaps the two
    // columns instead of sorting. The Ctrl flag goes with both messages.
    void ClickHeader(int32_t column, bool control = false) {
        const uint32_t flags = control ? ui::kMkControl : 0;
        ui::DispatchMouse(*sheet, ui::kWmLButtonDown, ui::kMkLButton | flags, Header(column));
        ui::DispatchMouse(*sheet, ui::kWmLButtonUp, flags, Header(column));
    }
    std::vector<std::string> FirstSymbols(int32_t count) const {
        std::vector<std::string> symbols;
        for (int32_t row = 0; row < count; ++row) symbols.push_back(Symbol(row));
        return symbols;
    }
    // Writes the keys in their order of weight, each as column number and direction: "3+ 0-" is
    // column 3 ascending, then column 0 descending. Without keys the string is empty.
    std::string Keys() const {
        std::string text;
        for (const CSortKey& key : sheet->GetSortKeys()) {
            if (!text.empty()) text += ' ';
            text += std::to_string(key.column) + (key.ascending ? "+" : "-");
        }
        return text;
    }
    // Column -1 appends, so callers find the new column at GetColumnCount() - 1.
    CQuoteColumnUser& AddTextColumn(const std::string& title) {
        auto* column = dynamic_cast<CQuoteColumnUser*>(sheet->ReplaceOrAppendColumn(
            -1, CQuoteSheetWnd::kUserColumnType, title, 0, CQuoteSheetWnd::kDefaultColumnWidth));
        EXPECT_NE(column, nullptr);
        return *column;
    }
};

TEST_F(QuoteSheetSort, HeaderClicksSortTheRowsAndTheThirdLeavesThem) {
    ClickHeader(kQuoteSheetSortTradeColumn);
    EXPECT_EQ(Keys(), "3+");
    // Trades 30, 50, 100; the empty row, which lay between MSFT and DELL, goes below them.
    EXPECT_EQ(FirstSymbols(4), (std::vector<std::string>{"MSFT", "DELL", "IBM", ""}));
    EXPECT_GT(modified, 0);
    ClickHeader(kQuoteSheetSortTradeColumn);
    // Rows without a value stay at the bottom.
    EXPECT_EQ(FirstSymbols(4), (std::vector<std::string>{"IBM", "DELL", "MSFT", ""}));
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows);
    ClickHeader(kQuoteSheetSortTradeColumn);
    // The third click drops the key but doesn't restore the order from before the first one.
    EXPECT_EQ(Keys(), "");
    EXPECT_EQ(FirstSymbols(4), (std::vector<std::string>{"IBM", "DELL", "MSFT", ""}));

    // Quotes find their rows where the sort put them; later quotes don't sort.
    zebfake::UpdateQuote("MSFT", {{ZEB_QF_LAST_TRADE, 300.0}});
    // MSFT was entered in row 1 and now stands in row 2. At 300 it has the highest trade, yet it
    // flashes there and doesn't move up.
    EXPECT_TRUE(sheet->GetRowItem(2)->IsFlashing(kQuoteSheetSortTradeColumn));
    EXPECT_FALSE(sheet->GetRowItem(0)->IsFlashing(kQuoteSheetSortTradeColumn));
    EXPECT_EQ(Symbol(2), "MSFT");
}

TEST_F(QuoteSheetSort, CtrlClicksChainKeysAndTheSortLockIgnoresClicks) {
    CQuoteColumnUser& sector = AddTextColumn("Sector");
    const int32_t sectorColumn = sheet->GetColumnCount() - 1;
    sector.SetText(*sheet->GetRowItem(0), "Tech");
    sector.SetText(*sheet->GetRowItem(1), "Tech");
    sector.SetText(*sheet->GetRowItem(3), "Tech");
    sheet->SetSymbols({"IBM", "MSFT", "JPM", "DELL"});
    Quote("JPM", 40);
    // JPM takes the row that was empty, so its text is set only once the row has its symbol.
    sector.SetText(*sheet->GetRowItem(2), "Bank");

    ClickHeader(sectorColumn);
    ClickHeader(kQuoteSheetSortTradeColumn, true);
    // The first Ctrl click adds Trade as a second key, ascending; this one turns it to descending
    // and leaves Sector in front.
    ClickHeader(kQuoteSheetSortTradeColumn, true);
    EXPECT_EQ(Keys(), std::to_string(sectorColumn) + "+ 3-");
    // Bank comes before Tech, so JPM leads with only 40; within Tech the trades fall 100, 50, 30.
    EXPECT_EQ(FirstSymbols(4), (std::vector<std::string>{"JPM", "IBM", "DELL", "MSFT"}));

    sheet->SetSortLock(true);
    ClickHeader(kQuoteSheetSortSymbolColumn);
    EXPECT_EQ(Keys(), std::to_string(sectorColumn) + "+ 3-");
    sheet->SetSortLock(false);
    ClickHeader(kQuoteSheetSortSymbolColumn);
    // A click without Ctrl replaces the whole chain by one ascending key.
    EXPECT_EQ(Keys(), "0+");
    EXPECT_EQ(FirstSymbols(4), (std::vector<std::string>{"DELL", "IBM", "JPM", "MSFT"}));

    // An empty slot's header sorts nothing.
    sheet->InsertEmptyColumn(1);
    ClickHeader(1);
    // The new slot lies to the right of the key's column, so the key keeps its number as well.
    EXPECT_EQ(Keys(), "0+");
}

TEST_F(QuoteSheetSort, KeysFollowMovedColumnsAndGoWithTheirColumns) {
    ClickHeader(kQuoteSheetSortTradeColumn);
    ClickHeader(kQuoteSheetSortSymbolColumn, true);
    ASSERT_EQ(Keys(), "3+ 0+");
    // Dragging a header cell onto another swaps the two: no sort click.
    ui::DispatchMouse(*sheet, ui::kWmLButtonDown, ui::kMkLButton,
                      Header(kQuoteSheetSortTradeColumn));
    ui::DispatchMouse(*sheet, ui::kWmMouseMove, ui::kMkLButton, Header(1));
    ui::DispatchMouse(*sheet, ui::kWmLButtonUp, 0, Header(1));
    // Trade went from slot 3 to slot 1 and its key went along, still ascending and still first.
    EXPECT_EQ(Keys(), "1+ 0+");
    sheet->InsertEmptyColumn(0);
    EXPECT_EQ(Keys(), "2+ 1+");
    sheet->ClearColumn(2);
    // Slot 2 stays but Trade has left it, so only the Symbol key remains, now in slot 1.
    EXPECT_EQ(Keys(), "1+");
    sheet->ReplaceOrAppendColumn(1, 2, "High", ZEB_QF_HIGH, 75);
    // Putting another column into the slot ends the key too: a key belongs to the column, not to
    // its place.
    EXPECT_EQ(Keys(), "");
    ClickHeader(1);
    sheet->DeleteColumn(1);
    EXPECT_EQ(Keys(), "");
    Paint();
}

// The marks: an arrow at the right of the cell, and for the second key on
// two short double lines; in the button text's colour, red while locked.
TEST_F(QuoteSheetSort, KeyColumnsShowTheirMarks) {
    ClickHeader(kQuoteSheetSortTradeColumn);
    ClickHeader(kQuoteSheetSortSymbolColumn, true);
    // The second Ctrl click makes Symbol descending, so the keys are "3+ 0-" and both arrow shapes
    // show at once.
    ClickHeader(kQuoteSheetSortSymbolColumn, true);
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    const int32_t h = sheet->GetRowHeight();
    const int32_t top = layout.HeaderTop();
    const int32_t bottom = layout.HeaderBottom();
    const ui::COLORREF face = ui::GetSysColor(ui::kColorBtnFace);
    // Only the ink differs between the two rounds, so the layout taken above serves both.
    for (const bool locked : {false, true}) {
        sheet->SetSortLock(locked);
        const ui::Bitmap shown = Paint();
        const ui::COLORREF ink = locked ? 0x0000FF : ui::GetSysColor(ui::kColorBtnText);
        // Ascending: the tip on top, the widest row below it.
        const int32_t trade = layout.FindColumn(kQuoteSheetSortTradeColumn)->right;
        // With a row height of 16 the tip is 10 pixels left of the cell's right edge. The arrow
        // runs from top + 4 to top + 11 and widens by one pixel to the left per row, so its last
        // row reaches 7 pixels left of the tip.
        const int32_t tip = trade - h / 2 - 2;
        EXPECT_EQ(shown.At(tip, top + h / 4), ink);
        EXPECT_EQ(shown.At(tip - 1, top + h / 4), face);
        EXPECT_EQ(shown.At(tip - (h / 2 - 1), top + h / 4 + h / 2 - 1), ink);
        EXPECT_EQ(shown.At(tip, top + h / 4 - 1), face);
        // Descending: the tip at the bottom; second key: two double lines.
        const int32_t symbol = layout.FindColumn(kQuoteSheetSortSymbolColumn)->right;
        const int32_t down = symbol - h / 2 - 2;
        EXPECT_EQ(shown.At(down, top + h - h / 4), ink);
        EXPECT_EQ(shown.At(down - 1, top + h - h / 4), face);
        EXPECT_EQ(shown.At(down - 2, top + h - h / 4 - 2), ink);
        for (const int32_t x : {symbol - 6, symbol - 5, symbol - 10, symbol - 9}) {
            EXPECT_EQ(shown.At(x, bottom - 4), ink);
            EXPECT_EQ(shown.At(x, bottom - 5), ink);
        }
        EXPECT_EQ(shown.At(symbol - 7, bottom - 4), face);
        // The pairs start 4 pixels apart, at 6 and 10 from the edge; a third pair would cover 14.
        // The first key, checked next, has no lines.
        EXPECT_EQ(shown.At(symbol - 14, bottom - 4), face);
        EXPECT_EQ(shown.At(trade - 6, bottom - 4), face);
    }
    SaveScreenshot("quote_sheet_sort_marks.png");
}

}  // namespace
