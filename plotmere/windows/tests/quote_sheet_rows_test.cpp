// The quote sheet's rows and columns: creation, symbols, the row and column
// commands, and the release of handles and series outside the sheet lock.
#include <climits>
#include <thread>

#include "platform/base/wall_clock.h"

#include "platform/ui/timers.h"
#include "platform/ui/window/scroll_bars.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

using namespace sheet_testing;
namespace cmd = quote_sheet_commands;

std::vector<CQuoteSheetLayout::Column> ShownColumns(const CQuoteSheetWnd& sheet) {
    const CQuoteSheetLayout layout = sheet.CurrentLayout();
    return layout.Columns();
}

// Puts a logging column into a new slot at the right.
LoggingColumn& AddLoggingColumn(CQuoteSheetWnd& sheet, std::vector<std::string>& log,
                                int32_t typeId = 2) {
    sheet.InsertEmptyColumn(-1);
    auto column = std::make_unique<LoggingColumn>(log, typeId);
    LoggingColumn& added = *column;
    sheet.GetColumnSlot(sheet.GetColumnCount() - 1)->ReplaceColumn(std::move(column));
    return added;
}

TEST_F(QuoteSheetTest, ANewSheetHasTheFieldColumnsTwentyFiveRowsTheTimerAndTheFocus) {
    EXPECT_EQ(Titles(*sheet),
              (std::vector<std::string>{"Symbol", "High", "Low", "Trade", "Change", "Net%"}));
    EXPECT_EQ(sheet->GetRowCount(), 25);
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 0);
    EXPECT_EQ(ui::GetFocus(), sheet->GetHandle());
    EXPECT_EQ(ui::TimerCount(), 1u);
    // Every column fits its title and two blanks.
    ui::ImageContext screen(1, 1);
    screen.SelectFont(sheet->GetFont());
    for (int32_t i = 0; i < sheet->GetColumnCount(); ++i) {
        const CColumnSlot& slot = *sheet->GetColumnSlot(i);
        EXPECT_GE(slot.GetWidth(), CQuoteSheetWnd::kDefaultColumnWidth);
        EXPECT_GE(slot.GetWidth(), screen.GetTextExtent(slot.GetColumn()->GetTitle()).cx +
                                       2 * sheet->GetSpaceWidth());
    }
    EXPECT_EQ(sheet->GetHeaderHeight(), sheet->GetRowHeight() + 4);
    EXPECT_EQ(sheet->GetLabelHeight(), 0);
    // The window's font is the sheet's.
    EXPECT_EQ(sheet->SendMessage(ui::kWmGetFont), reinterpret_cast<ui::LRESULT>(&sheet->GetFont()));
    sheet->DestroyWindow();
    EXPECT_EQ(ui::TimerCount(), 0u);
    EXPECT_EQ(sheet->GetRowCount(), 0);
}

// The columns forget the row before its handle and series go, the new
// handle and series come before the columns take the row again, and the
// quote is asked for last (its complete callback may come at once).
TEST_F(QuoteSheetTest, SetRowSymbolGoesInOrder) {
    std::vector<std::string> log;
    AddLoggingColumn(*sheet, log);
    Quote("IBM", 100);
    router.probe = [&] { log.push_back("router"); };
    ui::PumpPostedMessages();
    modified = 0;

    EXPECT_EQ(sheet->SetRowSymbol("IBM", 30), 30);
    EXPECT_EQ(sheet->GetRowCount(), 31);
    EXPECT_EQ(log, (std::vector<std::string>{"AddRow ", "AddRow ", "AddRow ", "AddRow ", "AddRow ",
                                             "AddRow ", "RemoveRow ", "router",
                                             "AddRow IBM handle series"}));
    ASSERT_EQ(router.requests.size(), 1u);
    EXPECT_EQ(router.requests[0].symbol, "IBM");
    EXPECT_EQ(router.requests[0].interval, kIntervalDaily2);
    EXPECT_EQ(router.requests[0].barCount, GetDefaultBarCount(kIntervalDaily2));
    EXPECT_EQ(router.requests[0].client, sheet->GetHandle());
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 1);
    // The quote was complete: its callback came within, and its notice waits.
    EXPECT_EQ(ui::PostedMessageCount(), 1u);
    EXPECT_EQ(modified, 1);

    log.clear();
    EXPECT_EQ(sheet->SetRowSymbol("MSFT", 30), 30);
    EXPECT_EQ(log, (std::vector<std::string>{"RemoveRow IBM handle series", "router",
                                             "AddRow MSFT handle series", "router"}));
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 0);
    EXPECT_EQ(router.released, (std::vector<CDataSeries*>{router.series["IBM"].get()}));
    EXPECT_FALSE(zebfake::QuoteRequested("IBM"));
    EXPECT_TRUE(zebfake::QuoteRequested("MSFT"));

    log.clear();
    EXPECT_EQ(sheet->SetRowSymbol(nullptr, -1), 31);
    EXPECT_EQ(log, (std::vector<std::string>{"AddRow ", "RemoveRow ", "AddRow "}));
    EXPECT_EQ(Symbol(31), "");
    EXPECT_EQ(sheet->GetRowItem(31)->GetQuoteHandle(), 0u);
}

