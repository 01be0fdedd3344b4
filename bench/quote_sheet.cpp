// A quote sheet of 2 000 rows of the default field columns in a 1280 x 1024 window, fed
// through ZEB's own quote path: the tick replies its receive thread hands to the tick route
// (each tick finds its quote by monitor id, is applied under the quote's lock and calls the
// quote's handles), made in memory here instead of read off the service, so the feed costs
// what the real adapter costs beyond the socket:
// - FeedTicks: one second of the feed, 10 000 ticks on random rows, to handles whose callback
//   does nothing; SheetTicks: the same ticks into the sheet (the row found by its handle, its
//   cells tested, flashed and invalidated where they show);
// - FramePaint: the paint that follows the ticks of one 16 ms frame; Frame200Cells: the paint
//   of a busy frame, trades on the rows on screen until 200 of their cells changed (each trade
//   changes the cells of its row that show it); FullRepaint: the whole sheet painted. These
//   paint through the window's own PaintUpdate into a picture kept by the benchmark;
//   WidgetFramePaint and WidgetFrame200Cells paint the same frames as the program does, the
//   window shown and the toolkit's paint events painting it onto the window's widget;
// - LiveSecond: one second of the live sheet, shown, 60 frames each of a frame's ticks on a
//   feed thread, the updates taken over on the window's thread, the flash timer and the
//   toolkit's paint. Its counter core_share is the process's CPU time for that second; ratio is
//   that share over a budget of a quarter of a core: above 1 the sheet can't keep up beside the
//   charts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/quotes/quote.h"
#include "zeb/tests/reply_records.h"

namespace {

namespace ui = platform::ui;
using zeb::testing::FakeReply;

constexpr int32_t kRows = 2000;
constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 1024;
constexpr int kTicksPerSecond = 10000;
constexpr int kFramesPerSecond = 60;
constexpr int kTicksPerFrame = kTicksPerSecond / kFramesPerSecond;
constexpr int kChangedCells = 200;
constexpr double kCoreBudget = 0.25;

std::string SymbolOf(int32_t row) {
    char text[16];
    std::snprintf(text, sizeof text, "S%04d", row);
    return text;
}

void Ignore(uint32_t, int32_t, uint32_t) {}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A reply record as KQOAPI leaves it in the receive thread's buffer.
std::vector<unsigned char> RecordOf(const FakeReply& reply) {
    std::vector<unsigned char> record(static_cast<size_t>(reply.size), 0);
    const int32_t head[4] = {reply.requestId, reply.kind, reply.status, reply.count};
    std::memcpy(record.data(), head, sizeof head);
    std::memcpy(record.data() + 16, reply.items.data(),
                std::min(reply.items.size(), record.size() - 16));
    return record;
}

void Dispatch(const zeb::ReplyDispatcher::Route& route, const std::vector<unsigned char>& record) {
    route(zeb::ReplyView(record.data(), static_cast<int>(record.size())));
}

// The market, the sheet, and one second of tick replies: a trade, a trade, the volume, a bid
// and an ask, over and over, each on a random row.
class Market {
public:
    Market() {
        platform::SetMonotonicMillisecondsForTesting(m_now);
        sheet.Create(nullptr, {0, 0, kWidth, kHeight}, 0);
        for (int32_t row = 0; row < kRows; ++row) sheet.SetRowSymbol(SymbolOf(row).c_str(), row);
        CompleteQuotes();
        MakeTicks();
        ui::PumpPostedMessages();
        FullPaint();
    }

    // Tick i of the second (ticks past the second's are those of the same second again).
    void Tick(int i) { Dispatch(m_tickRoute, m_ticks[static_cast<size_t>(i % kTicksPerSecond)]); }
    void Ticks(int first, int count) {
        for (int i = first; i < first + count; ++i) Tick(i);
    }
    // A trade at `price` on a row's symbol.
    void Trade(int32_t row, double price) {
        const zeb::testing::Tick trade{m_monitorOfRow[static_cast<size_t>(row)], 1, price, 100,
                                       36000};
        Dispatch(m_tickRoute, RecordOf(zeb::testing::TickReply({trade})));
    }
    // The window's side of a frame at `frame` sixtieths of a second on: the updates the feed
    // thread asked for, the flash timer, the toolkit's paint of the shown sheet.
    void Frame(int64_t frame) {
        platform::SetMonotonicMillisecondsForTesting(m_now + frame * 1000 / kFramesPerSecond);
        ui::PumpPostedMessages();
        ui::PumpTimers();
        QCoreApplication::processEvents();
    }
    void EndSeconds(int64_t seconds) { m_now += static_cast<uint64_t>(seconds) * 1000; }

    ui::Region PaintUpdate() { return sheet.PaintUpdate(screen); }
    void FullPaint() {
        sheet.Invalidate();
        sheet.PaintUpdate(screen);
    }

