#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/base/study_input_list.h"

namespace pane_test {
namespace {

using ui::ColorText;

// The position of the first log line that starts with the text; the log's
// size when there is none.
size_t StudyPaneDrawFind(const std::vector<std::string>& log, const std::string& start,
                         size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].rfind(start, 0) == 0) return i;
    }
    return log.size();
}

size_t StudyPaneDrawCount(const std::vector<std::string>& log, const std::string& start,
                          size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < std::min(to, log.size()); ++i) n += log[i].rfind(start, 0) == 0;
    return n;
}

class StudyPaneDrawTest : public PaneTest {
protected:
    std::string GridPen() const {
        return "SelectPen(0,1," + ColorText(chart.Data().colors[kColorGrid]) + ")";
    }
};

TEST_F(StudyPaneDrawTest, BeforeTheMainSeriesLoadsOnlyTheBackgroundIsDrawn) {
    AddLine("A");
    const std::vector<std::string> log = DrawLog();
    const size_t strips = StudyPaneDrawCount(log, "FillSolidRect", 0, log.size());
    EXPECT_GT(strips, 1u);
    EXPECT_LE(strips, 64u);
    const size_t first = StudyPaneDrawFind(log, "FillSolidRect");
    EXPECT_EQ(log[first], "FillSolidRect(0,0,6,200," +
                              ColorText(chart.Data().colors[kColorBackgroundStart]) + ")");
    for (const char* drawn : {"background", "draw", "TextOut", "LineTo"})
        EXPECT_EQ(StudyPaneDrawFind(log, drawn), log.size()) << drawn;
}

// Backgrounds, grids, then each study's tools and the study itself, from the
// last study to the first; the name labels on top.
TEST_F(StudyPaneDrawTest, StudiesDrawLastToFirstOverTheGridsAgainstTheirOwnScales) {
    LineStudy& a = AddLine("A");
    // B reads nothing, so what is drawn between B and A is A's tool.
    auto reader = std::make_unique<LineStudy>(nullptr, &chart.Data(), 5);
    reader->name = "B";
    reader->scaleFlags = CStudy::kScaleLeft;
    pane->AddStudy(std::move(reader));
    chart.Data().leftScaleInUse = 1;
    LoadBars();
    const CDataSeries& series = *chart.Series();
    a.GetLineTools().SetBeingDrawn(CreateLineTool(kToolTrendLine, series.GetDate(100), 100.0, 100));
    a.GetLineTools().GetBeingDrawn()->MoveAnchor(timeScale, series.GetDate(110), 104.0, 110, 0);

    const std::vector<std::string> log = DrawLog();
    const size_t backgroundB = StudyPaneDrawFind(log, "background B left");
    const size_t backgroundA = StudyPaneDrawFind(log, "background A right");
    const size_t grid = StudyPaneDrawFind(log, GridPen());
    const size_t drawB = StudyPaneDrawFind(log, "draw B left");
    const size_t drawA = StudyPaneDrawFind(log, "draw A right");
    const size_t labels = StudyPaneDrawFind(log, "TextOut");
    EXPECT_LT(backgroundB, backgroundA);
    EXPECT_LT(backgroundA, grid);
    EXPECT_LT(grid, drawB);
    EXPECT_GT(StudyPaneDrawCount(log, "LineTo", drawB, drawA), 0u);  // A's tool before A
    EXPECT_LT(drawA, labels);
    ASSERT_LT(labels, log.size());

    // Left grids only while the chart shows the left scale.
    const size_t withLeft = StudyPaneDrawCount(log, "LineTo", grid, drawB);
    chart.Data().leftScaleInUse = 0;
    const std::vector<std::string> rightOnly = DrawLog();
    EXPECT_LT(StudyPaneDrawCount(rightOnly, "LineTo", 0, StudyPaneDrawFind(rightOnly, "draw B")),
              withLeft);

    // A background that asks for no grid leaves the grid lines out.
    a.backgroundAnswer = 1;
    const std::vector<std::string> noGrid = DrawLog();
    EXPECT_EQ(StudyPaneDrawCount(noGrid, "LineTo", 0, StudyPaneDrawFind(noGrid, "draw B")), 0u);
}

TEST_F(StudyPaneDrawTest, NameLabelsTakeOneLineEachOpaqueAndTheHoveredOneHighlighted) {
    LineStudy& a = AddLine("A");
    a.title = "Alpha";
    a.style.m_penColor = 0x0000FF;
    LineStudy& b = AddLine("B");
    b.titleShown = 0;
    LineStudy& c = AddLine("C");
    c.title = "Gamma";
    c.style.m_penColor = 0x00FF00;
    LoadBars();
    const int32_t l = chart.Data().lineHeight;
    const std::string x = std::to_string(chart.Data().spaceWidth);

    std::vector<std::string> log = DrawLog();
    const size_t alpha = StudyPaneDrawFind(log, "TextOut(" + x + ",0,\"Alpha\")");
    ASSERT_LT(alpha, log.size());
    const size_t gamma =
        StudyPaneDrawFind(log, "TextOut(" + x + "," + std::to_string(2 * l) + ",\"Gamma\")");
    ASSERT_LT(gamma, log.size());
    EXPECT_EQ(StudyPaneDrawCount(log, "TextOut", 0, log.size()), 2u);
    EXPECT_LT(StudyPaneDrawFind(log, "SetBkMode(2)"), alpha);
    const std::string paper = "SetBkColor(" + ColorText(chart.Data().colors[0]) + ")";
    EXPECT_LT(StudyPaneDrawFind(log, "SetTextColor(0x000000FF)", StudyPaneDrawFind(log, "draw A")),
              alpha);
    EXPECT_LT(StudyPaneDrawFind(log, paper, StudyPaneDrawFind(log, "draw A")), alpha);
    EXPECT_LT(StudyPaneDrawFind(log, "SetTextColor(0x0000FF00)", alpha), gamma);

    pane->hoveredLabel = 2;
    log = DrawLog();
    const size_t hovered = StudyPaneDrawFind(log, "TextOut(" + x + "," + std::to_string(2 * l));
    const size_t highlightText = StudyPaneDrawFind(
        log, "SetTextColor(" + ColorText(ui::GetSysColor(ui::kColorHighlightText)) + ")");
    const size_t highlight = StudyPaneDrawFind(
        log, "SetBkColor(" + ColorText(ui::GetSysColor(ui::kColorHighlight)) + ")");
    EXPECT_LT(StudyPaneDrawFind(log, "TextOut"), highlightText);
    EXPECT_LT(highlightText, hovered);
    EXPECT_LT(highlight, hovered);

    pane->showNames = 0;
    log = DrawLog();
    EXPECT_EQ(StudyPaneDrawFind(log, "TextOut"), log.size());
}