// The router's release may take locks of its own that another thread holds
// while it waits for the sheet: it is never called inside the sheet lock.
TEST_F(QuoteSheetTest, SeriesAreReleasedOutsideTheSheetLock) {
    sheet->SetRowSymbol("IBM", 0);
    sheet->SetRowSymbol("MSFT", 1);
    sheet->SetRowSymbol("DELL", 2);
    int outside = 0;
    int calls = 0;
    router.probe = [&] {
        ++calls;
        std::thread other([&] {
            if (sheet->GetLock().try_lock()) {
                ++outside;
                sheet->GetLock().unlock();
            }
        });
        other.join();
    };
    sheet->SetRowSymbol("AAPL", 0);  // a request inside the lock, a release outside
    sheet->DeleteRow(1);
    sheet->ClearAllRows();
    EXPECT_EQ(router.released.size(), 4u);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(outside, 4);
}

TEST_F(QuoteSheetTest, WithoutARouterARowHasNoSeriesAndNothingFails) {
    SetSeriesRouter(nullptr);
    sheet->SetRowSymbol("IBM", 0);
    EXPECT_EQ(sheet->GetRowItem(0)->GetSeries(), nullptr);
    EXPECT_NE(sheet->GetRowItem(0)->GetQuoteHandle(), 0u);
    sheet->ClearRow(0);
    EXPECT_EQ(sheet->GetRowItem(0)->GetQuoteHandle(), 0u);
}

TEST_F(QuoteSheetTest, SymbolsInAndOutAndValuesByIndexAndTitle) {
    Quote("IBM", 100);
    sheet->SetSymbols({"IBM", "", "MSFT"});
    std::vector<std::string> symbols{"kept"};
    sheet->GetSymbols(symbols);
    EXPECT_EQ(symbols, (std::vector<std::string>{"kept", "IBM", "MSFT"}));

    EXPECT_EQ(sheet->GetColumnValueByIndex(0, 3), 100.0);  // Trade
    EXPECT_EQ(sheet->GetColumnValueByTitle(0, "High"), 101.0);
    for (const auto& [row, column] : std::vector<std::pair<int32_t, int32_t>>{
             {-1, 3}, {25, 3}, {0, -1}, {0, 6}, {1, 3}, {2, 3}}) {
        EXPECT_EQ(sheet->GetColumnValueByIndex(row, column), kNoValue) << row << "," << column;
    }
    EXPECT_EQ(sheet->GetColumnValueByTitle(0, "high"), kNoValue);
    sheet->ClearColumn(3);
    EXPECT_EQ(sheet->GetColumnValueByIndex(0, 3), kNoValue);
}

