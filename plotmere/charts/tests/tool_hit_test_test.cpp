// Hit tests of drawing-tool lines on the pane of tool_picture.h (bar b at
// x = 4b - 38, price p at y = 38 - p): within t + 4 pixels of the line as
// drawn, and only where it is drawn.
#include <gtest/gtest.h>

#include "plotmere/charts/tests/line_tool_test_support.h"
#include "plotmere/charts/tests/tool_picture.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_group.h"
#include "plotmere/charts/tools/line_tool_ids.h"

namespace tool_picture {
namespace {

struct HitCase {
    const char* name;
    CToolLine line;
    int32_t x;
    int32_t y;
    bool hit;
};

CToolLine WithMarkers(CToolLine line, int32_t size) {
    line.style.m_markerType = kMarkerSquare;
    line.style.m_markerSize = size;
    return line;
}

TEST_F(ToolPicture, APointHitsALineWithinItsToleranceAndFourPixels) {
    const CToolLine segment = Line(CToolLine::kSegment, 12, 10, 16, 18);    // y 24 at x 18
    const CToolLine rightRay = Line(CToolLine::kRay, 18, 20, 20, 16);       // y 26 at x 50
    const CToolLine leftRay = Line(CToolLine::kRay, 20, 16, 16, 20);        // y 14 at x 10
    const CToolLine extended = Line(CToolLine::kExtended, 14, 10, 18, 12);  // y 24 at x 50
    const CToolLine level = Line(CToolLine::kLevel, 20, 30, 20, 30);        // y 8 from x 42
    const CToolLine vertical = Line(CToolLine::kSegment, 14, 10, 14, 20);   // x 18, y 18 .. 28
    const CToolLine upRay = Line(CToolLine::kRay, 16, 10, 16, 20);  // x 26, y 28 up to the high
    const HitCase cases[] = {
        // A width-1 line without markers: t = 1, T = 5.
        {"segment, 3 px below", segment, 18, 27, true},
        {"segment, 3 px above", segment, 18, 21, true},
        {"segment, 5 px above", segment, 18, 19, false},
        {"segment, past its right end", segment, 30, 14, false},
        {"segment with markers of 9: T = 13", WithMarkers(segment, 9), 18, 36, true},
        {"segment with markers of 9, 13 px off", WithMarkers(segment, 9), 18, 37, false},
        {"segment with no pen: t is the marker size, not the width",
         [&] {
             CToolLine line = WithMarkers(segment, 2);
             line.style.m_penStyle = platform::ui::kPsNull;
             line.style.m_width = 9;
             return line;
         }(),
         18, 30, false},
        {"right ray beyond its second anchor", rightRay, 50, 29, true},
        {"right ray, 5 px off", rightRay, 50, 31, false},
        {"right ray behind its first anchor", rightRay, 26, 22, false},
        {"left ray beyond its second anchor", leftRay, 10, 17, true},
        {"left ray, 5 px off", leftRay, 10, 19, false},
        {"left ray behind its first anchor", leftRay, 50, 26, false},
        {"left ray whose second anchor is out of view, as it isn't drawn",
         Line(CToolLine::kRay, 14, 10, 9, 15), 10, 26, false},
        {"extended line beyond both anchors", extended, 50, 27, true},
        {"extended line, 5 px off", extended, 50, 29, false},
        {"level line right of its anchor", level, 50, 11, true},
        {"level line, 5 px off", level, 50, 13, false},
        {"level line left of its anchor", level, 38, 8, false},
        {"level line: the pen alone sets T, markers or not", WithMarkers(level, 9), 50, 13, false},
        {"vertical segment, 4 px beside", vertical, 22, 23, true},
        {"vertical segment, 5 px beside", vertical, 23, 23, false},
        {"vertical segment, 4 px above its top", vertical, 18, 14, true},
        {"vertical segment, 5 px above its top", vertical, 18, 13, false},
        {"vertical ray up to the value scale's high", upRay, 26, 0, true},
        {"vertical ray, 5 px below its anchor", upRay, 26, 33, false},
        {"vertical extended line at any height", Line(CToolLine::kExtended, 14, 10, 14, 20), 21, 39,
         true},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(Hit(c.line, c.x, c.y), c.hit) << c.name;
    }
}

TEST_F(ToolPicture, ALineThatIsNotDrawnIsNotHit) {
    CToolLine line = Line(CToolLine::kSegment, 12, 10, 16, 18);
    ASSERT_TRUE(Hit(line, 18, 24));
    line.flags |= CToolLine::kOffSeries;
    EXPECT_FALSE(Hit(line, 18, 24));
    line.flags = CToolLine::kSelected;
    EXPECT_FALSE(Hit(line, 18, 24));
}

}  // namespace
}  // namespace tool_picture

namespace {

using namespace line_tool_testing;

// A trend line and a default retracement (levels at bar 20) sharing the
// point (bar 20, 150): the first line and the first tool win, and a tool
// that is not drawn gives way to the one behind it.
TEST(LineToolGroupHitTest, TheFirstShownToolAndLineWin) {
    ToolScales s;
    CLineToolGroup group("IBM");
    for (const int32_t kind : {kToolTrendLine, kToolRetracement}) {
        auto tool = CreateLineTool(kind, s.timeScale.BarTime(10), 100, 10);
        s.MoveAnchor(*tool, 20, 150);
        ASSERT_EQ(s.SetAnchor(*tool, 20, 150), 1);
        group.AddTool(std::move(tool));
    }
    const auto hit = [&](int32_t x, int32_t y) {
        return group.HitTest(s.priceScale, s.timeScale, s.scale, x, y);
    };
    const CLineTool& retracement = *group.GetTool(1);
    const auto lineHit = [&](int32_t x, int32_t y) {
        return retracement.HitTest(s.priceScale, s.timeScale, s.scale, x, y);
    };
    EXPECT_EQ(hit(s.X(20), s.Y(150)), 0);
    EXPECT_EQ(lineHit(s.X(20), s.Y(150)), 0);  // its own trend line
    EXPECT_EQ(hit(s.X(40), s.Y(119.1)), 1);
    EXPECT_EQ(lineHit(s.X(40), s.Y(119.1)), 5);  // the 61.8 % level
    EXPECT_EQ(hit(s.X(40), s.Y(180)), -1);

    group.GetTool(0)->GetLine(0).flags |= CToolLine::kOffSeries;
    EXPECT_EQ(hit(s.X(20), s.Y(150)), 1);
}

}  // namespace
