/*
 * Exercises a price scale window inside a recording parent: value and pixel mapping, tick steps,
 * label drawing, stored fields, mouse input and the crosshair. The fixture's plot is 200 pixels
 * high with the top value at y = 16, and most pixel numbers below follow from that. Tests change
 * the shared scale or the window's mode, call the window or send it mouse messages, then read back
 * the scale, the sink's lists or the recorded drawing calls. A new range marks a scale dirty until
 * its ticks are recalculated, so SetUp recalculates after setting the first one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/profile_store.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/scale_label_target.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

constexpr int32_t kL = 14;
constexpr int32_t kPlot = 200;

struct Notice {
    WPARAM code;
    LPARAM lParam;
};

// The pointers identify window and scale by address. In label, 0 is the crosshair's slot, so the
// first label a test adds is 1.
struct LabelHit {
    CPriceScaleWnd* window;
    CValueScale* scale;
    int32_t label;
};

// Stands in for the chart window: records what its scale windows tell it.
class PriceScaleChartSink final : public Window, public IScaleLabelTarget {
public:
    std::vector<Notice> notices;
    std::vector<LabelHit> hits;
    // Destroyed here, while messages still reach this class's WindowProc; in the base destructor
    // the virtual call would no longer do so.
    ~PriceScaleChartSink() override { DestroyWindow(); }

    void OnScaleLabel(CPriceScaleWnd& window, CValueScale& scale, int32_t label) override {
        hits.push_back({&window, &scale, label});
    }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message != kWmChartNotify) return Window::WindowProc(message, wParam, lParam);
        notices.push_back({wParam, lParam});
        return 1;
    }
};

class PriceScale : public ::testing::Test {
protected:
    void SetUp() override {
        // The drawing buffer is shared by the buffered windows, so it is dropped before and after
        // each test to keep one test's buffer out of the next.
        CBufferedWnd::FreeSharedBuffer();
        chart.lineHeight = kL;
        chart.spaceWidth = 4;
        ASSERT_TRUE(sink.Create(nullptr, {0, 0, 300, 300}, 0));
        // The height is 200 + 2 * 14 + 4 = 232: the plot plus two text lines and four pixels.
        ASSERT_TRUE(wnd.Create(&sink, {0, 0, 60, kPlot + 2 * kL + 4}, 0, 201, "PriceScale"));
        scale.SetRange(110, 100);
        scale.shown = 1;
        wnd.AddScale(&scale);
        wnd.RecalcAllScales();
    }
    // The window goes while scale still exists: scale is declared after wnd, so its destructor
    // runs before wnd's.
    void TearDown() override {
        wnd.DestroyWindow();
        CBufferedWnd::FreeSharedBuffer();
    }
    void Send(uint32_t message, int32_t y) { wnd.SendMessage(message, 0, MakePointParam(5, y)); }
    // Draws a second window holding the same scales into a recording context. The setting is
    // stored before that window is constructed with the profile. TextOut calls are listed before
    // ExtTextOut calls, so axis labels come first and value labels after them. The log mode is not
    // copied from wnd.
    std::vector<std::string> Texts(bool extend = false) {
        platform::ProfileStore profile("");
        if (extend) profile.SetInt("SETTINGS", "EXTENDTO4DIGITS", 1);
        CPriceScaleWnd probe(&chart, &profile);
        probe.side = wnd.side;
        probe.plotHeight = wnd.plotHeight;
        probe.commonScale = wnd.commonScale;
        EXPECT_TRUE(probe.Create(&sink, {0, 0, 60, kPlot + 2 * kL + 4}, 0));
        for (CValueScale* s : wnd.GetScales()) probe.AddScale(s);
        RecordingContext dc;
        probe.Draw(dc);
        std::vector<std::string> texts = dc.Calls("TextOut");
        for (const std::string& t : dc.Calls("ExtTextOut")) texts.push_back(t);
        return texts;
    }

    CChartData chart;
    PriceScaleChartSink sink;
    CPriceScaleWnd wnd{&chart};
    CValueScale scale;
};

TEST_F(PriceScale, ValuesMapToPixelsLinearLogAndInverted) {
    struct Case {
        double high, low;
        int log, inverted;
        double value;
        int32_t y;
    };
    // Upright, y = 16 + 200 * (high - value) / range, so 105 gives 116. Inverted, y = 215 minus
    // the same offset, one pixel higher than a plain mirror image: 105 gives 115. Log mode uses
    // logarithms in the same formula. 1e300 is held to an offset of -100000000. Zero in log mode
    // gives 31081, the result for the smallest normal double: its log10 is about -307.65, and (3 +
    // 307.65) / 2 * 200 + 16 is about 31081.
    const Case cases[] = {
        {110, 100, 0, 0, 105, 116},
        {110, 100, 0, 0, 100, 216},
        {110, 100, 0, 0, 110, 16},
        {110, 100, 0, 1, 105, 115},
        {110, 100, 0, 1, 110, 215},
        {1000, 10, 1, 0, 100, kL + 102},
        {1000, 10, 1, 0, 1000, 16},
        {1000, 10, 1, 1, 10, 15},
        // A range of nothing maps to the top instead of dividing by zero.
        {50, 50, 0, 0, 50, 16},
        {50, 50, 1, 0, 7, 16},
        // Far outside the range, and a non-positive value in log mode, stay
        // well-defined integers.
        {110, 100, 0, 0, 1e300, 16 - 100000000},
        {1000, 10, 1, 0, 0, 31081},
    };
    for (const Case& c : cases) {
        scale.SetRange(c.high, c.low);
        scale.inverted = c.inverted;
        wnd.logMode = c.log;
        EXPECT_EQ(wnd.ValueToY(&scale, c.value), c.y) << c.high << " " << c.value;
    }
}

TEST_F(PriceScale, PixelsMapBackToTheirValues) {
    for (int log = 0; log < 2; ++log) {
        for (int inverted = 0; inverted < 2; ++inverted) {
            scale.SetRange(log ? 1000 : 110, log ? 10 : 100);
            scale.inverted = inverted;
            wnd.logMode = log;
            // Walks the 200 pixel rows 16 to 215; converting a row to a value and back must not
            // drift by even one pixel.
            for (int32_t y = kL + 2; y <= kL + 2 + kPlot - 1; ++y) {
                ASSERT_EQ(wnd.ValueToY(&scale, wnd.YToValue(&scale, y)), y) << log << inverted;
            }
        }
    }
    // The range is still 1000 to 10 from the last log pass, so the top row now reads 1000 in
    // linear mode too.
    scale.inverted = 0;
    wnd.logMode = 0;
    EXPECT_DOUBLE_EQ(wnd.YToValue(&scale, 16), 1000);
    wnd.plotHeight = 0;  // not sized yet: the top value, never NaN
    EXPECT_DOUBLE_EQ(wnd.YToValue(&scale, 50), 1000);
}

TEST_F(PriceScale, TickStepsGrowFromTheSmallestStepOfTheFormat) {
    struct Case {
        int32_t code;
        double high, low;
        double step, first;
    };
    // 210 pixels and 14-pixel labels give 10 label rows.
    const Case cases[] = {
        {2, 10, 0, 1, 10},    {2, 1, 0, 0.1, 1},       {2, 0.003, 0, 0.005, 0},
        {2, 5, 5, 0.005, 5},  {0, 1000, 0, 100, 1000}, {0, 2500, 0, 250, 2500},
        {3000, 10, 0, 1, 10}, {1000, 3, 0, 1, 3},      {102, 110.37, 100, 2.5, 110},
    };
    // The row counts in these tests fit one label per 21 pixels, one and a half text lines: 210 /
    // 21 = 10. For the last case 10.37 / 10 is just over 1, so the step goes up to 2.5, and 110 is
    // the highest multiple of it not above 110.37.
    wnd.plotHeight = 210;
    for (const Case& c : cases) {
        scale.formatCode = c.code;
        scale.SetRange(c.high, c.low);
        wnd.CalcTicks(&scale);
        EXPECT_DOUBLE_EQ(scale.step, c.step) << c.code << " " << c.high;
        EXPECT_NEAR(scale.firstLabel, c.first, c.step) << c.code << " " << c.high;
        EXPECT_EQ(scale.dirty, 0);
    }
    scale.formatCode = 4;
    // The range of 2e300 is still finite; over ten rows it needs a step of at least 2e299, and the
    // upper bound allows ten times that.
    scale.SetRange(1e300, -1e300);
    wnd.CalcTicks(&scale);
    EXPECT_GE(scale.step, 2e299);
    EXPECT_LE(scale.step, 2e300);
}

TEST_F(PriceScale, DegenerateLayoutsEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    chart.lineHeight = 0;  // a font of no height
    wnd.plotHeight = 100;
    for (double high : {nan, inf, 1e15}) {
        // Doubles near 1e15 are 0.125 apart, so 1e15 - 1e-3 rounds back to 1e15 and the range is
        // zero. Subtracting a small step from such a value leaves it unchanged.
        scale.SetRange(high, high == 1e15 ? 1e15 - 1e-3 : 0);
        wnd.CalcTicks(&scale);
        RecordingContext dc;
        wnd.Draw(dc);  // a step lost against the value must not loop forever
        EXPECT_LE(dc.Calls("TextOut").size(), 102u);
    }
}

TEST_F(PriceScale, AxisLabelsRunFromTheFirstLabelDownToLow) {
    // 9 rows over a range of 10: step 2.5, low itself labelled.
    const std::vector<std::string> texts = Texts();
    // The labels are 110, 107.5, 105, 102.5 and 100. Text starts half a line above its value's
    // row: 110 lies at 16 and is drawn at 16 - 7 = 9.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "TextOut(5,9,\"110.00\")");
    EXPECT_EQ(texts[2], "TextOut(5,109,\"105.00\")");
    EXPECT_EQ(texts[4], "TextOut(5,209,\"100.00\")");
}

TEST_F(PriceScale, ValueLabelsByFormatSideAndCrosshair) {
    scale.ResetLabels();
    scale.AddLabel(105.1234, 2, 0x0000FF, 0xFFFFFF);
    scale.AddLabel(105.12, 2, 0x0000FF, 0xFFFFFF);
    scale.AddLabel(7, CScaleLabel::kRowLabel, 0, 0xFFFF00);
    // Slot 0 holds a crosshair value from the start, but it stays undrawn until the chart's
    // crosshairs flag is set. The added labels are drawn last to first, so the earliest ends on
    // top: both 105.12 and 105.1234 round to row 114 and cover 107 to 121.
    scale.Label(0) = {103, 2, 0, 0};
    std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts.size(), 8u);  // 5 axis labels, 3 value labels, no crosshair
    EXPECT_EQ(texts[5], "ExtTextOut(5,28,6,1,28,59,42,\"7\")");  // row 2 from the top
    EXPECT_EQ(texts[6], "ExtTextOut(5,107,6,1,107,59,121,\"105.12\")");
    EXPECT_EQ(texts[7], "ExtTextOut(5,107,6,1,107,59,121,\"105.12\")");

    texts = Texts(true);
    EXPECT_EQ(texts[6], "ExtTextOut(5,107,6,1,107,59,121,\"105.12\")");  // "105.1200" stays short
    EXPECT_EQ(texts[7], "ExtTextOut(5,107,6,1,107,59,121,\"105.1234\")");

    scale.sideMask = CValueScale::kLeftSide;
    chart.crosshairs = 1;
    texts = Texts();
    ASSERT_EQ(texts.size(), 8u);  // the row label gone, the crosshair label drawn
    // The crosshair label is drawn after the others and so lies over them; 103 maps to row 156,
    // less half a line is 149.
    EXPECT_EQ(texts[7], "ExtTextOut(5,149,6,1,149,59,163,\"103.00\")");
}

TEST_F(PriceScale, PaintedScaleShowsAxisTicksAndLog) {
    chart.colors[2] = 0x202020;  // right scale background
    chart.colors[6] = 0x00FFFF;  // right scale text
    wnd.logMode = 1;
    scale.SetRange(1000, 10);
    wnd.RecalcAllScales();
    const Bitmap image = wnd.RenderClient();
    const int32_t tick = wnd.ValueToY(&scale, scale.firstLabel);
    EXPECT_EQ(image.At(0, 3), 0x00FFFFu);         // axis line
    EXPECT_EQ(image.At(2, tick), 0x00FFFFu);      // tick
    EXPECT_EQ(image.At(2, tick + 3), 0x202020u);  // background between ticks
    EXPECT_EQ(image.At(4, tick), 0x202020u);      // ticks end before the tick length
    bool logText = false;                         // "LOG" at the bottom right
    // Any pixel in the bottom 12 rows that differs from the background counts as the text.
    for (int32_t x = 30; x < 59; ++x) {
        for (int32_t y = image.Height() - 12; y < image.Height(); ++y) {
            logText = logText || image.At(x, y) != 0x202020u;
        }
    }
    EXPECT_TRUE(logText);
}

TEST_F(PriceScale, SaveAndLoadKeepTheStoredFields) {
    TempFolder folder("price_scale");
    scale.inverted = 1;
    scale.sideMask = 2;
    scale.autoScale = 0;
    scale.SetRange(123.5, -4.25);
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(folder.PathOf("scale.bin"), CTaggedFile::kModeWrite));
        scale.Save(file);
        // One more field follows the scale's data; loading the scale must still give its own
        // values and leave no read error.
        file.WriteInt(1, 99);
        file.Close();
    }
    CValueScale loaded;
    CTaggedFile file;
    ASSERT_TRUE(file.Open(folder.PathOf("scale.bin"), CTaggedFile::kModeRead));
    loaded.Load(file);
    EXPECT_EQ(loaded.shown, 1);
    EXPECT_EQ(loaded.inverted, 1);
    EXPECT_EQ(loaded.sideMask, 2);
    EXPECT_EQ(loaded.autoScale, 0);
    EXPECT_DOUBLE_EQ(loaded.high, 123.5);
    EXPECT_DOUBLE_EQ(loaded.low, -4.25);
    EXPECT_DOUBLE_EQ(loaded.range, 127.75);
    // Loaded scales come back dirty, so their ticks are worked out again for the new range.
    EXPECT_EQ(loaded.dirty, 1);
    EXPECT_FALSE(file.HasError());
}

TEST_F(PriceScale, AGroupWithoutBothEndsKeepsTheRange) {
    TempFolder folder("price_scale");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(folder.PathOf("scale.bin"), CTaggedFile::kModeWrite));
        file.BeginGroup();
        file.WriteDouble(189, 50);
        // With one end missing, the 50 must not be taken alone: that would pair it with the
        // default of the other end.
        file.WriteDouble(190, kNoValue);
        // The unknown string stands before field 154, so the reader has to step over it and stay
        // in place for the flag that follows.
        file.WriteString(77, "unknown");
        file.WriteInt(154, 1);
        file.EndGroup();
        file.Close();
    }
    CValueScale loaded;
    CTaggedFile file;
    ASSERT_TRUE(file.Open(folder.PathOf("scale.bin"), CTaggedFile::kModeRead));
    loaded.Load(file);
    EXPECT_EQ(loaded.shown, 1);
    EXPECT_DOUBLE_EQ(loaded.high, 1.0);
    EXPECT_DOUBLE_EQ(loaded.low, 0.0);
}

TEST_F(PriceScale, ClicksOnLabelsAndTheRightButtonNotifyTheChart) {
    CValueScale other;
    other.ResetLabels();
    other.AddLabel(105, 2, 0, 0);
    wnd.AddScale(&other);
    other.SetRange(110, 100);
    scale.ResetLabels();
    scale.AddLabel(105, 2, 0, 0);
    scale.AddLabel(105.1, 2, 0, 0);  // overlaps the first
    // The labels at 105 cover rows 109 to 123 and the one at 105.1 covers 107 to 121, so y = 112
    // lies in all three. Hits come in the order of the scales, then of their labels.
    Send(kWmLButtonDown, 112);
    ASSERT_EQ(sink.hits.size(), 3u);  // every hit
    EXPECT_EQ(sink.hits[0].scale, &scale);
    EXPECT_EQ(sink.hits[0].label, 1);
    EXPECT_EQ(sink.hits[1].label, 2);
    EXPECT_EQ(sink.hits[2].scale, &other);
    EXPECT_EQ(sink.hits[2].window, &wnd);
    EXPECT_EQ(GetCapture(), kNoWindow);  // an auto-scaled first scale is not dragged
    Send(kWmLButtonUp, 112);

    sink.hits.clear();
    Send(kWmMButtonDblClk, 112);
    EXPECT_EQ(sink.hits.size(), 2u);  // one per scale
    sink.hits.clear();
    // Moved to the left side, the first scale no longer answers clicks in this window; the one hit
    // left is the other scale's.
    scale.sideMask = CValueScale::kLeftSide;
    Send(kWmLButtonDown, 112);
    Send(kWmLButtonUp, 112);
    EXPECT_EQ(sink.hits.size(), 1u);
    EXPECT_TRUE(sink.notices.empty()) << "a label click is a call, not a notice";
    Send(kWmRButtonUp, 50);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].code, CPriceScaleWnd::kNotifyStudyList);
    EXPECT_EQ(sink.notices[0].lParam, static_cast<LPARAM>(wnd.GetHandle()));
}

TEST_F(PriceScale, DraggingAFixedScaleStretchesItsRange) {
    scale.autoScale = 0;
    Send(kWmLButtonDown, 100);
    EXPECT_EQ(GetCapture(), wnd.GetHandle());
    // 20 pixels of 200 over a range of 10 are worth 1, added at the top and taken off at the
    // bottom.
    Send(kWmMouseMove, 120);  // down: wider by 1 at each end
    EXPECT_DOUBLE_EQ(scale.high, 111);
    EXPECT_DOUBLE_EQ(scale.low, 99);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].code, CPriceScaleWnd::kNotifyRangeDragged);
    EXPECT_EQ(sink.notices[0].lParam, 0);
    // 110 pixels up at 12 / 200 each would move both ends in by 6.6, more than half the range of
    // 12, so the move is refused and sends no notice.
    Send(kWmMouseMove, 10);  // up past the middle would turn the range over
    EXPECT_DOUBLE_EQ(scale.high, 111);
    Send(kWmLButtonUp, 10);
    EXPECT_EQ(GetCapture(), kNoWindow);
    Send(kWmMouseMove, 300);
    EXPECT_EQ(sink.notices.size(), 1u);

    // 20 pixels at 12 / 200 each shift both ends by 1.2 and keep the range at 12.
    EXPECT_EQ(wnd.ShiftRange(16, 36), 1);  // dragged down: the values move up
    EXPECT_DOUBLE_EQ(scale.high, 111 + 1.2);
    EXPECT_DOUBLE_EQ(scale.low, 99 + 1.2);
    EXPECT_EQ(wnd.StretchRange(50, 50), 0);

    wnd.logMode = 1;
    scale.SetRange(1000, 10);
    sink.notices.clear();
    // The distance is linear even in log mode: 10 pixels of 990 / 200 are 49.5, which would take
    // low from 10 to -39.5. The shift below fails for the same reason.
    EXPECT_EQ(wnd.StretchRange(16, 26), 0);  // low would be <= 0
    EXPECT_EQ(wnd.ShiftRange(26, 16), 0);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_DOUBLE_EQ(scale.low, 10);
}

TEST_F(PriceScale, ScaleListsAndSharedRanges) {
    CValueScale second, third;
    wnd.AddScale(&second);
    // This scale is already in the list, so adding it again neither repeats nor moves it.
    wnd.AddScale(&scale);
    wnd.AddScale(&third);
    EXPECT_EQ(wnd.GetScales(), (std::vector<CValueScale*>{&scale, &second, &third}));
    // The result is the number of scales left, the same when the scale was not in the list.
    EXPECT_EQ(wnd.RemoveScale(&second), 2);
    EXPECT_EQ(wnd.RemoveScale(&second), 2);
    EXPECT_EQ(wnd.GetScales(), (std::vector<CValueScale*>{&scale, &third}));
    wnd.ShareFirstRange();
    EXPECT_DOUBLE_EQ(third.high, 110);
    // Sharing the range leaves the scale clean, while SetRange below marks it dirty again for
    // exactly one recalculation.
    EXPECT_EQ(third.dirty, 0);
    third.SetRange(5, 1);
    EXPECT_TRUE(wnd.RecalcDirtyScales());
    EXPECT_FALSE(wnd.RecalcDirtyScales());
    EXPECT_GT(wnd.GetAxisWidth(), 8);
}

TEST_F(PriceScale, CrosshairLabelFollowsTheChartsFlag) {
    EXPECT_EQ(wnd.SetCrosshair(116), 0);
    EXPECT_TRUE(IsNoValue(scale.Label(0).value));
    chart.crosshairs = 1;
    chart.colors[4] = 0x0000FF;
    EXPECT_EQ(wnd.SetCrosshair(116), 1);
    EXPECT_DOUBLE_EQ(scale.Label(0).value, 105);
    // The label takes the scale's background colour for its text and the crosshair colour behind
    // it.
    EXPECT_EQ(scale.Label(0).text, chart.colors[2]);
    EXPECT_EQ(scale.Label(0).background, 0x0000FFu);
    RecordingContext dc;
    const Rect pane{0, 0, 100, 232};
    chart.colors[3] = 0xFFFFFFFF;  // no grid: only the crosshair line
    wnd.DrawGridAll(dc, &pane, 0);
    EXPECT_EQ(dc.Calls("LineTo"), (std::vector<std::string>{"LineTo(100,116)"}));
    EXPECT_EQ(wnd.ClearCrosshair(), 1);
    EXPECT_TRUE(IsNoValue(scale.Label(0).value));
}

}  // namespace