TEST_F(QuoteSheetTest, RowCommandsInsertDeleteAndClear) {
    sheet->SetSymbols({"A", "B", "C"});
    sheet->InsertEmptyRow(1);
    EXPECT_EQ(Symbol(1), "");
    EXPECT_EQ(Symbol(2), "B");
    EXPECT_EQ(sheet->GetRowCount(), 26);
    sheet->InsertEmptyRow(29);
    EXPECT_EQ(sheet->GetRowCount(), 30);
    sheet->InsertEmptyRow(-1);
    EXPECT_EQ(sheet->GetRowCount(), 30);

    sheet->DeleteRow(2);
    EXPECT_EQ(Symbol(2), "C");
    EXPECT_EQ(zebfake::QuoteHandleCount("B"), 0);
    // The handle's row follows the rows' new order.
    zebfake::CompleteQuote("C", {"C Corp", {{ZEB_QF_LAST_TRADE, 5.0}}, {}});
    Paint();
    zebfake::UpdateQuote("C", {{ZEB_QF_LAST_TRADE, 6.0}});
    EXPECT_TRUE(sheet->GetRowItem(2)->IsFlashing(3));

    for (const int32_t missing : {-1, 29, 1000}) {
        sheet->DeleteRow(missing);
        sheet->ClearRow(missing);
    }
    EXPECT_EQ(sheet->GetRowCount(), 29);
    sheet->ClearRow(0);
    EXPECT_EQ(Symbol(0), "");
    EXPECT_EQ(zebfake::QuoteHandleCount("A"), 0);
    sheet->ClearAllRows();
    EXPECT_EQ(sheet->GetRowCount(), 0);
    EXPECT_EQ(zebfake::QuoteHandleCount("C"), 0);
}

TEST_F(QuoteSheetTest, ColumnCommandsActOnTheClickedColumn) {
    sheet->SetClickedIndex(1);
    sheet->SendMessage(ui::kWmCommand, cmd::kInsertEmptyColumn);
    EXPECT_EQ(Titles(*sheet),
              (std::vector<std::string>{"Symbol", "", "High", "Low", "Trade", "Change", "Net%"}));
    EXPECT_EQ(sheet->GetColumnSlot(1)->GetWidth(), 75);
    sheet->SendMessage(ui::kWmCommand, cmd::kFirstFieldColumn + 1);  // Name into the empty slot
    sheet->SetClickedIndex(-1);
    sheet->SendMessage(ui::kWmCommand, cmd::kPositionProfit);  // appended
    EXPECT_EQ(Titles(*sheet), (std::vector<std::string>{"Symbol", "Name", "High", "Low", "Trade",
                                                        "Change", "Net%", "Profit"}));
    EXPECT_EQ(sheet->GetColumnSlot(1)->GetColumn()->GetFieldId(), ZEB_QF_NAME);
    EXPECT_EQ(sheet->GetColumnSlot(7)->GetColumn()->GetTypeId(), 7);

    sheet->SetClickedIndex(2);
    sheet->SendMessage(ui::kWmCommand, cmd::kClearColumn);
    EXPECT_EQ(sheet->GetColumnSlot(2)->GetColumn(), nullptr);
    sheet->SendMessage(ui::kWmCommand, cmd::kDeleteColumn);
    EXPECT_EQ(Titles(*sheet), (std::vector<std::string>{"Symbol", "Name", "Low", "Trade", "Change",
                                                        "Net%", "Profit"}));
    // A kind the factory can't make changes nothing.
    EXPECT_EQ(sheet->ReplaceOrAppendColumn(2, 14, "None", 0, 75), nullptr);
    EXPECT_EQ(sheet->GetColumnSlot(2)->GetColumn()->GetTitle(), "Low");
    for (const int32_t missing : {-1, 7, 99}) {
        sheet->SetClickedIndex(missing);
        for (const uint32_t id : {cmd::kDeleteColumn, cmd::kClearColumn, cmd::kHideColumn,
                                  cmd::kShowHiddenColumn, cmd::kColumnProperties})
            sheet->SendMessage(ui::kWmCommand, id);
    }
    EXPECT_EQ(sheet->GetColumnCount(), 7);
}

