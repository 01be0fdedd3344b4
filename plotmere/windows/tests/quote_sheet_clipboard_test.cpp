// Symbols through the clipboard and by drag and drop.
#include <QApplication>
#include <random>

#include "platform/ui/clipboard.h"
#include "platform/ui/window/drag_drop.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;
namespace cmd = quote_sheet_commands;

constexpr int32_t kTradeColumn = 3;

class QuoteSheetClipboard : public QuoteSheetTest {
protected:
    void SetUp() override {
        QuoteSheetTest::SetUp();
        ui::SetClipboardService(&clipboard);
        Quote("IBM", 100);
        Quote("MSFT", 30);
        sheet->SetSymbols({"IBM", "MSFT", "DELL"});
        Paint();
    }
    void TearDown() override {
        ui::SetDragSource(nullptr);
        ui::SetClipboardService(nullptr);
        QuoteSheetTest::TearDown();
    }
    void Command(uint32_t id) { sheet->SendMessage(ui::kWmCommand, id); }
    std::vector<std::string> Symbols(int32_t from, int32_t count) const {
        std::vector<std::string> symbols;
        for (int32_t row = from; row < from + count; ++row) symbols.push_back(Symbol(row));
        return symbols;
    }

    ui::InMemoryClipboard clipboard;
};

TEST_F(QuoteSheetClipboard, CopyAndCutTheCurrentRowsSymbol) {
    Command(cmd::kCopy);  // no current row: nothing
    EXPECT_FALSE(clipboard.GetText());
    sheet->MakeCurrent(1, kTradeColumn, false);
    Command(cmd::kCopy);
    EXPECT_EQ(clipboard.GetText(), "MSFT");
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows);

    sheet->MakeCurrent(0, kTradeColumn, false);
    Command(cmd::kCut);
    EXPECT_EQ(clipboard.GetText(), "IBM");
    EXPECT_EQ(Symbols(0, 2), (std::vector<std::string>{"MSFT", "DELL"}));
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows - 1);
    EXPECT_EQ(sheet->GetCurrentRow(), -1);
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 0);
    EXPECT_GT(modified, 0);

    // A row without a symbol empties the clipboard; a row past the last is
    // no row to copy.
    sheet->MakeCurrent(5, kTradeColumn, false);
    Command(cmd::kCopy);
    EXPECT_FALSE(clipboard.GetText());
    clipboard.SetText("X");
    sheet->MakeCurrent(sheet->GetRowCount(), kTradeColumn, false);
    Command(cmd::kCut);
    EXPECT_EQ(clipboard.GetText(), "X");
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows - 1);
}

TEST_F(QuoteSheetClipboard, PasteFillsRowsFromTheCurrentOneOrAfterTheLast) {
    clipboard.SetText("AAPL\r\n\r\nORCL,GOOG");
    sheet->MakeCurrent(1, kTradeColumn, false);
    Command(cmd::kPaste);
    EXPECT_EQ(Symbols(0, 5), (std::vector<std::string>{"IBM", "AAPL", "ORCL", "GOOG", ""}));
    EXPECT_EQ(sheet->GetCurrentRow(), -1);

    // Pieces go in as they are; without a current row they are appended.
    clipboard.SetText(" ge ,f");
    Command(cmd::kPaste);
    const int32_t rows = CQuoteSheetWnd::kFactoryRows;
    EXPECT_EQ(sheet->GetRowCount(), rows + 2);
    EXPECT_EQ(Symbols(rows, 2), (std::vector<std::string>{" ge ", "f"}));

    clipboard.Clear();
    Command(cmd::kPaste);
    EXPECT_EQ(sheet->GetRowCount(), rows + 2);
}

