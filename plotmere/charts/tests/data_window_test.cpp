// The data window through the recording context, whose characters are 7
// pixels wide: texts, colours, cell geometry and sizes, with a line height
// of 15 and a margin of 4; and its mouse handling in a stand-in chart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/data_window/data_window.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

constexpr int32_t kLine = 15;
constexpr int32_t kMargin = 4;
constexpr COLORREF kBackground = 0x102030;
constexpr COLORREF kText = 0x405060;
constexpr COLORREF kPositive = 0x008000;
constexpr COLORREF kNegative = 0x0000FF;
constexpr COLORREF kValue = 0xAA0000;
constexpr COLORREF kPrior = 0x00AA00;

// Stands in for the chart window: keeps what the data window tells it.
class ChartSink final : public Window {
public:
    struct Notice {
        WPARAM code;
        LPARAM lParam;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> notices;
    // Destroyed here, while the WindowProc override and the notice list still exist; in the base
    // destructor virtual calls would no longer reach this class.
    ~ChartSink() override { DestroyWindow(); }

protected:
    // Records the chart notices and answers them with 1; every other message keeps the base
    // class's handling.
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message != kWmChartNotify) return Window::WindowProc(message, wParam, lParam);
        notices.push_back({wParam, lParam});
        return 1;
    }
};

// A text as drawn: where, clipped to which cell, in which colour.
struct DrawnText {
    std::string text;
    COLORREF color;
    std::string call;
};

// Bars on weekdays from Monday 2026-03-02 (daily), or every 5 minutes from
// 09:00 that day.
std::unique_ptr<CDataSeries> Series(bool intraday, int32_t count) {
    // The interval is 5 for 5-minute bars and -1 for daily ones.
    auto series = std::make_unique<CDataSeries>("IBM", intraday ? 5 : -1, 0, 0);
    series->Reserve(count);
    series->AddPriceArrays();
    int32_t day = ComposeTime(2026, 3, 2, 9, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
        if (intraday) {
            // Times count in seconds, so 300 is one bar: bar 12 falls at 10:00 and bar 49, 245
            // minutes after 09:00, at 13:05.
            series->AppendValueBar(day + 300 * i, 100.0, 5);
            continue;
        }
        series->AppendValueBar(day, 100.0, 5);
        // Each fifth bar is a Friday and steps over the weekend: bar 4 is 6 March and bar 5 is 9
        // March, which puts bar 9 on 13 March and bar 19 on 27 March.
        day += (i % 5 == 4 ? 3 : 1) * 86400;
    }
    return series;
}

// Fills the chart data by hand instead of opening a chart, then drives the window through Layout
// and Draw. The time scale and the window are given the address of chart, which is declared first
// so that it is destroyed last.
class DataWindow : public ::testing::Test {
protected:
    DataWindow() {
        chart.lineHeight = kLine;
        chart.spaceWidth = kMargin;
        // Slots 16 to 19 are where the window finds its background, its text and the colours of
        // positive and negative changes.
        chart.colors[16] = kBackground;
        chart.colors[17] = kText;
        chart.colors[18] = kPositive;
        chart.colors[19] = kNegative;
        chart.timeScale = &time;
        Show(false);
        EXPECT_TRUE(sink.Create(nullptr, {0, 0, 400, 300}, 0));
        // The window is 40 wide and 30 high at (20, 30) in a parent of 400 by 300; the drag and
        // resize tests count on these numbers.
        EXPECT_TRUE(wnd.Create(&sink, {20, 30, 60, 60}, kWsChild | kWsClipSiblings | kWsVisible,
                               1000, "Chart"));
    }
    ~DataWindow() override {
        // The window goes first, before the buffer that belongs to its class and before the
        // parent, which is destroyed later as a member.
        wnd.DestroyWindow();
        CBufferedWnd::FreeSharedBuffer();
    }