    CQuoteSheetWnd sheet;
    ui::ImageContext screen{kWidth, kHeight};

private:
    // The sheet's ZEBQInit found no connection; the quotes' requests are answered here as the
    // service would answer them: a header, then a monitor, whose id the ticks carry.
    void CompleteQuotes() {
        zeb::CZebAdapter& adapter = zeb::TheAdapter();
        const auto header = adapter.Dispatcher().RouteOf(zeb::kHeaderReply);
        const auto monitor = adapter.Dispatcher().RouteOf(zeb::kTickMonitorReply);
        zeb::testing::HeaderItem values;
        values.name = "Corp";
        int32_t id = 1;
        m_monitorOfRow.resize(kRows);
        for (const auto& quote : adapter.Quotes().All()) {
            m_monitorOfRow[static_cast<size_t>(std::stoi(quote->Symbol().substr(1)))] = id;
            {
                std::lock_guard lock(quote->Mutex());
                quote->SetHeaderRequestId(id);
                quote->SetTickRequestId(id);
            }
            Dispatch(header, RecordOf(zeb::testing::HeaderReply(id, values)));
            Dispatch(monitor, RecordOf(zeb::testing::MonitorReply(id, id)));
            m_monitors.push_back(id++);
        }
        m_tickRoute = adapter.Dispatcher().RouteOf(zeb::kTickReply);
    }

    void MakeTicks() {
        std::mt19937 random{42};
        double price = 50.0;
        std::vector<int32_t> volumes(m_monitors.size(), 5000);
        for (int i = 0; i < kTicksPerSecond; ++i) {
            const size_t quote = random() % m_monitors.size();
            const int32_t monitor = m_monitors[quote];
            price += 0.01;
            zeb::testing::Tick tick{monitor, 1, price, 100, 36000 + i / 100};
            switch (i % 5) {
                case 2:
                    volumes[quote] += 100;
                    tick = zeb::testing::VolumeTick(monitor, volumes[quote]);
                    break;
                case 3:
                    tick = {monitor, 2, price - 0.01, 300};
                    break;
                case 4:
                    tick = {monitor, 3, price + 0.01, 400};
                    break;
                default:
                    break;
            }
            m_ticks.push_back(RecordOf(zeb::testing::TickReply({tick})));
        }
    }

    uint64_t m_now = 10'000'000;
    std::vector<int32_t> m_monitors;
    std::vector<int32_t> m_monitorOfRow;
    zeb::ReplyDispatcher::Route m_tickRoute;
    std::vector<std::vector<unsigned char>> m_ticks;
};

// The sheet shown on the toolkit's screen for the while, its first paint done; hidden again,
// what it left to paint is painted into the kept picture, so the next benchmark starts even.
class ShownSheet {
public:
    explicit ShownSheet(Market& market) : m_market(market) {
        m_market.sheet.ShowWindow(true);
        QCoreApplication::processEvents();
    }
    ~ShownSheet() {
        m_market.sheet.ShowWindow(false);
        m_market.PaintUpdate();
    }
    ShownSheet(const ShownSheet&) = delete;
    ShownSheet& operator=(const ShownSheet&) = delete;

private:
    Market& m_market;
};

// Made once the application exists, gone before it goes.
Market* g_market = nullptr;

Market& TheMarket() {
    return *g_market;
}

void BM_SheetTicks(benchmark::State& state) {
    Market& market = TheMarket();
    for (auto _ : state) market.Ticks(0, kTicksPerSecond);
    state.SetItemsProcessed(state.iterations() * kTicksPerSecond);
    market.PaintUpdate();
}
BENCHMARK(BM_SheetTicks)->Unit(benchmark::kMillisecond);

// The same ticks to handles whose callback does nothing: they hold the quotes while the
// sheet's handles are released for the while, so only they are called.
void BM_FeedTicks(benchmark::State& state) {
    Market& market = TheMarket();
    std::vector<std::string> symbols;
    market.sheet.GetSymbols(symbols);
    std::vector<uint32_t> handles;
    for (const std::string& symbol : symbols) {
        handles.push_back(ZEBQCreate(symbol.c_str(), &Ignore, 0));
        ZEBQInit(handles.back());
    }
    market.sheet.ClearAllRows();
    for (auto _ : state) market.Ticks(0, kTicksPerSecond);
    state.SetItemsProcessed(state.iterations() * kTicksPerSecond);
    market.sheet.SetSymbols(symbols);
    for (const uint32_t handle : handles) ZEBQRelease(handle);
    ui::PumpPostedMessages();
    market.FullPaint();
}
BENCHMARK(BM_FeedTicks)->Unit(benchmark::kMillisecond);

// The paint of one frame's ticks, done by `paint`, which returns the area painted.
template <typename Paint>
void FramePaint(benchmark::State& state, Paint paint) {
    Market& market = TheMarket();
    int64_t painted = 0;
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        market.Ticks(tick, kTicksPerFrame);
        tick += kTicksPerFrame;
        state.ResumeTiming();
        painted += paint(market);
    }
    state.counters["painted_share"] =
        static_cast<double>(painted) / (static_cast<double>(state.iterations()) * kWidth * kHeight);
}

