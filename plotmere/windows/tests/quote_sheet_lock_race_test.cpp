// The feed's tick against a row's series another thread holds: the sheet's
// quote callback holds the sheet's lock, and a wait for the series there
// would stop every quote of the sheet, and its paint, for as long as the
// other thread keeps the series.
#include <chrono>
#include <future>
#include <thread>

#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;

constexpr int32_t kSheetLockTradeColumn = 3;
// "DMA High": a displaced average of the highs, which every new bar moves.
constexpr int32_t kSheetLockDataKind = 22;

class QuoteSheetLockRace : public QuoteSheetTest {
protected:
    // IBM in row 0 with a "DMA High" column last, its series loaded
    // with all but the last of the bars.
    CDataSeries& LoadedDataRow() {
        Quote("IBM", 100);
        sheet->ReplaceOrAppendColumn(-1, kSheetLockDataKind, "DMA High", 0, 75);
        sheet->SetRowSymbol("IBM", 0);
        CDataSeries& series = *router.series.at("IBM");
        series.Lock();
        study_kit::AppendBars(series, bars, 0, bars.Size() - 1);
        series.SetLoaded(true);
        series.Unlock();
        return series;
    }

    const study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(61, 2);
};

// What a passed-over tick leaves to the series' bar notice: the row is
// recomputed there and its changed cell flashes and repaints.
TEST_F(QuoteSheetLockRace, TheBarNoticeFlashesWhatATickPassedOver) {
    CDataSeries& series = LoadedDataRow();
    const int32_t average = sheet->GetColumnCount() - 1;
    const auto notice = [&](ui::WPARAM code) {
        sheet->SendMessage(kWmSeriesUpdate, code, reinterpret_cast<ui::LPARAM>(&series));
    };
    notice(kSeriesLoaded);
    Advance(CQuoteSheetWnd::kFlashDuration);
    Tick();
    ASSERT_FALSE(sheet->GetRowItem(0)->IsFlashing(average));

    series.Lock();
    study_kit::AppendBars(series, bars, bars.Size() - 1, 1);
    series.Unlock();
    notice(kSeriesNewBar);
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(average));
}

TEST_F(QuoteSheetLockRace, ATickPassesOverASeriesAnotherThreadHolds) {
    CDataSeries& series = LoadedDataRow();

    std::promise<void> held;
    std::promise<void> letGo;
    std::thread holder([&] {
        series.Lock();
        held.set_value();
        letGo.get_future().wait();
        series.Unlock();
    });
    held.get_future().wait();
    std::future<void> tick = std::async(std::launch::async, [] {
        zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    });
    const bool returned = tick.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    letGo.set_value();
    holder.join();
    tick.wait();
    EXPECT_TRUE(returned) << "the quote callback waited for the series under the sheet's lock";
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(kSheetLockTradeColumn));
}

}  // namespace