// Hiding the first shown column shows the next one first; showing hidden
// columns brings them back.
TEST_F(QuoteSheetTest, HidingTheFirstVisibleColumn) {
    sheet->HideColumn(0);
    EXPECT_TRUE(sheet->IsColumnHidden(0));
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 1);
    EXPECT_EQ(ShownColumns(*sheet).front().slot, 1);
    EXPECT_EQ(ShownColumns(*sheet).front().left, 0);
    ui::ScrollInfo info;
    ASSERT_TRUE(ui::GetScrollInfo(*sheet, ui::kSbHorz, info));
    EXPECT_EQ(info.max, 4);
    EXPECT_EQ(info.pos, 0);

    sheet->HideColumn(2);
    sheet->ShowHiddenColumn(1);  // the slot right of column 1
    EXPECT_FALSE(sheet->IsColumnHidden(2));
    for (int32_t i = 1; i < 6; ++i) sheet->HideColumn(i);
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), -1);
    EXPECT_TRUE(ShownColumns(*sheet).empty());
    Paint();  // nothing to show, nothing fails
    sheet->ShowAllHiddenColumns();
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 0);
    EXPECT_EQ(ShownColumns(*sheet).size(), 6u);

    // The last shown column hidden: the one before it shows first.
    sheet->SetFirstVisibleColumn(5);
    sheet->HideColumn(5);
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 4);
}

// On OK the column takes every row again and works out the rows with a symbol (their series
// and quotes, loaded already, bring no notice); the dialog runs without the sheet lock.
TEST_F(QuoteSheetTest, ColumnPropertiesReaddEveryRowOnOk) {
    std::vector<std::string> log;
    AddLoggingColumn(*sheet, log);
    sheet->SetRowSymbol("IBM", 0);
    const int32_t column = sheet->GetColumnCount() - 1;
    ScriptedColumnDialogs dialogs;
    dialogs.result = CColumnDialogs::kIdCancel;
    log.clear();
    sheet->EditColumnProperties(column);
    EXPECT_TRUE(log.empty());
    dialogs.result = CColumnDialogs::kIdOk;
    sheet->EditColumnProperties(column);
    ASSERT_EQ(log.size(), 27u);
    EXPECT_EQ(log[0], "RemoveAllRows");
    EXPECT_EQ(log[1], "AddRow IBM handle series");
    EXPECT_EQ(log[26], "Recalc IBM handle series");
    EXPECT_EQ(dialogs.shownOwner, sheet->GetHandle());
}

// Widths come from layout files as they were saved: a negative or huge one
// lays out as none or the widest there is, and nothing overflows.
TEST_F(QuoteSheetTest, WidthsFromFilesAreLaidOutWithinBounds) {
    sheet->GetColumnSlot(0)->SetWidth(-40);
    sheet->GetColumnSlot(2)->SetWidth(INT_MAX);
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    ASSERT_EQ(layout.Columns().size(), 3u);
    EXPECT_EQ(layout.Columns()[0].right, 0);
    EXPECT_EQ(layout.Columns()[1].left, 0);
    EXPECT_EQ(layout.Columns()[2].right - layout.Columns()[2].left,
              CQuoteSheetLayout::kMaxColumnWidth);
    EXPECT_EQ(layout.ColumnAt(layout.clientWidth - 1)->slot, 2);
    Paint();
    Click({layout.clientWidth - 10, layout.RowTop(1) + 2});
    EXPECT_EQ(sheet->GetCurrentColumn(), 2);
    sheet->MakeCurrent(1, 4, false);  // scrolled to, as far as it goes
    EXPECT_EQ(sheet->GetFirstVisibleColumn(), 3);
}

TEST_F(QuoteSheetTest, TheTitleShowsTodaysDateForPercentD) {
    platform::SystemTime today;
    today.year = 2024;
    today.month = 3;
    today.day = 7;
    platform::SetLocalNowForTesting(today);
    sheet->SetTitleTemplate("Movers %d, again %d");
    EXPECT_EQ(sheet->GetWindowText(), "Movers 03/07/24, again 03/07/24");
    EXPECT_EQ(frame.titleNotices, 1);
    sheet->SetTitleTemplate("Plain");
    EXPECT_EQ(sheet->ShownTitle(), "Plain");
    platform::SetLocalNowForTesting(std::nullopt);
}

}  // namespace