// The toolkit's paint of the shown sheet; the area painted is the update region it took.
int64_t WidgetPaint(Market& market) {
    const int64_t area = market.sheet.GetUpdateRegion().Area();
    QCoreApplication::processEvents();
    return area;
}

void BM_FramePaint(benchmark::State& state) {
    FramePaint(state, [](Market& market) { return market.PaintUpdate().Area(); });
}
BENCHMARK(BM_FramePaint)->Unit(benchmark::kMicrosecond);

void BM_WidgetFramePaint(benchmark::State& state) {
    const ShownSheet shown(TheMarket());
    FramePaint(state, WidgetPaint);
}
BENCHMARK(BM_WidgetFramePaint)->Unit(benchmark::kMicrosecond);

// A busy frame: trades on random rows on screen, as the feed spreads them, each invalidating
// what it changed of its row, until 200 cells on screen changed. Each row trades within a few
// cents of a price of its own, so its texts are ones shown before, as in a steady market. The
// frame is painted by `paint`, which returns the area painted.
template <typename Paint>
void Frame200Cells(benchmark::State& state, Paint paint) {
    Market& market = TheMarket();
    const CQuoteSheetLayout layout = market.sheet.CurrentLayout();
    const int32_t rows = layout.VisibleRows();
    const std::vector<CQuoteSheetLayout::Column>& columns = layout.Columns();
    if (rows * static_cast<int32_t>(columns.size()) < 2 * kChangedCells)
        return state.SkipWithError("too few cells on screen");
    std::mt19937 random{7};
    int64_t painted = 0;
    int64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<bool> changed(static_cast<size_t>(rows) * columns.size());
        int count = 0;
        while (count < kChangedCells) {
            const auto visible = static_cast<int32_t>(random() % static_cast<uint32_t>(rows));
            const int32_t row = layout.firstRow + visible;
            const auto cents = static_cast<int32_t>(random() % 7) - 3;
            market.Trade(row, 20.0 + 0.37 * row + 0.01 * cents);
            const ui::Region& update = market.sheet.GetUpdateRegion();
            const size_t first = static_cast<size_t>(visible) * columns.size();
            for (size_t column = 0; column < columns.size(); ++column) {
                if (changed[first + column] ||
                    !update.Intersects(layout.CellRect(row, columns[column].slot)))
                    continue;
                changed[first + column] = true;
                ++count;
            }
        }
        cells += count;
        state.ResumeTiming();
        painted += paint(market);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cells"] = static_cast<double>(cells) / frames;
    state.counters["painted_share"] = static_cast<double>(painted) / (frames * kWidth * kHeight);
}

void BM_Frame200Cells(benchmark::State& state) {
    Frame200Cells(state, [](Market& market) { return market.PaintUpdate().Area(); });
}
BENCHMARK(BM_Frame200Cells)->Unit(benchmark::kMicrosecond);

void BM_WidgetFrame200Cells(benchmark::State& state) {
    const ShownSheet shown(TheMarket());
    Frame200Cells(state, WidgetPaint);
}
BENCHMARK(BM_WidgetFrame200Cells)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    Market& market = TheMarket();
    for (auto _ : state) market.FullPaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The adapter's receive thread: applies the ticks it is handed and waits for more.
class FeedThread {
public:
    explicit FeedThread(Market& market) : m_market(market), m_thread([this] { Run(); }) {}
    ~FeedThread() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Applies ticks first .. first + count - 1 on the feed thread and waits until they are.
    void Deliver(int first, int count) {
        std::unique_lock lock(m_mutex);
        m_first = first;
        m_count = count;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return m_count == 0; });
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_count > 0; });
            if (m_stop) return;
            m_market.Ticks(m_first, m_count);
            m_count = 0;
            m_done.notify_all();
        }
    }

    Market& m_market;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    int m_first = 0;
    int m_count = 0;
    bool m_stop = false;
    std::thread m_thread;
};

void BM_LiveSecond(benchmark::State& state) {
    Market& market = TheMarket();
    const ShownSheet shown(market);
    FeedThread feed(market);
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        int delivered = 0;
        for (int frame = 1; frame <= kFramesPerSecond; ++frame) {
            const int due = kTicksPerSecond * frame / kFramesPerSecond;
            feed.Deliver(delivered, due - delivered);
            delivered = due;
            market.Frame(frame);
        }
        market.EndSeconds(1);
        cpu += ProcessCpuSeconds() - before;
    }
    const double share = cpu / static_cast<double>(state.iterations());
    state.counters["core_share"] = share;
    state.counters["ratio"] = share / kCoreBudget;
    state.SetItemsProcessed(state.iterations() * kTicksPerSecond);
}
BENCHMARK(BM_LiveSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto market = std::make_unique<Market>();
    g_market = market.get();
    benchmark::RunSpecifiedBenchmarks();
    g_market = nullptr;
    market.reset();
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    benchmark::Shutdown();
    return 0;
}
