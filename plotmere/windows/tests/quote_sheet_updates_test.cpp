// Live updates: quote callbacks, flashes and their timer, the series and
// quote notices, what repaints, and ticks from the feed's thread.
#include <atomic>
#include <random>
#include <thread>

#include "platform/ui/window/invalidate.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;

constexpr int32_t kTradeColumn = 3;
constexpr int32_t kChangeColumn = 4;
constexpr int32_t kPercentColumn = 5;

// Script columns come from the scripting layer's maker; these log into one
// list the test reads.
std::vector<std::string>* g_scriptLog = nullptr;

std::unique_ptr<CQuoteColumn> MakeLoggingScriptColumn(ui::WindowHandle, std::string_view) {
    return std::make_unique<LoggingColumn>(*g_scriptLog, kScriptColumnType);
}

class QuoteSheetUpdates : public QuoteSheetTest {
protected:
    ui::Rect Cell(int32_t row, int32_t column) const {
        return sheet->CurrentLayout().CellRect(row, column);
    }
    uint32_t Handle(int32_t row) const { return sheet->GetRowItem(row)->GetQuoteHandle(); }
};

// Each row holds its own handle; a callback of one handle flashes only its
// row, though both show one quote.
TEST_F(QuoteSheetUpdates, TwoRowsOfOneSymbolHoldTwoHandles) {
    Quote("IBM", 100);
    sheet->SetRowSymbol("IBM", 0);
    sheet->SetRowSymbol("IBM", 1);
    ASSERT_NE(Handle(0), Handle(1));
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 2);

    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(kTradeColumn));
    EXPECT_TRUE(sheet->GetRowItem(1)->IsFlashing(kTradeColumn));
    Advance(CQuoteSheetWnd::kFlashDuration);
    Tick();

    CQuoteSheetWnd::OnQuote(Handle(1), ZEB_REASON_UPDATED, sheet->GetSheetId());
    EXPECT_FALSE(sheet->GetRowItem(0)->IsFlashing(kTradeColumn));
    EXPECT_TRUE(sheet->GetRowItem(1)->IsFlashing(kTradeColumn));
    EXPECT_FALSE(sheet->GetRowItem(1)->IsFlashing(kChangeColumn));
    // A callback for a sheet that has gone finds nothing.
    CQuoteSheetWnd::OnQuote(Handle(0), ZEB_REASON_UPDATED, sheet->GetSheetId() + 1000);
    EXPECT_FALSE(sheet->GetRowItem(0)->IsFlashing(kTradeColumn));
}

// A column that counts the notices the sheet hands it, whatever the row.
class CountingColumn final : public CQuoteColumn {
public:
    int OnBarChanged(CQuoteItem&, CDataSeries*) override { return Count(); }
    int OnSeriesNotice10(CQuoteItem&, ui::LPARAM) override { return Count(); }
    int notices = 0;

private:
    int Count() {
        ++notices;
        return 0;
    }
};

// A notice costs what its rows cost, not what the sheet's size does: in a
// sheet of 300 rows a quote's update and a bar of a row's series reach the
// one row they are for.
TEST_F(QuoteSheetUpdates, ANoticeReachesOnlyTheRowsItIsFor) {
    constexpr int32_t kRows = 300;
    for (int32_t row = 0; row < kRows; ++row) {
        const std::string symbol = "R" + std::to_string(row);
        Quote(symbol, 10.0 + row);
        sheet->SetRowSymbol(symbol.c_str(), row);
    }
    auto* counting = static_cast<CountingColumn*>(
        sheet->PlaceColumn(-1, std::make_unique<CountingColumn>(), 75));
    ASSERT_NE(counting, nullptr);

    sheet->SendMessage(kWmSeriesUpdate, 10, static_cast<ui::LPARAM>(Handle(120)));
    EXPECT_EQ(counting->notices, 1);
    counting->notices = 0;
    CDataSeries* series = sheet->GetRowItem(250)->GetSeries();
    ASSERT_NE(series, nullptr);
    sheet->SendMessage(kWmSeriesUpdate, kSeriesLastBarChanged,
                       reinterpret_cast<ui::LPARAM>(series));
    EXPECT_EQ(counting->notices, 1);
}