    // The crosshair on the last bar of a daily or 5-minute series.
    void Show(bool intraday, int32_t count = 60) {
        // This assignment frees the previous series, so the time scale must be handed the new one
        // before anything reads bars through it.
        series = Series(intraday, count);
        time.SetActiveSeries(series.get());
        chart.intradayMark = intraday ? 1 : 0;
        CrosshairAt(count - 1);
    }
    void CrosshairAt(int32_t bar) {
        chart.reportTable.crosshairBar = bar;
        chart.reportTable.date = series->GetDate(bar);
    }
    // The anchor is spread over three places that have to agree: the chart's flag, the time
    // scale's bar and the report table's bar. Clearing the flag or the time scale's bar is enough
    // to hide the anchor columns.
    void AnchorAt(int32_t bar) {
        chart.anchor = 1;
        time.anchorBar = bar;
        chart.reportTable.anchorBar = bar;
    }
    // Refills the report table from its start. Each pair holds the value at the crosshair and then
    // the one at the anchor, shown with two decimals; the window draws them the other way round,
    // the anchor's first.
    void Rows(std::initializer_list<std::pair<const char*, std::pair<double, double>>> rows) {
        chart.reportTable.Rewind();
        for (const auto& [name, values] : rows) {
            chart.reportTable.SetRow(name, 2, values.first, values.second, kValue, kPrior);
        }
    }
    // Measures with the recording context, so widths are exact multiples of 7, and returns the
    // client size the window gave itself.
    Size Layout() {
        RecordingContext measure;
        wnd.Layout(measure);
        const Rect r = wnd.GetClientRect();
        return {r.Width(), r.Height()};
    }
    // Rebuilds the drawn texts from the log: a colour call holds for the texts after it, so the
    // latest one is remembered and attached to each text.
    std::vector<DrawnText> Draw() {
        RecordingContext dc;
        wnd.Draw(dc);
        std::vector<DrawnText> texts;
        COLORREF color = 0;
        for (const std::string& line : dc.Log()) {
            if (line.rfind("SetTextColor(", 0) == 0) {
                // The prefix is 13 characters long; the hexadecimal number after it ends at the
                // closing bracket, where stoul stops.
                color = static_cast<COLORREF>(std::stoul(line.substr(13), nullptr, 16));
            }
            if (line.rfind("ExtTextOut(", 0) != 0) continue;
            const size_t quote = line.find('"');
            // The text is the last argument, followed by a quote and a bracket. With the opening
            // quote at q, \"Date\" ends a line of q + 7 characters, and q + 7 - q - 3 gives its
            // length of 4.
            texts.push_back({line.substr(quote + 1, line.size() - quote - 3), color, line});
        }
        return texts;
    }
    static std::vector<std::string> TextsOf(const std::vector<DrawnText>& drawn, size_t from,
                                            size_t count) {
        std::vector<std::string> texts;
        for (size_t i = from; i < from + count && i < drawn.size(); ++i) {
            texts.push_back(drawn[i].text);
        }
        return texts;
    }

    CChartData chart;
    CTimeScale time{&chart};
    std::unique_ptr<CDataSeries> series;
    ChartSink sink;
    CDataWindow wnd{&chart};
};

TEST_F(DataWindow, TheDateRowComparesTheCrosshairWithTheAnchor) {
    Show(false, 20);
    Rows({{"Close", {105.5, 110}}});
    AnchorAt(9);  // 10 bars and 14 days before bar 19
    Layout();
    const std::vector<DrawnText> drawn = Draw();
    // Two rows of five cells: the date row, then Close.
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(TextsOf(drawn, 0, 5),
              (std::vector<std::string>{"Date", "03/13/26", "03/27/26", "14 Days", "10 Bars"}));
    // Without the anchor only the crosshair bar's date and values show.
    chart.anchor = 0;
    Layout();
    EXPECT_EQ(TextsOf(Draw(), 0, 4),
              (std::vector<std::string>{"Date", "03/27/26", "Close", "105.50"}));
    // Nor without an anchor bar on the time scale.
    chart.anchor = 1;
    time.anchorBar = CTimeScale::kNoBar;
    // No Layout comes before this Draw, so drawing itself has to look at the anchor bar.
    EXPECT_EQ(Draw().size(), 4u);
}

TEST_F(DataWindow, IntradayChartsAddATimeRowWithHoursAndMinutes) {
    Show(true, 50);  // the last bar at 13:05
    Rows({{"Close", {105.5, 110}}});
    AnchorAt(12);  // 10:00, 37 bars and 185 minutes before
    Layout();
    const std::vector<DrawnText> drawn = Draw();
    // Hours are whole hours and minutes are the full distance, not the remainder: 185 minutes give
    // 3 hours and 185 minutes, not 5.
    EXPECT_EQ(TextsOf(drawn, 0, 10),
              (std::vector<std::string>{"Date", "03/02/26", "03/02/26", "0 Days", "37 Bars", "Time",
                                        "10:00", "13:05", "3 Hours", "185 Mins"}));
}

