#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"

namespace pane_test {
namespace {

using ui::ColorText;

// The first log line from `from` on that starts with the text; the log's
// size when there is none.
size_t Find(const std::vector<std::string>& log, const std::string& start, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].rfind(start, 0) == 0) return i;
    }
    return log.size();
}

size_t Count(const std::vector<std::string>& log, const std::string& start, size_t from = 0,
             size_t to = SIZE_MAX) {
    size_t n = 0;
    for (size_t i = from; i < std::min(to, log.size()); ++i) n += log[i].rfind(start, 0) == 0;
    return n;
}

// The bars with every missing price made up, as a chart of a traded symbol
// shows them: an open at the close before, a close moving a little from it,
// a high and a low around both.
study_kit::SyntheticBars Filled(study_kit::SyntheticBars bars) {
    double last = 100.0;
    for (size_t i = 0; i < bars.dates.size(); ++i) {
        double& open = bars.open[i];
        double& close = bars.close[i];
        if (IsNoValue(open)) open = last;
        if (IsNoValue(close)) close = open + 0.6 * std::sin(1.7 * static_cast<double>(i));
        const double top = std::max(open, close), bottom = std::min(open, close);
        if (IsNoValue(bars.high[i])) bars.high[i] = top + 0.4;
        if (IsNoValue(bars.low[i])) bars.low[i] = bottom - 0.4;
        bars.high[i] = std::max(bars.high[i], top);
        bars.low[i] = std::min(bars.low[i], bottom);
        last = close;
    }
    return bars;
}

class BarPaneDrawTest : public BarPaneTest {
protected:
    BarPaneDrawTest() {
        GetViewServices().noticeText = [] { return std::string("Delayed data"); };
        GetViewServices().altNoticeText = [] { return std::string("Real-time"); };
        host.SetWindowText("IBM, Daily");
    }

    std::string GridPen() const {
        return "SelectPen(0,1," + ColorText(chart.Data().colors[kColorGrid]) + ")";
    }
    std::string NoticeAt(const std::string& text) const {
        return "TextOut(" + std::to_string(kPaneWidth - chart.Data().spaceWidth) + ",0,\"" + text +
               "\")";
    }
    std::string TitleAt() const {
        return "TextOut(" + std::to_string(chart.Data().spaceWidth) + ",0,\"IBM, Daily\")";
    }
};

TEST_F(BarPaneTest, ThePaneIsMadeAroundTheChartsPriceStudy) {
    ASSERT_EQ(pane->GetStudyCount(), 1);
    CStudyBars* bars = pane->GetBarsStudy();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(pane->FirstStudy(), bars);
    EXPECT_EQ(bars->commandId, CStudy::kPriceStudyCommand);
    EXPECT_EQ(bars->studyId, 0);
    EXPECT_EQ(bars->GetInputStudy(), nullptr);
    EXPECT_EQ(chart.Data().priceStudy, bars);
    EXPECT_EQ(pane->labelsEnabled, 0);
    EXPECT_EQ(pane->RightScale().GetScales(), std::vector<CValueScale*>{&bars->valueScale});
    EXPECT_FALSE(pane->LeftScale().IsWindowVisible());
    EXPECT_EQ(pane->GetDlgCtrlID(), 101u);
    EXPECT_EQ(pane->GetWindowText(), "BarPane");

    // A damaged layout's second bars study is not taken.
    EXPECT_EQ(pane->AddStudy(CreateStudy(CStudyBars::kCommand, nullptr, &chart.Data(), 4)),
              nullptr);
    EXPECT_EQ(pane->GetStudyCount(), 1);

    pane.reset();
    EXPECT_EQ(chart.Data().priceStudy, nullptr);
}

