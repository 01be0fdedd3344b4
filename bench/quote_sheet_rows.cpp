// One tick of a quote sheet with the default columns (the fields, the catalogue's server data
// columns, the ready-made "Shrs Shrt %Flt" script column and QTD), on a sheet of 100 rows and
// on one of 1 000: a trade on one row on screen, taken the whole way the program takes it: the
// feed's callback on a feed thread (the row's cells tested and flashed), the notices it posts
// taken on the window's thread (the script column runs the row), the row's daily series telling
// its clients its last bar changed, the flash timer a second later and the paint of what
// changed. A tick costs what its row costs, so the 1 000-row tick stays within 1.5 times the
// 100-row one. The feed's thread calls the sheet's callback for the row's handle as the adapter
// does, the quote's last trade marked changed: the fake adapter would find a symbol's handles by
// walking every handle, a cost of the stand-in that the adapter (by monitor id) has not.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/scripting/column/script_column.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "zeb/fake/fake_adapter.h"
#include "zeb/zeb.h"

namespace {

namespace ui = platform::ui;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 1024;
constexpr int32_t kBars = 260;
// The rows ticked: all on screen, the same in both sheets.
constexpr int32_t kTickedRows = 20;

// The catalogue records the default columns and the script's QQuenlor calls read.
constexpr const char* kCatalogue[] = {"PowerRank", "TechRank",     "SharesShort", "RealFloat",
                                      "ShortRank", "ShortRatio",   "Type",        "QlnTradingRank",
                                      "CycleR",    "FutureJuice40"};

std::string SymbolOf(int32_t row) {
    char text[16];
    std::snprintf(text, sizeof text, "R%04d", static_cast<int>(row));
    return text;
}

// The adapter's receive thread: runs what it is handed and waits for more.
class FeedThread {
public:
    FeedThread() : m_thread([this] { Run(); }) {}
    ~FeedThread() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Runs the work on the feed thread and waits until it is done.
    void Deliver(std::function<void()> work) {
        std::unique_lock lock(m_mutex);
        m_work = std::move(work);
        m_wake.notify_all();
        m_done.wait(lock, [this] { return !m_work; });
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_work; });
            if (m_stop) return;
            m_work();
            m_work = nullptr;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::function<void()> m_work;
    bool m_stop = false;
    std::thread m_thread;
};

// The catalogue, the router and the feed as the program has them, a sheet of `rows` live
// symbols with their daily series loaded and their catalogue values in.
class Sheet {
public:
    explicit Sheet(int32_t rows) {
        zebfake::Reset();
        platform::SetMonotonicMillisecondsForTesting(m_now);
        for (const char* key : kCatalogue) {
            DataTypeEntry entry;
            entry.key = key;
            entry.name = key;
            entry.flags = 1;
            entry.valueFormat = 2;
            m_services.catalog.push_back(entry);
        }
        m_router.useFeed = false;
        SetScriptColumnMaker(MakeScriptColumn);
        m_sheet.Create(nullptr, {0, 0, kWidth, kHeight}, 0);
        for (int32_t row = 0; row < rows; ++row) {
            const std::string symbol = SymbolOf(row);
            zebfake::CompleteQuote(symbol, {symbol + " Corp",
                                            {{ZEB_QF_LAST_TRADE, 20.0 + row},
                                             {ZEB_QF_HIGH, 21.0 + row},
                                             {ZEB_QF_LOW, 19.0 + row},
                                             {ZEB_QF_PREV_CLOSE, 19.5 + row}},
                                            {}});
            m_sheet.SetRowSymbol(symbol.c_str(), row);
        }
        ui::PumpPostedMessages();
        for (int32_t row = 0; row < rows; ++row) {
            Serve(SymbolOf(row), kIntervalDaily, 20.0 + row);
            Serve(SymbolOf(row), kIntervalDaily2, 20.0 + row);
        }
        // The rows ticked have a last trade that changed.
        for (int32_t row = 0; row < kTickedRows; ++row)
            zebfake::UpdateQuote(SymbolOf(row), {{ZEB_QF_LAST_TRADE, 20.5 + row}});
        ui::PumpPostedMessages();
        m_sheet.Invalidate();
        m_sheet.PaintUpdate(m_screen);
    }
    ~Sheet() {
        m_sheet.DestroyWindow();
        ui::PumpPostedMessages();
        SetScriptColumnMaker(nullptr);
        platform::SetMonotonicMillisecondsForTesting(std::nullopt);
        zebfake::Reset();
    }