TEST_F(DataWindow, ChangesAreColouredByTheirSign) {
    Show(false, 20);
    Rows({{"Close", {105.5, 110}}, {"Open", {100, 100}}, {"High", {112, 100}}});
    AnchorAt(9);
    Layout();
    const std::vector<DrawnText> drawn = Draw();
    ASSERT_EQ(drawn.size(), 20u);
    struct Expected {
        std::string text;
        COLORREF color;
    };
    // Cells run name, anchor value, crosshair value, change, change in percent of the anchor
    // value. For Close that is 105.5 - 110 = -4.5, and -4.5 / 110 = -4.09%. A change of zero keeps
    // the plain text colour.
    const Expected rows[3][5] = {
        {{"Close", kText},
         {"110.00", kPrior},
         {"105.50", kValue},
         {"-4.50", kNegative},
         {"-4.09%", kNegative}},
        {{"Open", kText},
         {"100.00", kPrior},
         {"100.00", kValue},
         {"0.00", kText},
         {"0.00%", kText}},
        {{"High", kText},
         {"100.00", kPrior},
         {"112.00", kValue},
         {"12.00", kPositive},
         {"12.00%", kPositive}},
    };
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 5; ++c) {
            // The first five texts are the date row, so row r of the table starts at 5 + 5 * r.
            const DrawnText& d = drawn[5 + 5 * r + c];
            EXPECT_EQ(d.text, rows[r][c].text) << r << "," << c;
            EXPECT_EQ(d.color, rows[r][c].color) << r << "," << c;
        }
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(drawn[i].color, kText);
}

TEST_F(DataWindow, CellsStartAMarginInAndRowsAreOneLineApart) {
    Show(false, 20);
    Rows({{"Close", {105.5, 110}}});
    // Lines one pixel wide surround and part the cells: 43 + 64 + 3 = 110 across, and two rows of
    // 15 + 1 plus the top line make 33.
    EXPECT_EQ(Layout(), (Size{110, 33}));  // columns of 43 and 64
    RecordingContext dc;
    wnd.Draw(dc);
    // The first cell spans x 1 to 44 and its text starts 4 further in, at 5. The line at 44 pushes
    // the second cell to 45 and its text to 49. The second row is 16 lower.
    EXPECT_EQ(dc.Calls("ExtTextOut"), (std::vector<std::string>{
                                          "ExtTextOut(5,1,6,1,1,44,16,\"Date\")",
                                          "ExtTextOut(49,1,6,45,1,109,16,\"03/27/26\")",
                                          "ExtTextOut(5,17,6,1,17,44,32,\"Close\")",
                                          "ExtTextOut(49,17,6,45,17,109,32,\"105.50\")",
                                      }));
    // A line under each row, one between the columns, then the frame.
    EXPECT_EQ(dc.Calls("LineTo"),
              (std::vector<std::string>{"LineTo(109,16)", "LineTo(109,32)", "LineTo(44,32)"}));
    EXPECT_EQ(dc.Calls("MoveTo"),
              (std::vector<std::string>{"MoveTo(1,16)", "MoveTo(1,32)", "MoveTo(44,1)"}));
    EXPECT_EQ(dc.Calls("Rectangle"), std::vector<std::string>{"Rectangle(0,0,110,33)"});
    EXPECT_EQ(dc.Calls("SelectPen").front(), "SelectPen(0,1,0x00405060)");
    // Measured with the chart font on screen, the rows keep their height.
    wnd.Layout();
    // The height comes from the chart's line height; the width depends on the real font and is
    // left unchecked.
    EXPECT_EQ(wnd.GetClientRect().Height(), 33);
}

TEST_F(DataWindow, WithoutReportRowsOnlyTheBackgroundAndTheFrameShow) {
    Show(false, 20);
    AnchorAt(9);
    Layout();
    const Rect client = wnd.GetClientRect();
    // The image starts in a colour that is neither of the two expected ones, so a pixel left
    // unpainted fails the test.
    ImageContext image(client.right, client.bottom, 0xFFFFFF);
    wnd.Draw(image);
    for (int32_t y = 0; y < client.bottom; ++y) {
        for (int32_t x = 0; x < client.right; ++x) {
            const bool edge = x == 0 || y == 0 || x == client.right - 1 || y == client.bottom - 1;
            ASSERT_EQ(image.GetPixel(x, y), edge ? kText : kBackground) << x << "," << y;
        }
    }
}