// Text dragged from elsewhere is pasted at the row under the point; over
// the header nothing is taken.
TEST_F(QuoteSheetClipboard, TextDroppedFromElsewhereFillsRowsFromThePoint) {
    const ui::DragData text{std::string("AAPL,GOOG")};
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    const ui::Point header{20, layout.HeaderBottom() - 1};
    const ui::Point row2 = Middle(2, 1);
    EXPECT_EQ(ui::DispatchDragOver(*sheet, text, 0, header, ui::kDropEffectCopy),
              ui::kDropEffectNone);
    EXPECT_EQ(ui::DispatchDragOver(*sheet, {}, 0, row2, ui::kDropEffectCopy), ui::kDropEffectNone);
    EXPECT_EQ(ui::DispatchDragOver(*sheet, text, 0, row2, ui::kDropEffectMove),
              ui::kDropEffectNone);
    ASSERT_EQ(
        ui::DispatchDragOver(*sheet, text, 0, row2, ui::kDropEffectCopy | ui::kDropEffectMove),
        ui::kDropEffectCopy);
    EXPECT_EQ(ui::DispatchDrop(*sheet, text, 0, row2, ui::kDropEffectCopy), ui::kDropEffectCopy);
    EXPECT_EQ(Symbols(0, 5), (std::vector<std::string>{"IBM", "MSFT", "AAPL", "GOOG", ""}));
    EXPECT_EQ(ui::DispatchDrop(*sheet, {std::string(",\r\n")}, 0, row2, ui::kDropEffectCopy),
              ui::kDropEffectNone);
}

// A row dragged within the sheet moves to the row under the point and
// becomes current, without telling the control panel.
TEST_F(QuoteSheetClipboard, ARowDraggedWithinTheSheetMoves) {
    ui::ScriptedDragSource source;
    ui::SetDragSource(&source);
    // The drag starts once the pointer has gone the drag distance.
    const auto drag = [this](ui::Point from) {
        const ui::Point past{from.x, from.y + QApplication::startDragDistance()};
        ui::DispatchMouse(*sheet, ui::kWmLButtonDown, ui::kMkLButton, from);
        ui::DispatchMouse(*sheet, ui::kWmMouseMove, ui::kMkLButton, past);
        ui::DispatchMouse(*sheet, ui::kWmLButtonUp, 0, past);
    };
    source.DropOn(sheet->GetHandle(), Middle(2, 1));
    drag(Middle(0, kTradeColumn));
    EXPECT_EQ(Symbols(0, 4), (std::vector<std::string>{"MSFT", "DELL", "IBM", ""}));
    EXPECT_EQ(sheet->GetCurrentRow(), 2);
    EXPECT_EQ(sheet->GetMouseMode(), CQuoteSheetWnd::kMouseIdle);
    EXPECT_TRUE(currentSymbols.empty());
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows);
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    EXPECT_TRUE(sheet->GetRowItem(2)->IsFlashing(kTradeColumn));

    // Past the last row, empty rows come up to the row above the point.
    sheet->SetRowSymbol("ZZ", 22);
    sheet->SetFirstVisibleRow(20);
    const int32_t target = 28;
    source.DropOn(sheet->GetHandle(), Middle(target, 1));
    drag(Middle(22, kTradeColumn));
    EXPECT_EQ(sheet->GetRowCount(), target);
    EXPECT_EQ(Symbol(target - 1), "ZZ");
    EXPECT_EQ(Symbol(22), "");
    EXPECT_EQ(sheet->GetCurrentRow(), target - 1);
    EXPECT_EQ(source.Drags(), 2);
}

// Random clipboard texts never break the sheet: every piece lands in a row.
TEST_F(QuoteSheetClipboard, RandomTextsPasteSafely) {
    std::mt19937 random(11);
    const std::string alphabet = "AB,\r\n \t\x01\xff";
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const size_t length = random() % 40;
        for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        clipboard.SetText(text);
        const int32_t before = sheet->GetRowCount();
        sheet->MakeCurrent(static_cast<int32_t>(random() % 30) - 1, 0, false);
        Command(cmd::kPaste);
        EXPECT_GE(sheet->GetRowCount(), before);
        if (round % 8 == 0) sheet->ClearAllRows();
    }
    Paint();
}

}  // namespace
