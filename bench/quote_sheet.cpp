// A quote sheet of 2 000 rows of the default field columns in a 1280 x 1024 window, fed
// through the fake adapter:
// - SheetTicks: 10 000 quote updates on random rows, each through the sheet's callback (the
//   row found by its handle, its cells tested, flashed and repainted where they show), beside
//   FakeTicks, the same updates to handles whose callback does nothing;
// - FramePaint: the paint that follows the ticks of one 16 ms frame at 10 000 ticks a second,
//   beside FullRepaint, the whole sheet painted.
// The sheet keeps up when 10 000 ticks and 60 frame paints take under 250 ms of a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "zeb/fake/fake_adapter.h"

namespace {

namespace ui = platform::ui;

constexpr int32_t kRows = 2000;
constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 1024;
constexpr int kTicksPerSecond = 10000;
constexpr int kTicksPerFrame = kTicksPerSecond * 16 / 1000;

std::string SymbolOf(int32_t row) {
    char text[16];
    std::snprintf(text, sizeof text, "S%04d", row);
    return text;
}

void Ignore(uint32_t, int32_t, uint32_t) {}

// The market, the sheet and a second set of handles on the same quotes.
class Market {
public:
    Market() {
        zebfake::Reset();
        for (int32_t row = 0; row < kRows; ++row) {
            zebfake::CompleteQuote(SymbolOf(row), {"Corp",
                                                   {{ZEB_QF_LAST_TRADE, 50.0},
                                                    {ZEB_QF_HIGH, 51.0},
                                                    {ZEB_QF_LOW, 49.0},
                                                    {ZEB_QF_NET_CHANGE, 0.5},
                                                    {ZEB_QF_PREV_CLOSE, 49.5}},
                                                   {}});
        }
        sheet.Create(nullptr, {0, 0, kWidth, kHeight}, 0);
        for (int32_t row = 0; row < kRows; ++row) sheet.SetRowSymbol(SymbolOf(row).c_str(), row);
        FullPaint();
    }

    // A tick on a random row: its last trade and, every third tick, its change.
    void Tick() {
        const auto row = static_cast<int32_t>(random() % kRows);
        price += 0.01;
        if (++ticks % 3 == 0) {
            zebfake::UpdateQuote(SymbolOf(row),
                                 {{ZEB_QF_LAST_TRADE, price}, {ZEB_QF_NET_CHANGE, price - 49.5}});
        } else {
            zebfake::UpdateQuote(SymbolOf(row), {{ZEB_QF_LAST_TRADE, price}});
        }
    }
    ui::Rect PaintUpdate() { return sheet.PaintUpdate(screen); }
    void FullPaint() {
        sheet.Invalidate();
        sheet.PaintUpdate(screen);
    }

    CQuoteSheetWnd sheet;
    ui::ImageContext screen{kWidth, kHeight};
    std::mt19937 random{42};
    double price = 50.0;
    int ticks = 0;
};

// Made once the application exists, gone before it goes.
Market* g_market = nullptr;

Market& TheMarket() {
    return *g_market;
}

void BM_SheetTicks(benchmark::State& state) {
    Market& market = TheMarket();
    for (auto _ : state) {
        for (int i = 0; i < kTicksPerSecond; ++i) market.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kTicksPerSecond);
    market.PaintUpdate();
}
BENCHMARK(BM_SheetTicks)->Unit(benchmark::kMillisecond);

// The same ticks through handles whose callback does nothing: the sheet's handles are
// released for the while, so only these are called.
void BM_FakeTicks(benchmark::State& state) {
    Market& market = TheMarket();
    std::vector<std::string> symbols;
    market.sheet.GetSymbols(symbols);
    market.sheet.ClearAllRows();
    std::vector<uint32_t> handles;
    for (const std::string& symbol : symbols)
        handles.push_back(ZEBQCreate(symbol.c_str(), &Ignore, 0));
    for (auto _ : state) {
        for (int i = 0; i < kTicksPerSecond; ++i) market.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kTicksPerSecond);
    for (const uint32_t handle : handles) ZEBQRelease(handle);
    market.sheet.SetSymbols(symbols);
    market.FullPaint();
}
BENCHMARK(BM_FakeTicks)->Unit(benchmark::kMillisecond);

void BM_FramePaint(benchmark::State& state) {
    Market& market = TheMarket();
    int64_t painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kTicksPerFrame; ++i) market.Tick();
        state.ResumeTiming();
        const ui::Rect area = market.PaintUpdate();
        painted += int64_t{area.Width()} * area.Height();
    }
    state.counters["painted_share"] =
        static_cast<double>(painted) / (static_cast<double>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_FramePaint)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    Market& market = TheMarket();
    for (auto _ : state) market.FullPaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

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
    benchmark::Shutdown();
    return 0;
}