TEST_F(DataWindow, SizesFollowTheTextsAndRows) {
    struct Case {
        const char* name;
        bool intraday;
        bool anchor;
        int32_t rows;
        Size size;
    };
    // Texts: "Date" 28, "Close" 35, dates 56, "105.50" 42, "14 Days" 49,
    // "-4.50" 35, "-4.09%" 42, "185 Mins" 56; each plus 8 of margins.
    const Case cases[] = {
        {"daily, no rows", false, false, 0, {36 + 64 + 3, 17}},
        {"daily, one row", false, false, 1, {43 + 64 + 3, 33}},
        {"intraday, one row", true, false, 1, {43 + 64 + 3, 49}},
        {"daily with the anchor", false, true, 1, {43 + 64 + 64 + 57 + 57 + 6, 33}},
        {"intraday with the anchor", true, true, 1, {43 + 64 + 64 + 57 + 64 + 6, 49}},
        {"intraday with the anchor, two rows", true, true, 2, {43 + 64 + 64 + 57 + 64 + 6, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.intraday, 50);
        chart.anchor = 0;
        if (c.anchor) AnchorAt(c.intraday ? 12 : 39);
        chart.reportTable.Rewind();
        for (int32_t i = 0; i < c.rows; ++i) {
            // Each call after Rewind adds a row, even under a name already used, as the height of
            // 65 in the last case shows.
            chart.reportTable.SetRow("Close", 2, 105.5, 110, kValue, kPrior);
        }
        // Without this, the columns of a wider earlier case would carry over into the next one.
        wnd.ResetWidths();
        EXPECT_EQ(Layout(), c.size);
        // Resized in place: the window keeps its corner and isn't counted as moved.
        EXPECT_EQ(wnd.GetWindowRectInParent().left, 20);
        EXPECT_EQ(wnd.GetWindowRectInParent().top, 30);
        EXPECT_EQ(wnd.moved, 0);
    }
}

TEST_F(DataWindow, ColumnsOnlyWidenUntilTheWidthsAreReset) {
    Show(false, 20);
    Rows({{"Close", {105.5, 110}}});
    EXPECT_EQ(Layout().cx, 43 + 64 + 3);
    Rows({{"Moving Average 50", {105.5, 110}}});
    // The name has 17 characters: 17 * 7 + 8 = 127.
    EXPECT_EQ(Layout().cx, 127 + 64 + 3);
    Rows({{"Close", {105.5, 110}}});
    EXPECT_EQ(Layout().cx, 127 + 64 + 3);
    wnd.ResetWidths();
    EXPECT_EQ(Layout().cx, 43 + 64 + 3);
}

TEST_F(DataWindow, ARightClickAsksTheChartForItsStudyList) {
    DispatchMouse(wnd, kWmRButtonDown, kMkRButton, {5, 5});
    DispatchMouse(wnd, kWmRButtonUp, 0, {5, 5});
    DispatchNonClientRButtonUp(wnd, {25, 35});
    // Three messages bring exactly two notices, so a press and its release don't count separately
    // beside the non-client release.
    EXPECT_EQ(sink.notices, (std::vector<ChartSink::Notice>{{7, 0}, {7, 0}}));
}

TEST_F(DataWindow, DraggingItsBodyMovesItWithinTheChart) {
    EXPECT_EQ(wnd.moved, 0);
    DispatchMouse(wnd, kWmLButtonDown, kMkLButton, {10, 5});
    // The press point stays under the mouse: 20 right and 15 down.
    DispatchMouse(wnd, kWmMouseMove, kMkLButton, {30, 20});
    EXPECT_EQ(wnd.GetWindowRectInParent(), (Rect{40, 45, 80, 75}));
    EXPECT_EQ(wnd.moved, 1);
    // Far past the chart's corner it stops at the edges.
    DispatchMouse(wnd, kWmMouseMove, kMkLButton, {1000, 1000});
    // The furthest corner is the parent's size less the window's: 400 - 40 = 360 and 300 - 30 =
    // 270.
    EXPECT_EQ(wnd.GetWindowRectInParent(), (Rect{360, 270, 400, 300}));
    DispatchMouse(wnd, kWmMouseMove, kMkLButton, {-1000, -1000});
    EXPECT_EQ(wnd.GetWindowRectInParent(), (Rect{0, 0, 40, 30}));
    DispatchMouse(wnd, kWmLButtonUp, 0, {10, 5});
    // The release has to give the mouse capture back, or the window would go on receiving the
    // mouse.
    EXPECT_EQ(GetCapture(), kNoWindow);
    // Without the button held the mouse moves nothing.
    DispatchMouse(wnd, kWmMouseMove, 0, {30, 20});
    // This is the same motion that moved the window at the start of the drag, now without effect.
    EXPECT_EQ(wnd.GetWindowRectInParent(), (Rect{0, 0, 40, 30}));
    EXPECT_TRUE(sink.notices.empty());
}

}  // namespace
