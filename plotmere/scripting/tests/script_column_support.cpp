/*
 * Builds a quote sheet in a frame over the fake adapter and gives tests the steps to feed it:
 * quotes, symbols, trades, series bars and catalogue arrays. Updates leave notices in the message
 * queue, and the rows' scripts run when Pump delivers them, so most steps end with a pump; Quote
 * doesn't, and needs SetRow or Pump after it. Serve and ServeArray fill only a cache entry that a
 * script's request has already made, so the row must take its symbol first. The column maker and
 * the adapter's state are global, which is why SetUp and TearDown both reset them.
 */
#include "plotmere/scripting/tests/script_column_support.h"

#include "platform/ui/message_queue.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace column_kit {

namespace ui = platform::ui;

namespace {

// What the next column the maker makes runs.
std::string g_nextText;

// The sheet's call that adds a column has no parameter for a script text, so AddScriptColumn
// leaves the text in g_nextText for the length of that call. A text passed in directly wins.
std::unique_ptr<CQuoteColumn> MakeTestColumn(ui::WindowHandle owner, std::string_view text) {
    return MakeScriptColumn(owner, text.empty() ? g_nextText : text);
}

}  // namespace

void ScriptColumnTest::SetUp() {
    zebfake::Reset();
    CBufferedWnd::FreeSharedBuffer();
    router.useFeed = false;
    SetScriptColumnMaker(MakeTestColumn);
    ASSERT_TRUE(frame.Create(nullptr, {0, 0, 660, 420}, ui::kWsVisible));
    sheet = std::make_unique<CQuoteSheetWnd>();
    ASSERT_TRUE(sheet->Create(&frame, {0, 0, 640, 400}, ui::kWsChild | ui::kWsVisible, 0xE900,
                              "Quote Sheet"));
}

// Notices still queued are delivered while the sheet exists, then the sheet goes before its parent
// frame, and the second pump takes what the destruction posted. Members of a derived fixture, such
// as an engine its columns use, are destroyed only after this.
void ScriptColumnTest::TearDown() {
    Pump();
    sheet.reset();
    frame.DestroyWindow();
    Pump();
    SetScriptColumnMaker(nullptr);
    g_nextText.clear();
    CBufferedWnd::FreeSharedBuffer();
    zebfake::Reset();
}

void ScriptColumnTest::Pump() {
    // Repeats until a pass delivers nothing, since a delivered notice can run a script that posts
    // more.
    while (ui::PumpPostedMessages() != 0) {
    }
}

CScriptColumn& ScriptColumnTest::AddScriptColumn(const std::string& text,
                                                 const std::string& title) {
    g_nextText = text;
    CQuoteColumn* column = sheet->ReplaceOrAppendColumn(-1, kScriptColumnType, title, 0, 75);
    g_nextText.clear();
    EXPECT_NE(column, nullptr);
    return static_cast<CScriptColumn&>(*column);
}

void ScriptColumnTest::Quote(const std::string& symbol, double trade, double yesterday) {
    zebfake::CompleteQuote(
        symbol,
        {symbol + " Corp",
         {{ZEB_QF_LAST_TRADE, trade}, {ZEB_QF_HIGH, trade + 1}, {ZEB_QF_PREV_CLOSE, yesterday}},
         {}});
}

void ScriptColumnTest::SetRow(int32_t row, const std::string& symbol) {
    sheet->SetRowSymbol(symbol.c_str(), row);
    Pump();
}

void ScriptColumnTest::Trade(const std::string& symbol, double trade) {
    zebfake::RunOnFeedThread([&] { zebfake::UpdateQuote(symbol, {{ZEB_QF_LAST_TRADE, trade}}); });
    Pump();
}

namespace {

// The session times are part of the cache key, so they are looked up for the symbol as well.
// Callers hold the cache's lock before the call and for as long as they use the entry.
CSeriesCacheEntry* EntryOf(TestSeriesRouter& router, const std::string& symbol, int32_t interval) {
    int32_t start = 0;
    int32_t end = 0;
    FindSessionTimes(symbol, &start, &end);
    return router.cache.Find(symbol, interval, start, end, false);
}

}  // namespace

void ScriptColumnTest::Serve(const std::string& symbol, int32_t interval, int32_t count,
                             double first) {
    {
        std::lock_guard guard(router.cache.GetLock());
        CSeriesCacheEntry* entry = EntryOf(router, symbol, interval);
        ASSERT_NE(entry, nullptr) << symbol << " " << interval;
        CDataSeries& series = *entry->GetSeries();
        series.Lock();
        if (series.GetArrayCount() == 0) series.AddPriceArrays();
        series.Reserve(count);
        for (int32_t i = 0; i < count; ++i) {
            const double close = first + i;
            const double values[5] = {close, close + 0.5, close - 0.5, close, 1000.0 + i};
            // Months are counted as 28 days so that each date exists: bar 0 is January 1, bar 27
            // January 28 and bar 28 February 1. Month 12 ends at bar 335, so count may be at most
            // 336.
            series.AppendBar(2024, 1 + i / 28, 1 + i % 28, 0, 0, values, 5);
        }
        series.SetLoaded(true);
        series.Unlock();
        entry->NotifyLoaded();
    }
    // Outside the braces, so the cache's lock is released before the rows' scripts run.
    Pump();
}

void ScriptColumnTest::ServeArray(const std::string& symbol, int32_t interval,
                                  const std::string& name, double value) {
    {
        std::lock_guard guard(router.cache.GetLock());
        CSeriesCacheEntry* entry = EntryOf(router, symbol, interval);
        ASSERT_NE(entry, nullptr) << symbol << " " << interval;
        CDataSeries& series = *entry->GetSeries();
        series.Lock();
        // A second call with the same name overwrites the array and doesn't add another. One value
        // is written for each existing bar, so Serve has to come first: with no bars the array
        // stays empty.
        int32_t index = series.FindArray(name);
        if (index < 0) index = series.AddArrayByDates(name);
        CSeries& array = *series.GetArray(index);
        for (int32_t i = 0; i < series.GetBarCount(); ++i) array.GetBuffer()[i] = value;
        array.SetCount(series.GetBarCount());
        series.SetArrayValid(index);
        series.Unlock();
        entry->NotifyReloaded();
    }
    Pump();
}

std::string ScriptColumnTest::Text(const CQuoteColumn& column, int32_t row) const {
    std::string text;
    return column.GetText(Row(row), text) != 0 ? text : std::string();
}

CScriptContext& ScriptColumnTest::Runner(const CScriptColumn& column, int32_t row) const {
    CScriptContext* runner = column.FindRunner(Row(row));
    EXPECT_NE(runner, nullptr);
    return *runner;
}

}  // namespace column_kit