    // Tick i: a trade on one of the rows on screen, then what the window does about it.
    void Tick(int64_t i) {
        const auto row = static_cast<int32_t>(i % kTickedRows);
        const uint32_t handle = m_sheet.GetRowItem(row)->GetQuoteHandle();
        const uint32_t sheet = m_sheet.GetSheetId();
        m_feed.Deliver([&] { CQuoteSheetWnd::OnQuote(handle, ZEB_REASON_UPDATED, sheet); });
        LastBarChanged(SymbolOf(row), 20.0 + row + 0.01 * static_cast<double>(i % 7));
        ui::PumpPostedMessages();
        m_now += 1000;
        platform::SetMonotonicMillisecondsForTesting(m_now);
        m_sheet.SendMessage(ui::kWmTimer, CQuoteSheetWnd::kFlashTimer);
        m_sheet.PaintUpdate(m_screen);
    }

private:
    CSeriesCacheEntry* EntryOf(const std::string& symbol, int32_t interval) {
        int32_t start = 0;
        int32_t end = 0;
        FindSessionTimes(symbol, &start, &end);
        return m_router.cache.Find(symbol, interval, start, end, false);
    }

    // The series loaded with a year of bars, then for the daily pair the catalogue's arrays, as
    // the server's replies bring them.
    void Serve(const std::string& symbol, int32_t interval, double first) {
        std::lock_guard guard(m_router.cache.GetLock());
        CSeriesCacheEntry* entry = EntryOf(symbol, interval);
        if (entry == nullptr) return;
        CDataSeries& series = *entry->GetSeries();
        series.Lock();
        if (series.GetArrayCount() == 0) series.AddPriceArrays();
        series.Reserve(kBars);
        for (int32_t i = 0; i < kBars; ++i) {
            const double close = first + 0.01 * (i % 50);
            const double values[5] = {close, close + 0.5, close - 0.5, close, 1000.0 + i};
            series.AppendBar(2025, 1 + i / 28, 1 + i % 28, 0, 0, values, 5);
        }
        series.SetLoaded(true);
        series.Unlock();
        entry->NotifyLoaded();
        if (interval != kIntervalDaily2) return;
        series.Lock();
        for (const char* key : kCatalogue) {
            int32_t index = series.FindArray(key);
            if (index < 0) index = series.AddArrayByDates(key);
            CSeries& array = *series.GetArray(index);
            for (int32_t i = 0; i < series.GetBarCount(); ++i) array.GetBuffer()[i] = 100.0 + i;
            array.SetCount(series.GetBarCount());
            series.SetArrayValid(index);
        }
        series.Unlock();
        entry->NotifyReloaded();
    }

    // The trade moves the last bar of the row's daily series, whose clients hear of it.
    void LastBarChanged(const std::string& symbol, double price) {
        std::lock_guard guard(m_router.cache.GetLock());
        CSeriesCacheEntry* entry = EntryOf(symbol, kIntervalDaily);
        if (entry == nullptr) return;
        CDataSeries& series = *entry->GetSeries();
        series.Lock();
        const int32_t last = series.GetBarCount() - 1;
        series.UpdateBar(last, price, price + 0.5, price - 0.5, 1000.0 + last);
        series.Unlock();
        entry->NotifyLastBarChanged();
    }

    uint64_t m_now = 10'000'000;
    FakeServerServices m_services;
    TestSeriesRouter m_router;
    FeedThread m_feed;
    CQuoteSheetWnd m_sheet;
    ui::ImageContext m_screen{kWidth, kHeight};
};

void BM_SheetRowTick(benchmark::State& state) {
    Sheet sheet(static_cast<int32_t>(state.range(0)));
    int64_t tick = 0;
    for (auto _ : state) sheet.Tick(tick++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SheetRowTick)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