// Script columns run on the window's thread: an update is passed on only
// while the sheet has one.
TEST_F(QuoteSheetUpdates, UpdatesArePassedOnOnlyForScriptColumns) {
    std::vector<std::string> log;
    g_scriptLog = &log;
    SetScriptColumnMaker(&MakeLoggingScriptColumn);
    Quote("IBM", 100);
    sheet->SetRowSymbol("IBM", 0);
    ui::PumpPostedMessages();
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    EXPECT_EQ(ui::PostedMessageCount(), 0u);

    sheet->ReplaceOrAppendColumn(-1, kScriptColumnType, "Script", 0, 75);
    const int32_t script = sheet->GetColumnCount() - 1;
    Paint();
    log.clear();
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 102.0}});
    EXPECT_EQ(ui::PostedMessageCount(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"RecalcOnBar IBM handle series"}));
    EXPECT_FALSE(sheet->GetRowItem(0)->IsFlashing(script));
    log.clear();
    EXPECT_EQ(ui::PumpPostedMessages(), 1u);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Notice10 IBM handle series", "Recalc IBM handle series"}));
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(script));
    g_scriptLog = nullptr;
}

TEST_F(QuoteSheetUpdates, AFlashEndsOnTheFirstTickAtOrAfterItsDeadline) {
    Quote("IBM", 100);
    sheet->SetRowSymbol("IBM", 0);
    Advance(400);
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    Paint();
    Advance(CQuoteSheetWnd::kFlashDuration - 1);
    Tick();
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(kTradeColumn));
    EXPECT_FALSE(sheet->NeedsPaint());
    Advance(1);
    Tick();
    EXPECT_FALSE(sheet->GetRowItem(0)->IsFlashing(kTradeColumn));
    // Only the cell whose flash ended repaints.
    EXPECT_EQ(sheet->GetUpdateRect(), Cell(0, kTradeColumn));
}

// A tick repaints the cells it changed where they show, and nothing of a
// row off screen, which still flashes.
TEST_F(QuoteSheetUpdates, ATickRepaintsOnlyItsChangedCells) {
    Quote("IBM", 100);
    Quote("MSFT", 30);
    sheet->SetRowSymbol("IBM", 1);
    sheet->SetRowSymbol("MSFT", 60);
    Paint();
    ASSERT_LT(sheet->GetVisibleRowCount(), 60);

    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    EXPECT_EQ(sheet->GetUpdateRect(), Cell(1, kTradeColumn));
    Paint();
    zebfake::UpdateQuote("IBM", {{ZEB_QF_NET_CHANGE, 0.75}});
    EXPECT_EQ(sheet->GetUpdateRect(), Cell(1, kChangeColumn).Union(Cell(1, kPercentColumn)));
    Paint();

    zebfake::UpdateQuote("MSFT", {{ZEB_QF_LAST_TRADE, 31.0}});
    EXPECT_FALSE(sheet->NeedsPaint());
    EXPECT_TRUE(sheet->GetRowItem(60)->IsFlashing(kTradeColumn));

    // A completed quote repaints its row.
    Quote("IBM", 105);
    EXPECT_EQ(sheet->GetUpdateRect(), sheet->CurrentLayout().RowRect(1));
}

