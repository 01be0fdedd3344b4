// The drawing compositions the built-in studies share, as the pens and brushes
// they select in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/plot/display_types.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

using Lines = std::vector<std::string>;
namespace ui = platform::ui;

// Four different colours, so that a logged selection tells whether it belongs to the upper level,
// the lower level, the study's style or the caller.
constexpr ui::COLORREF kStudyDrawingUpper = 0x00FF00;
constexpr ui::COLORREF kStudyDrawingLower = 0x0000FF;
constexpr ui::COLORREF kStyle = 0xFF0000;
constexpr ui::COLORREF kCaller = 0x123456;

// Puts one pass-through study on a chart of 40 bars and logs what the shared drawing functions do
// on a recording context.
class StudyDrawing : public StudyTest {
protected:
    void SetUp() override {
        // The bars go in before the fit, so the rig is fitted to a chart that already has its
        // data.
        chart.Load(MakeSyntheticBars(40, 12), 40);
        study.style.m_penColor = kStyle;
        rig.Fit(study);
    }
    // Runs the drawing on the rig's context; the pens and brushes it
    // selected, leaving out the caller's put back.
    template <class Draw>
    Lines Selections(Draw draw) {
        // The log is left in place on return, so a test can go on to count the MoveTo and LineTo
        // calls of the same drawing.
        ui::RecordingContext& dc = rig.Context();
        dc.SelectPen(ui::Pen{ui::kPsDot, 1, kCaller});
        dc.SelectBrush(ui::Brush::Hatched(ui::kHsCross, kCaller));
        // Clearing here drops the caller's two selections just made, along with the log of an
        // earlier drawing.
        dc.ClearLog();
        // The optional can be dereferenced because the fixture's study sits on a chart; the next
        // test shows the case that gives no context.
        draw(*StudyPlotContext(study, dc, rig.PaneRect(), rig.Scale(), rig.TimeScale()));
        Lines out;
        for (const std::string& line : dc.Log()) {
            const bool select = line.starts_with("SelectPen") || line.starts_with("SelectBrush");
            // A restored pen or brush is recognised by the caller's colour alone, so no drawing
            // under test may use that colour.
            if (select && line.find(ui::ColorText(kCaller)) == std::string::npos)
                out.push_back(line);
        }
        return out;
    }

    // Members are built in declaration order, so the study is on the chart before the rig is made
    // from it.
    PassThroughStudy& study = chart.Add<PassThroughStudy>(0, &chart.Root());
    DrawingRig rig{chart};
};

TEST_F(StudyDrawing, ThePlotContextIsTheStudysScaleOnTheChart) {
    ui::RecordingContext& dc = rig.Context();
    const auto ctx = StudyPlotContext(study, dc, rig.PaneRect(), rig.Scale(), rig.TimeScale());
    ASSERT_TRUE(ctx.has_value());
    // Addresses are compared because the context must refer to the study's own scale and the
    // chart's own data, not to copies with equal values.
    EXPECT_EQ(&ctx->valueScale, &study.valueScale);
    EXPECT_EQ(&ctx->chart, &chart.Data());
    EXPECT_EQ(&ctx->timeScale, &rig.TimeScale());
    // With neither input nor chart there is nothing to plot on, and the result is empty.
    PassThroughStudy alone(nullptr, nullptr, 5);
    EXPECT_FALSE(StudyPlotContext(alone, dc, rig.PaneRect(), rig.Scale(), rig.TimeScale()));
}

