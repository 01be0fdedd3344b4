/*
 * Puts a live quote sheet into a frame window for each test, with fakes for quotes, series,
 * services and the clock, and gives the tests helpers to drive and read it. The input helpers send
 * messages to the sheet or to the window with the focus; the painting helpers return pixels or the
 * texts drawn with their colours. The fakes and the shared paint buffer are process-wide state, so
 * SetUp installs them before the sheet exists and TearDown takes them away after it has gone.
 */
#include "plotmere/windows/tests/quote_sheet_test_support.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/core/series/data_series.h"

namespace sheet_testing {

// Makes one series per symbol and keeps it, so a later request for the symbol gets the same
// pointer, whatever its interval. The router owns the series. The probe runs before the request is
// recorded, so it doesn't yet see it in requests.
CDataSeries* SheetRouter::GetSeries(const std::string& symbol, int32_t interval, int32_t, int32_t,
                                    int32_t barCount, ui::WindowHandle client, bool) {
    if (probe) probe();
    requests.push_back({symbol, interval, barCount, client});
    auto& made = series[symbol];
    if (!made) made = std::make_unique<CDataSeries>(symbol, interval, 0, 0);
    return made.get();
}

// Only notes the pointer and destroys nothing, so a test can still compare it with the entry in
// series.
void SheetRouter::ReleaseSeries(CDataSeries* released_, ui::WindowHandle) {
    if (probe) probe();
    released.push_back(released_);
}

std::vector<std::string> Titles(const CQuoteSheetWnd& sheet) {
    std::vector<std::string> titles;
    for (int32_t i = 0; i < sheet.GetColumnCount(); ++i) {
        const CQuoteColumn* column = sheet.GetColumnSlot(i)->GetColumn();
        // An empty slot gives an empty title rather than being skipped, so positions in the result
        // match slot numbers.
        titles.push_back(column != nullptr ? column->GetTitle() : "");
    }
    return titles;
}

// Replays the log in order: the colours last set hold for every text after them, as in a device
// context, and are 0 until one is set.
std::vector<DrawnText> TextsOf(const ui::RecordingContext& dc) {
    std::vector<DrawnText> texts;
    ui::COLORREF back = 0;
    ui::COLORREF fore = 0;
    for (const std::string& line : dc.Log()) {
        unsigned value = 0;
        if (std::sscanf(line.c_str(), "SetBkColor(0x%X)", &value) == 1) back = value;
        if (std::sscanf(line.c_str(), "SetTextColor(0x%X)", &value) == 1) fore = value;
        DrawnText text;
        unsigned options = 0;
        int consumed = 0;
        // %n isn't counted in the result, so consumed stays 0 when the opening quote is missing,
        // and that is checked apart.
        if (std::sscanf(line.c_str(), "ExtTextOut(%d,%d,%u,%d,%d,%d,%d,\"%n", &text.x, &text.y,
                        &options, &text.cell.left, &text.cell.top, &text.cell.right,
                        &text.cell.bottom, &consumed) < 7 ||
            consumed == 0)
            continue;
        // Drops the closing quote and parenthesis: with consumed at 30 and a line of 35
        // characters, 3 are left, as for IBM.
        text.text = line.substr(static_cast<size_t>(consumed), line.size() - consumed - 2);
        text.back = back;
        text.fore = fore;
        texts.push_back(text);
    }
    return texts;
}

// Returns the first exact match in drawing order. The pointer leads into the caller's vector and
// is good only as long as that is.
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text) {
    for (const DrawnText& drawn : texts) {
        if (drawn.text == text) return &drawn;
    }
    return nullptr;
}

void QuoteSheetTest::SetUp() {
    zebfake::Reset();
    CBufferedWnd::FreeSharedBuffer();
    platform::SetMonotonicMillisecondsForTesting(now);
    SetSeriesRouter(&router);
    GetMarketServices().setCurrentSymbol = [this](const std::string& symbol) {
        currentSymbols.push_back(symbol);
    };
    GetViewServices().markMainFrameModified = [this]() -> ui::Window* {
        ++modified;
        return nullptr;
    };
    ASSERT_TRUE(frame.Create(nullptr, {0, 0, 660, 420}, ui::kWsVisible));
    sheet = std::make_unique<CQuoteSheetWnd>();
    ASSERT_TRUE(sheet->Create(
        &frame, {0, 0, 640, 400},
        ui::kWsChild | ui::kWsVisible | ui::kWsBorder | ui::kWsVScroll | ui::kWsHScroll, 0xE900,
        "Quote Sheet"));
    // The tests here work on the six quote-field columns of the defaults;
    // the data columns among them would ask the router for series of their
    // own (the defaults as a whole are tested apart).
    for (int32_t column = sheet->GetColumnCount() - 1; column >= 0; --column) {
        const CQuoteColumn* shown = sheet->GetColumnSlot(column)->GetColumn();
        if (shown == nullptr || shown->GetTypeId() > 4) sheet->DeleteColumn(column);
    }
    // Cleared last, so that tests count only their own changes and not those made while setting
    // up.
    modified = 0;
}

