#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "plotmere/windows/tests/logging_column.h"
#include "zeb/fake/fake_adapter.h"

namespace sheet_testing {

namespace ui = platform::ui;

// The frame around the sheet: counts the sheet's title notices.
class FrameStandIn final : public ui::Window {
public:
    ~FrameStandIn() override { DestroyWindow(); }
    int titleNotices = 0;

protected:
    ui::LRESULT WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override {
        if (message == kWmFrameTitle && wParam == 1) ++titleNotices;
        return Window::WindowProc(message, wParam, lParam);
    }
};

// Hands out one series per symbol (never freed: the test owns them) and
// logs what it was asked; `probe` runs inside each call.
class SheetRouter final : public ISeriesRouter {
public:
    struct Request {
        std::string symbol;
        int32_t interval = 0;
        int32_t barCount = 0;
        ui::WindowHandle client = 0;
    };

    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t, int32_t,
                           int32_t barCount, ui::WindowHandle client, bool) override;
    void ReleaseSeries(CDataSeries* series, ui::WindowHandle client) override;
    void RequestFieldValues(CDataSeries*, int32_t, const std::vector<std::string>&) override {}

    std::vector<Request> requests;
    std::vector<CDataSeries*> released;
    std::map<std::string, std::unique_ptr<CDataSeries>> series;
    std::function<void()> probe;
};

// What one ExtTextOut of a recorded paint drew, with the colours it was
// drawn in.
struct DrawnText {
    int32_t x = 0;
    int32_t y = 0;
    ui::Rect cell;
    std::string text;
    ui::COLORREF back = 0;
    ui::COLORREF fore = 0;
};

// The titles of the sheet's columns, an empty slot's empty.
std::vector<std::string> Titles(const CQuoteSheetWnd& sheet);

std::vector<DrawnText> TextsOf(const ui::RecordingContext& dc);
// The first text drawn so, or null.
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text);

// A sheet in a frame over the fake adapter, a router, a pinned clock and
// an empty market-services hook.
class QuoteSheetTest : public ::testing::Test {
protected:
    static constexpr uint64_t kStart = 10'000'000;

    void SetUp() override;
    void TearDown() override;

    // A complete quote of the symbol with a last trade.
    static void Quote(const std::string& symbol, double trade);
    // Paints the whole client and leaves the sheet valid.
    ui::Bitmap Paint();
    // Paints into a recording context (the whole client).
    std::vector<DrawnText> RecordPaint(ui::RecordingContext* dc = nullptr);
    // The middle of a cell shown now.
    ui::Point Middle(int32_t row, int32_t column) const;
    // Types the keys as the keyboard would: key-down then the character.
    void Type(const std::string& text);
    void Key(uint32_t virtualKey, bool control = false);
    void Click(ui::Point point, uint32_t message = ui::kWmLButtonDown);
    void Advance(uint64_t milliseconds);
    void SaveScreenshot(const std::string& name);
    // Sends the flash timer's tick.
    void Tick() { sheet->SendMessage(ui::kWmTimer, CQuoteSheetWnd::kFlashTimer); }
    ui::Window& Editor() const { return *ui::Window::FromHandle(sheet->GetEditor()); }
    std::string Symbol(int32_t row) const;

    SheetRouter router;
    FrameStandIn frame;
    std::unique_ptr<CQuoteSheetWnd> sheet;
    std::vector<std::string> currentSymbols;
    int modified = 0;
    uint64_t now = kStart;
};

}  // namespace sheet_testing