// Close prices lie around 100: levels at 101 and 99 shade above and below.
// A level line runs from the pane's left edge, where no bar lies; the
// shading is every other line.
TEST_F(StudyDrawing, LevelsShowByTheirMode) {
    const CSeries& out = *study.GetOutput(0);
    struct Case {
        int32_t mode;
        bool lines;
        bool shaded;
    };
    // The last two rows are bare numbers in place of named modes; they must draw as little as
    // kNone does.
    const Case cases[] = {
        {LevelDisplay::kNone, false, false},
        {LevelDisplay::kLines, true, false},
        {LevelDisplay::kLinesAndShading, true, true},
        {LevelDisplay::kShading, false, true},
        {1, false, false},
        {7, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        const LevelDisplay levels{test.mode, 101.0, 99.0, kStudyDrawingUpper, kStudyDrawingLower};
        const Lines selections = Selections([&](const plot::PlotContext& ctx) {
            DrawLevelDisplay(ctx, levels, {&out, nullptr});
        });
        const ui::RecordingContext& dc = rig.Context();
        // Each match adds one, so both level lines together give two.
        size_t fromLeft = 0;
        for (const std::string& line : dc.Calls("MoveTo"))
            fromLeft += line.starts_with("MoveTo(0,");
        EXPECT_EQ(fromLeft, test.lines ? 2u : 0u);
        // With lines alone there are two starts at the left edge and no more than two LineTo
        // calls, so the comparison is false. Shading adds further LineTo calls; with shading alone
        // the count at the left edge is zero and a single LineTo is enough.
        EXPECT_EQ(dc.Calls("LineTo").size() > fromLeft, test.shaded);
        if (test.lines) {
            // The assertion guards the two index reads below. The level pens come first, upper
            // then lower, whether or not shading follows.
            ASSERT_GE(selections.size(), 2u);
            EXPECT_EQ(selections[0], SelectPenLine(kStudyDrawingUpper));
            EXPECT_EQ(selections[1], SelectPenLine(kStudyDrawingLower));
        }
    }
}

TEST_F(StudyDrawing, TheZeroLineIsOneLineUnlessTransparent) {
    EXPECT_EQ(
        Selections([](const plot::PlotContext& ctx) { DrawZeroLine(ctx, kStudyDrawingLower); }),
        Lines{SelectPenLine(kStudyDrawingLower)});
    EXPECT_EQ(rig.Context().Calls("LineTo").size(), 1u);
    EXPECT_TRUE(Selections([](const plot::PlotContext& ctx) {
                    DrawZeroLine(ctx, ui::kColorNone);
                }).empty());
    // Reads the log of the transparent drawing just above, since Selections cleared the earlier
    // one.
    EXPECT_TRUE(rig.Context().Calls("LineTo").empty());
}

// A study offering the line types draws a bar code from a damaged layout as
// its line; a study offering all draws the histogram.
TEST_F(StudyDrawing, DisplayTypesByWhatTheStudyOffers) {
    const CSeries& out = *study.GetOutput(0);
    const plot::DisplayBands bands{101.0, 99.0, kStudyDrawingUpper, kStudyDrawingLower};
    // The first three types must fall back to the plain line, giving the same single pen as
    // kDisplayLine.
    for (const int32_t type : {plot::kDisplayHistogram, plot::kDisplayStair, plot::kDisplayColumns,
                               plot::kDisplayLine}) {
        SCOPED_TRACE(type);
        const Lines lineOnly = Selections([&](const plot::PlotContext& ctx) {
            DrawDisplayType(ctx, out, study.style, type, bands, DisplayChoices::kLineTypes);
        });
        EXPECT_EQ(lineOnly, Lines{SelectPenLine(kStyle)});
    }
    // Leaving out the last argument takes the default choices, under which the bars are filled
    // with a brush and no pen is selected.
    const Lines histogram = Selections([&](const plot::PlotContext& ctx) {
        DrawDisplayType(ctx, out, study.style, plot::kDisplayHistogram, bands);
    });
    EXPECT_EQ(histogram, Lines{"SelectBrush(solid," + ui::ColorText(kStyle) + ")"});
    const Lines bandsAndLine = Selections([&](const plot::PlotContext& ctx) {
        DrawDisplayType(ctx, out, study.style, plot::kDisplayBands, bands,
                        DisplayChoices::kLineTypes);
    });
    // Bands count among the line types, so they are drawn, and the study's own line comes after
    // both levels. The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(bandsAndLine, (Lines{SelectPenLine(kStudyDrawingUpper),
                                   SelectPenLine(kStudyDrawingLower), SelectPenLine(kStyle)}));
}

}  // namespace