void QuoteSheetTest::TearDown() {
    // The probe may refer to locals of the test body, which has already returned, and destroying
    // the sheet may still call the router.
    router.probe = nullptr;
    ui::PumpPostedMessages();
    sheet.reset();
    frame.DestroyWindow();
    // Takes out what was posted while the windows were going, so the next test starts with an
    // empty queue.
    ui::PumpPostedMessages();
    SetSeriesRouter(nullptr);
    SetScriptColumnMaker(nullptr);
    GetMarketServices() = {};
    GetViewServices() = {};
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    CBufferedWnd::FreeSharedBuffer();
    zebfake::Reset();
}

// Derives the other fields so that they agree: a trade of 100 gives high 101, low 99 and previous
// close 99.5, which matches the net change of 0.5.
void QuoteSheetTest::Quote(const std::string& symbol, double trade) {
    zebfake::CompleteQuote(symbol, {symbol + " Corp",
                                    {{ZEB_QF_LAST_TRADE, trade},
                                     {ZEB_QF_HIGH, trade + 1},
                                     {ZEB_QF_LOW, trade - 1},
                                     {ZEB_QF_NET_CHANGE, 0.5},
                                     {ZEB_QF_PREV_CLOSE, trade - 0.5}},
                                    {}});
}

// Delivers waiting messages first, so quote notices have reached the sheet, then paints the whole
// client area.
ui::Bitmap QuoteSheetTest::Paint() {
    ui::PumpPostedMessages();
    const ui::Rect client = sheet->GetClientRect();
    ui::ImageContext surface(client.Width(), client.Height());
    sheet->PaintUpdate(surface, client);
    return surface.ToBitmap();
}

// Draws without delivering posted messages, unlike Paint. Pass a context to read its full log
// afterwards.
std::vector<DrawnText> QuoteSheetTest::RecordPaint(ui::RecordingContext* dc) {
    ui::RecordingContext own;
    ui::RecordingContext& target = dc != nullptr ? *dc : own;
    sheet->Draw(target);
    return TextsOf(target);
}

ui::Point QuoteSheetTest::Middle(int32_t row, int32_t column) const {
    const ui::Rect cell = sheet->CurrentLayout().CellRect(row, column);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

void QuoteSheetTest::Type(const std::string& text) {
    for (const char c : text) {
        // Looked up anew for each character, since the one before may have moved the focus, for
        // instance into an edit box.
        ui::Window* focus = ui::Window::FromHandle(ui::GetFocus());
        ASSERT_NE(focus, nullptr);
        const ui::WindowHandle target = focus->GetHandle();
        // A letter's or digit's key is its upper case; a sign's last key
        // down before its character is Shift ('$' is Shift and 4 on most
        // keyboards, never the Home key that shares its code).
        const auto uc = static_cast<unsigned char>(c);
        const uint32_t key = c == '\r'          ? ui::kVkReturn
                             : std::isalnum(uc) ? static_cast<uint32_t>(std::toupper(uc))
                                                : ui::kVkShift;
        ui::DispatchKeyDown(*focus, key, false, false);
        // The character goes where its key went, as the window system sends it.
        if (ui::Window* same = ui::Window::FromHandle(target))
            ui::DispatchChar(*same, static_cast<uint8_t>(c));
    }
}

void QuoteSheetTest::Key(uint32_t virtualKey, bool control) {
    ui::Window* focus = ui::Window::FromHandle(ui::GetFocus());
    ASSERT_NE(focus, nullptr);
    ui::DispatchKeyDown(*focus, virtualKey, control, false);
}

// Only a button-down gets a matching release; another message, such as a double click, goes alone.
void QuoteSheetTest::Click(ui::Point point, uint32_t message) {
    ui::DispatchMouse(*sheet, message, ui::kMkLButton, point);
    if (message == ui::kWmLButtonDown) ui::DispatchMouse(*sheet, ui::kWmLButtonUp, 0, point);
}

// The clock stands still between calls. This moves the time only and delivers no messages.
void QuoteSheetTest::Advance(uint64_t milliseconds) {
    now += milliseconds;
    platform::SetMonotonicMillisecondsForTesting(now);
}

void QuoteSheetTest::SaveScreenshot(const std::string& name) {
    const ui::Bitmap picture = Paint();
    ui::ImageContext canvas(picture);
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(ui::ImageOf(canvas).save(folder + "/" + QString::fromStdString(name)));
}

std::string QuoteSheetTest::Symbol(int32_t row) const {
    const CQuoteItem* item = sheet->GetRowItem(row);
    // Tells a row that doesn't exist from one without a symbol, which gives an empty string.
    return item != nullptr ? item->GetSymbol() : "<none>";
}

}  // namespace sheet_testing