// "Remove All Studies" keeps the first study: exactly the bars study stays,
// and its menus then offer nothing.
TEST_F(BarPaneTest, RemovingAllButTheFirstLeavesTheBarsStudy) {
    LineStudy& a = AddOverlay("A");
    AddOverlay("B").scaleFlags = CStudy::kScaleLeft;
    AddOverlay("C", false);
    LoadBars(60);
    ASSERT_EQ(pane->GetStudyCount(), 4);
    ASSERT_EQ(Bars().GetDependents(), std::vector<CStudy*>({&a, pane->GetStudy(2)}));
    // The data window's rows: the prices first, then the overlays'.
    CReportTable& table = chart.Data().reportTable;
    table.crosshairBar = 50;
    table.anchorBar = 40;
    table.Rewind();
    pane->AddReportRows();
    ASSERT_GE(table.GetCursor(), 5);
    EXPECT_EQ(table.GetRow(0).name, "Open");
    EXPECT_EQ(table.GetRow(3).name, "Close");
    EXPECT_EQ(table.GetRow(3).value, Bars().GetOutput(CStudyBars::kClose)->GetValue(50));
    EXPECT_EQ(table.GetRow(4).value, a.GetOutput(0)->GetValue(50));
    pane->RemoveStudiesFrom(1);
    ASSERT_EQ(pane->GetStudyCount(), 1);
    EXPECT_EQ(pane->FirstStudy(), &Bars());
    EXPECT_TRUE(Bars().GetDependents().empty());
    EXPECT_EQ(pane->RightScale().GetScales(), std::vector<CValueScale*>{&Bars().valueScale});
    EXPECT_TRUE(pane->LeftScale().GetScales().empty());
    ui::Menu menu;
    pane->BuildStudyMenus(menu, 0);
    EXPECT_EQ(DescribeItem(*menu.ItemAt(0)), "Edit Study > (grayed)");
    EXPECT_EQ(DescribeItem(*menu.ItemAt(1)), "Remove Study > (grayed)");
}

// Gradient, the overlays' backgrounds, the grids, the notice at the top
// right, the title at the top left (maximised only), the overlays in list
// order, the bars study's tool and then the bars.
TEST_F(BarPaneDrawTest, TheLayersComeInOrderWithTheBarsOnTop) {
    AddOverlay("A", false);
    AddOverlay("B", false);
    LoadBars();
    const CDataSeries& series = *chart.Series();
    Bars().GetLineTools().SetBeingDrawn(
        CreateLineTool(kToolTrendLine, series.GetDate(100), 100.0, 100));
    Bars().GetLineTools().GetBeingDrawn()->MoveAnchor(timeScale, series.GetDate(110), 104.0, 110,
                                                      0);

    std::vector<std::string> log = DrawLog();
    const size_t strips = Count(log, "FillSolidRect");
    EXPECT_GT(strips, 1u);
    EXPECT_LE(strips, 64u);
    EXPECT_EQ(
        log[Find(log, "FillSolidRect")],
        "FillSolidRect(0,0,6,200," + ColorText(chart.Data().colors[kColorBackgroundStart]) + ")");
    const size_t backgroundA = Find(log, "background A");
    const size_t backgroundB = Find(log, "background B");
    const size_t grid = Find(log, GridPen());
    const size_t notice = Find(log, NoticeAt("Delayed data"));
    const size_t drawA = Find(log, "draw A right");
    const size_t drawB = Find(log, "draw B right");
    const size_t firstBar = Find(log, "PatBlt");
    EXPECT_LT(Find(log, "FillSolidRect", strips), backgroundA);
    EXPECT_LT(backgroundA, backgroundB);
    EXPECT_LT(backgroundB, grid);
    EXPECT_GT(Count(log, "LineTo", grid, notice), 4u);  // time and value grids
    EXPECT_LT(notice, drawA);
    EXPECT_LT(drawA, drawB);
    EXPECT_GT(Count(log, "LineTo", drawB, firstBar), 0u);  // the tool before the bars
    ASSERT_LT(firstBar, log.size());
    EXPECT_GT(firstBar, drawB);
    for (const char* after : {"LineTo", "TextOut", "FillSolidRect"})
        EXPECT_EQ(Find(log, after, firstBar), log.size()) << after;
    EXPECT_EQ(Find(log, TitleAt()), log.size());
    // The notice goes transparent and right-aligned in the chart's text colour.
    const std::string textColor =
        "SetTextColor(" + ColorText(chart.Data().colors[kColorRightScaleText]) + ")";
    EXPECT_LT(Find(log, textColor), notice);
    EXPECT_LT(Find(log, "SetBkMode(1)"), notice);
    EXPECT_EQ(log[notice - 1], "SetTextAlign(2)");

    // Maximised, the frame hides its caption and the pane shows the title.
    frame.Maximize();
    log = DrawLog();
    const size_t title = Find(log, TitleAt());
    EXPECT_LT(Find(log, NoticeAt("Delayed data")), title);
    EXPECT_LT(title, Find(log, "draw A"));
    EXPECT_EQ(log[title - 1], "SetTextAlign(0)");
    frame.Restore();
    EXPECT_EQ(Find(DrawLog(), TitleAt()), DrawLog().size());
}