// The notices of series and quotes: the rows they are for hear them in each
// column, and a recalculation that changed a cell flashes it.
TEST_F(QuoteSheetUpdates, SeriesNoticesRecalculateAndFlash) {
    std::vector<std::string> log;
    sheet->InsertEmptyColumn(-1);
    auto owned = std::make_unique<LoggingColumn>(log);
    LoggingColumn& column = *owned;
    const int32_t at = sheet->GetColumnCount() - 1;
    sheet->GetColumnSlot(at)->ReplaceColumn(std::move(owned));
    sheet->SetRowSymbol("IBM", 0);
    sheet->SetRowSymbol("MSFT", 1);
    CDataSeries* ibm = router.series["IBM"].get();
    Paint();

    const auto notice = [&](ui::WPARAM code, ui::LPARAM value) {
        log.clear();
        return sheet->SendMessage(kWmSeriesUpdate, code, value);
    };
    const auto series = reinterpret_cast<ui::LPARAM>(ibm);
    EXPECT_EQ(notice(kSeriesLoaded, series), 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Loaded IBM handle series", "Recalc IBM handle series"}));
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(at));
    EXPECT_EQ(sheet->GetUpdateRect(), sheet->GetClientRect());

    Advance(CQuoteSheetWnd::kFlashDuration);
    Tick();
    Paint();
    EXPECT_EQ(notice(kSeriesNewBar, series), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"BarChanged IBM handle series",
                                             "RecalcOnBar IBM handle series"}));
    EXPECT_EQ(sheet->GetUpdateRect(), Cell(0, at));
    notice(kSeriesReloaded, series);
    EXPECT_EQ(log.front(), "Reloaded IBM handle series");
    notice(9, static_cast<ui::LPARAM>(Handle(1)));
    EXPECT_EQ(
        log, (std::vector<std::string>{"Notice9 MSFT handle series", "Recalc MSFT handle series"}));

    column.recalc = 0;
    Advance(CQuoteSheetWnd::kFlashDuration);
    Tick();
    notice(kSeriesLastBarChanged, series);
    EXPECT_FALSE(sheet->GetRowItem(0)->IsFlashing(at));
    for (const ui::WPARAM other : {0, 3, 4, 5, 8, 11}) {
        EXPECT_EQ(notice(other, series), 1);
        EXPECT_TRUE(log.empty()) << other;
    }
}

// The feed's thread ticks while the window's thread deletes, inserts and
// renames rows, paints and ends flashes: the sheet lock keeps them apart.
class QuoteSheetRace : public QuoteSheetTest {};

TEST_F(QuoteSheetRace, FeedTicksWhileRowsAreDeleted) {
    constexpr int kSymbols = 12;
    const auto name = [](int i) { return "S" + std::to_string(i); };
    for (int i = 0; i < kSymbols; ++i) Quote(name(i), 10 + i);
    sheet->ReplaceOrAppendColumn(-1, 7, "Profit", 0, 75);
    for (int i = 0; i < 40; ++i) {
        sheet->SetRowSymbol(name(i % kSymbols).c_str(), i);
        std::lock_guard guard(sheet->GetLock());
        sheet->GetRowItem(i)->SetPositionSize(100);
        sheet->GetRowItem(i)->SetEntryPrice(10);
    }
    std::atomic<bool> done{false};
    std::thread feed([&] {
        std::mt19937 random(7);
        for (int i = 0; i < 4000; ++i) {
            const int symbol = static_cast<int>(random() % kSymbols);
            zebfake::UpdateQuote(name(symbol), {{ZEB_QF_LAST_TRADE, 10.0 + i % 50},
                                                {ZEB_QF_NET_CHANGE, (i % 7) * 0.1}});
        }
        done = true;
    });
    std::mt19937 random(11);
    int rounds = 0;
    while (!done || rounds < 50) {
        const auto row = static_cast<int32_t>(random() % 45);
        switch (rounds++ % 5) {
            case 0:
                sheet->DeleteRow(row);
                break;
            case 1:
                sheet->SetRowSymbol(name(static_cast<int>(random() % kSymbols)).c_str(), row);
                break;
            case 2:
                sheet->InsertEmptyRow(row);
                break;
            case 3:
                Advance(700);
                Tick();
                break;
            default:
                Paint();
                break;
        }
    }
    feed.join();
    ui::PumpPostedMessages();
    sheet->ClearAllRows();
    for (int i = 0; i < kSymbols; ++i) EXPECT_EQ(zebfake::QuoteHandleCount(name(i)), 0);
}

}  // namespace