TEST_F(StudyPaneDrawTest, ANameLabelIsHitOnItsRowLeftOfItsTitlesEnd) {
    LineStudy& a = AddLine("A");
    a.title = "Alpha";
    LineStudy& b = AddLine("B");
    b.titleShown = 0;
    LineStudy& c = AddLine("C");
    c.title = "Gamma";
    const int32_t l = chart.Data().lineHeight;
    const int32_t m = chart.Data().spaceWidth;
    ui::EnsureGuiApplication();
    ui::ImageContext probe(1, 1);
    probe.SelectFont(chart.Data().GetFont());
    const int32_t alphaEnd = m + probe.GetTextExtent("Alpha").cx;
    const int32_t gammaEnd = m + probe.GetTextExtent("Gamma").cx;
    ASSERT_GT(l, 0);

    struct Case {
        int32_t x, y, study;
    };
    const Case cases[] = {
        {0, 0, 0},
        {alphaEnd - 1, l - 1, 0},
        {alphaEnd, 0, -1},  // the title's end is
                            // outside
        {-20, 3, 0},        // left of the margin still counts
        {1, -3, 0},         // above the top: the first row
        {1, l, -1},         // a row without a title
        {1, l + l / 2, -1},
        {gammaEnd - 1, 2 * l, 2},
        {gammaEnd, 2 * l + 1, -1},
        {1, 3 * l - 1, 2},
        {1, 3 * l, -1},  // beyond the last study
        {1, 100 * l, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pane->HitTestNameLabel(c.x, c.y), c.study) << c.x << "," << c.y;
    }
    pane->RemoveStudiesFrom(0);
    EXPECT_EQ(pane->HitTestNameLabel(0, 0), -1);
}

// The close on the right scale and the volume on the left, each over
// its own range: every point of each line lies where its own scale puts it.
TEST_F(StudyPaneDrawTest, EachLineLiesOnItsOwnScale) {
    LineStudy& price = AddLine("Close");
    price.style.m_penColor = 0xC00000;
    price.style.m_penWidth = 1;
    auto made = std::make_unique<LineStudy>(&chart.Root(), &chart.Data(), 2);
    made->name = "Volume";
    made->scaleFlags = CStudy::kScaleLeft | CStudy::kScaleOwnRange;
    made->format = 0;
    LineStudy& volume = static_cast<LineStudy&>(*pane->AddStudy(std::move(made)));
    volume.style.m_penColor = 0x0000C0;
    const CStudyInputList inputs = chart.InputsForLoading();
    ASSERT_TRUE(volume.SetInputFromList(inputs, inputs.IndexOf(&chart.Root(), 4)));
    chart.Data().leftScaleInUse = 1;
    LoadBars(140);
    ASSERT_GT(volume.valueScale.low, price.valueScale.high);

    const ui::Bitmap picture = pane->RenderClient();
    const int32_t top = 2 * chart.Data().lineHeight;  // below the name labels
    int checkedPrice = 0, checkedVolume = 0, volumeSeen = 0;
    // Lines run newest first, so a point is drawn where a segment leaves it
    // for the bar before.
    for (int32_t i = timeScale.firstVisibleBar + 1; i <= timeScale.lastVisibleBar; ++i) {
        const int32_t x = timeScale.BarToX(i);
        for (LineStudy* study : {&price, &volume}) {
            const CSeries& line = *study->GetOutput(0);
            if (IsNoValue(line.GetValue(i)) || IsNoValue(line.GetValue(i - 1))) continue;
            const int32_t y = pane->ScaleOf(*study).ValueToY(&study->valueScale, line.GetValue(i));
            if (y < top || y >= kPaneHeight) continue;
            if (study == &price) {
                ++checkedPrice;
                EXPECT_EQ(picture.At(x, y), price.style.m_penColor) << i;
            } else {
                ++checkedVolume;
                volumeSeen += picture.At(x, y) == volume.style.m_penColor;
            }
        }
    }
    EXPECT_GT(checkedPrice, 30);
    // The price line, drawn after the volume, may cross a few of its points.
    EXPECT_GT(volumeSeen, checkedVolume * 8 / 10);

    SaveScreenshot(*pane, "study_pane.png");
}

}  // namespace
}  // namespace pane_test