TEST_F(BarPaneDrawTest, TheNoticeFollowsTheChartsFlagsAndABackgroundCanTakeTheGrid) {
    LineStudy& a = AddOverlay("A");
    LoadBars();
    chart.Data().altNotice = 1;
    std::vector<std::string> log = DrawLog();
    EXPECT_LT(Find(log, NoticeAt("Real-time")), log.size());
    EXPECT_EQ(Find(log, NoticeAt("Delayed data")), log.size());
    chart.Data().notice = 0;
    log = DrawLog();
    EXPECT_EQ(Count(log, "TextOut"), 0u);
    chart.Data().notice = 1;
    GetViewServices().altNoticeText = nullptr;  // the shell set none
    EXPECT_EQ(Count(DrawLog(), "TextOut"), 0u);

    a.backgroundAnswer = 1;
    log = DrawLog();
    EXPECT_EQ(Count(log, "LineTo", 0, Find(log, "draw A")), 0u);
    EXPECT_LT(Find(log, "PatBlt"), log.size());
}

// Without its time scale the pane shows its background and the notice only.
TEST_F(BarPaneDrawTest, WithoutATimeScaleOnlyTheBackgroundAndNoticeAreDrawn) {
    AddOverlay("A");
    LoadBars();
    chart.Data().timeScale = nullptr;
    const std::vector<std::string> log = DrawLog();
    EXPECT_GT(Count(log, "FillSolidRect"), 1u);
    EXPECT_LT(Find(log, NoticeAt("Delayed data")), log.size());
    for (const char* drawn : {"background", "draw", "LineTo", "PatBlt"})
        EXPECT_EQ(Find(log, drawn), log.size()) << drawn;
    pane->Recalculate(1);  // nothing to fit against
}

// With automatic scaling off a scroll keeps the user's range; an explicit
// recalculation (flag 1) fits it again, as does automatic scaling.
TEST_F(BarPaneTest, AutomaticScalingOffKeepsTheRangeUntilAnExplicitRecalculation) {
    LineStudy& a = AddOverlay("A");
    a.offset = 40.0;
    LoadBars(150);
    const CValueScale& scale = Bars().valueScale;
    // The joint range spans the overlay above the prices.
    EXPECT_GE(scale.high, a.rangeMax);
    EXPECT_EQ(a.valueScale.high, scale.high);
    EXPECT_EQ(a.valueScale.low, scale.low);

    Bars().valueScale.autoScale = 0;
    Bars().valueScale.SetRange(500.0, 10.0);
    const double high = scale.high, low = scale.low;
    timeScale.Scroll(60);  // sixty bars back
    pane->Recalculate(0);
    EXPECT_EQ(scale.high, high);
    EXPECT_EQ(scale.low, low);
    EXPECT_EQ(a.askedFirst, std::max(timeScale.firstVisibleBar, 0));  // ranges still computed
    EXPECT_EQ(a.askedLast, timeScale.lastVisibleBar);

    pane->Recalculate(1);
    const double fittedHigh = scale.high;
    EXPECT_LT(fittedHigh, 500.0);
    EXPECT_GT(scale.low, 10.0);
    EXPECT_EQ(a.valueScale.high, fittedHigh);

    timeScale.Scroll(-60);
    pane->Recalculate(0);
    EXPECT_EQ(scale.high, fittedHigh);
    Bars().valueScale.autoScale = 1;
    pane->Recalculate(0);
    EXPECT_NE(scale.high, fittedHigh);
}

// Candles with a moving average under them: every candle body shows its
// colour, the average shows wherever no candle covers it, and where one
// does the candle wins.
TEST_F(BarPaneDrawTest, CandlesLieOverAMovingAverage) {
    chart.Data().chartType = CChartData::kCandles;
    chart.Data().barSpacing = 7;
    chart.Data().barThickness = 2;
    std::unique_ptr<CStudy> made = CreateStudy(CStudyMA::kCommand, &Bars(), &chart.Data(), 1);
    ASSERT_NE(made, nullptr);
    auto& average = static_cast<CStudyMA&>(*pane->AddStudy(std::move(made)));
    average.style.m_penColor = 0xCC6600;
    bars = Filled(bars);
    LoadBars(150);
    frame.Maximize();
    ASSERT_GT(average.GetOutput(0)->GetCount(), 100);

    const ui::Bitmap picture = pane->RenderClient();
    const CPriceScaleWnd& scale = pane->RightScale();
    const CValueScale* values = &Bars().valueScale;
    const ThemeColors& colors = chart.Data().colors;
    const CSeries& open = *Bars().GetOutput(CStudyBars::kOpen);
    const CSeries& high = *Bars().GetOutput(CStudyBars::kHigh);
    const CSeries& low = *Bars().GetOutput(CStudyBars::kLow);
    const CSeries& close = *Bars().GetOutput(CStudyBars::kClose);
    const CSeries& line = *average.GetOutput(0);
    const int32_t top = 2 * chart.Data().lineHeight;  // below the texts
    int bodies = 0, lineSeen = 0, lineHidden = 0;
    for (int32_t i = timeScale.firstVisibleBar + 1; i <= timeScale.lastVisibleBar; ++i) {
        const int32_t x = timeScale.BarToX(i);
        const bool priced = !IsNoValue(open.GetValue(i)) && !IsNoValue(high.GetValue(i)) &&
                            !IsNoValue(low.GetValue(i)) && !IsNoValue(close.GetValue(i));
        if (!priced) continue;
        const int32_t openY = scale.ValueToY(values, open.GetValue(i));
        const int32_t closeY = scale.ValueToY(values, close.GetValue(i));
        if (std::abs(openY - closeY) >= 4 && std::min(openY, closeY) > top) {
            ++bodies;
            const ui::COLORREF fill = open.GetValue(i) > close.GetValue(i)
                                          ? colors[kColorCandleDown]
                                          : colors[kColorCandleUp];
            EXPECT_EQ(picture.At(x, (openY + closeY) / 2), fill) << i;
        }
        if (IsNoValue(line.GetValue(i)) || IsNoValue(line.GetValue(i - 1))) continue;
        const int32_t y = scale.ValueToY(values, line.GetValue(i));
        if (y < top || y >= kPaneHeight) continue;
        const int32_t highY = scale.ValueToY(values, high.GetValue(i));
        const int32_t lowY = scale.ValueToY(values, low.GetValue(i));
        if (y < highY - 1 || y > lowY + 1) {
            ++lineSeen;
            EXPECT_EQ(picture.At(x, y), average.style.m_penColor) << i;
        } else if (y > std::min(openY, closeY) + 1 && y < std::max(openY, closeY) - 1) {
            ++lineHidden;
            EXPECT_NE(picture.At(x, y), average.style.m_penColor) << i;
        }
    }
    EXPECT_GT(bodies, 20);
    EXPECT_GT(lineSeen, 10);
    EXPECT_GT(lineHidden, 3);
    SaveScreenshot(*pane, "bar_pane.png");
}

}  // namespace
}  // namespace pane_test
