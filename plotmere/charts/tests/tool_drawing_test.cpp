// Drawing-tool lines as pixels on the 60 x 40 pane of tool_picture.h (bar b
// at x = 4b - 38, price p at y = 38 - p, bars 10 to 24 in view), and as calls
// through the recording context where order and texts matter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/tests/line_tool_test_support.h"
#include "plotmere/charts/tests/tool_picture.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_group.h"
#include "plotmere/charts/tools/line_tool_ids.h"

namespace tool_picture {
namespace {

using Map = std::vector<std::string>;

// One expected picture: rows are compared with the image from pixel row top downwards, one
// character a pixel, with '.' for paper, 'b' for the rising colour and 'r' for the falling one.
struct PictureCase {
    const char* name;
    CToolLine line;
    int32_t top;
    Map rows;
};

// With 4 pixels a bar, the segment climbs from (10, 28) to (26, 20) and its last pixel is at x =
// 25, as a line drawn to a point leaves that point out. The ray loses 2 in price a bar, so at bar
// 24 it has come down to price 8, y = 30. The extended line is given with its later anchor first
// and is still blue: a sloped line takes its colour from its course from left to right, not from
// the order of its anchors.
TEST_F(ToolPicture, SlopedLinesGoBarByBarInTheColourOfTheirDirection) {
    const PictureCase cases[] = {
        {"segment (12, 10) to (16, 18): rising, its end point left out",
         Line(CToolLine::kSegment, 12, 10, 16, 18),
         19,
         {
             "............................................................",
             ".........................b..................................",
             ".......................bb...................................",
             ".....................bb.....................................",
             "...................bb.......................................",
             ".................bb.........................................",
             "...............bb...........................................",
             ".............bb.............................................",
             "...........bb...............................................",
             "..........b.................................................",
             "............................................................",
         }},
        {"ray (18, 20) through (20, 16): falling, on to the last visible bar",
         Line(CToolLine::kRay, 18, 20, 20, 16),
         17,
         {
             "............................................................",
             "..................................r.........................",
             "...................................rr.......................",
             ".....................................rr.....................",
             ".......................................rr...................",
             ".........................................rr.................",
             "...........................................rr...............",
             ".............................................rr.............",
             "...............................................rr...........",
             ".................................................rr.........",
             "...................................................rr.......",
             ".....................................................rr.....",
             ".......................................................rr...",
             ".........................................................r..",
             "............................................................",
         }},
        {"extended line through (14, 10) and (18, 12): first to last visible bar",
         Line(CToolLine::kExtended, 18, 12, 14, 10),
         22,
         {
             "............................................................",
             "........................................................bb..",
             "................................................bbbbbbbb....",
             "........................................bbbbbbbb............",
             "................................bbbbbbbb....................",
             "........................bbbbbbbb............................",
             "................bbbbbbbb....................................",
             "........bbbbbbbb............................................",
             "..bbbbbb....................................................",
             "............................................................",
         }},
    };
    // The cases share one image, so each starts by painting it over with paper. Once the band has
    // matched, it is painted over too, and whatever is left would be a stray pixel above or below
    // it.
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
        Draw(c.line);
        EXPECT_EQ(Rows(c.top, c.top + static_cast<int32_t>(c.rows.size())), c.rows);
        // Nothing outside the band shown.
        image.FillSolidRect({0, c.top, kWidth, c.top + static_cast<int32_t>(c.rows.size())},
                            kPaper);
        EXPECT_TRUE(Blank());
    }
}

TEST_F(ToolPicture, MarkersSitOnEveryBarInTheMarkerColour) {
    // Squares of 3 are centred on the line's point at each bar: bar 12 at (10, 28) covers columns
    // 9 to 11 and rows 27 to 29. They lie over the line, which shows only in the one pixel between
    // neighbours. Bar 16 gets its square too, although the line itself stops a pixel short of it.
    CToolLine line = Line(CToolLine::kSegment, 12, 10, 16, 18);
    line.style.m_markerType = kMarkerSquare;
    line.style.m_markerSize = 3;
    line.style.m_risingMarkerColor = kGreen;
    Draw(line);
    EXPECT_EQ(Rows(19, 30), (Map{
                                ".........................ggg................................",
                                ".........................ggg................................",
                                ".....................gggbggg................................",
                                ".....................ggg....................................",
                                ".................gggbggg....................................",
                                ".................ggg........................................",
                                ".............gggbggg........................................",
                                ".............ggg............................................",
                                ".........gggbggg............................................",
                                ".........ggg................................................",
                                ".........ggg................................................",
                            }));
}

// Both anchors on one bar: a segment spans them, a ray runs to the pane's
// edge on anchor 2's side, an extended line over the whole height; each
// falls (red) when anchor 2 lies below anchor 1.
TEST_F(ToolPicture, LinesOnOneBarAreVertical) {
    // Unlike a sloped segment, a vertical one includes both ends: prices 10 and 20 give y = 28 and
    // y = 18, which makes 11 pixels. Here the order of the anchors does decide the colour, as
    // there is no left to right to go by.
    Draw(Line(CToolLine::kSegment, 14, 10, 14, 20));  // x 18, y 18 .. 28
    Draw(Line(CToolLine::kRay, 16, 10, 16, 20));      // x 26, y 0 .. 28
    Draw(Line(CToolLine::kRay, 18, 10, 18, 5));       // x 34, y 28 .. 39
    Draw(Line(CToolLine::kExtended, 20, 10, 20, 5));  // x 42, y 0 .. 39
    // Reads one column from top to bottom as letters, since Rows only gives horizontal strips.
    const auto column = [&](int32_t x) {
        std::string c;
        for (int32_t y = 0; y < kHeight; ++y) c += Letter(image.GetPixel(x, y));
        return c;
    };
    EXPECT_EQ(column(18), std::string(18, '.') + std::string(11, 'b') + std::string(11, '.'));
    EXPECT_EQ(column(26), std::string(29, 'b') + std::string(11, '.'));
    EXPECT_EQ(column(34), std::string(28, '.') + std::string(12, 'r'));
    EXPECT_EQ(column(42), std::string(40, 'r'));

    // On an inverted scale the higher prices lie below: so does the ray.
    image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
    // Turning the scale over changes y from 38 - p to p + 1, so the ray now starts at 11 and runs
    // down to the bottom edge, 29 pixels. It stays blue because the colour follows the prices, not
    // the direction on the screen.
    scale.inverted = 1;
    Draw(Line(CToolLine::kRay, 16, 10, 16, 20));  // anchor 1 at y = 11
    EXPECT_EQ(column(26), std::string(11, '.') + std::string(29, 'b'));
}

TEST_F(ToolPicture, ASelectedLineHasHandlesOfSideTPlusSix) {
    CToolLine line = Line(CToolLine::kSegment, 12, 10, 16, 18);
    // The flag is added to those already set, as a line that lost its visible flag would draw
    // nothing at all.
    line.flags |= CToolLine::kSelected;
    image.SetTextColor(kBlack);
    Draw(line);
    // t = 1: squares of 7 centred on (10, 28) and (26, 20), under the line.
    EXPECT_EQ(Rows(16, 33), (Map{
                                "............................................................",
                                ".......................#######..............................",
                                ".......................#.....#..............................",
                                ".......................#.....#..............................",
                                ".......................#.b...#..............................",
                                ".......................bb....#..............................",
                                ".....................bb#.....#..............................",
                                "...................bb..#######..............................",
                                ".................bb.........................................",
                                ".......#######.bb...........................................",
                                ".......#.....bb.............................................",
                                ".......#...bb#..............................................",
                                ".......#..b..#..............................................",
                                ".......#.....#..............................................",
                                ".......#.....#..............................................",
                                ".......#######..............................................",
                                "............................................................",
                            }));

    // t = 9 with markers of 9: side 15, in the context's text colour, hollow;
    // the pen and brush are put back afterwards.
    line.style.m_markerType = kMarkerCircle;
    line.style.m_markerSize = 9;
    ui::RecordingContext dc;
    dc.SetTextColor(kGreen);
    // Setting the text colour is itself logged, so the log is cleared to make the first entry the
    // first call of the drawing.
    dc.ClearLog();
    Draw(line, dc);
    const Map log = dc.Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "SelectPen(0,1,0x00008000)");
    EXPECT_EQ(log[1], "SelectBrush(hollow)");
    // Side 15 puts the corner 7 pixels left of and above the anchor: 10 - 7 = 3 and 28 - 7 = 21.
    // The right and bottom edges of a rectangle are exclusive, hence 3 + 15 = 18 and 21 + 15 = 36.
    // The handle of the other anchor, (26, 20), follows in the same way.
    EXPECT_EQ(log[2], "Rectangle(3,21,18,36)");
    EXPECT_EQ(log[3], "Rectangle(19,13,34,28)");
    EXPECT_EQ(dc.GetPen(), ui::Pen{});
    EXPECT_EQ(dc.GetBrush(), ui::Brush{});
}

TEST_F(ToolPicture, ALevelLineRunsToTheLastVisibleBarAndIsLabelledAtTheRightEdge) {
    // Both anchors are the same point, so only the anchor's bar and price matter: bar 20 is x = 42
    // and price 30 is y = 8. Being flat, the line needs a single LineTo, to bar 24 at x = 58, even
    // with markers switched on. Equal prices count as rising, which is why the rising marker
    // colour is the one set here.
    CToolLine line = Line(CToolLine::kLevel, 20, 30, 20, 30);
    line.level = std::make_unique<CToolLevel>(61.8, kBlack);
    line.style.m_markerType = kMarkerSquare;
    line.style.m_markerSize = 1;
    line.style.m_risingMarkerColor = kGreen;
    ui::RecordingContext dc;
    Draw(line, dc);
    EXPECT_EQ(dc.Calls("MoveTo"), Map{"MoveTo(42,8)"});
    EXPECT_EQ(dc.Calls("LineTo"), Map{"LineTo(58,8)"});
    EXPECT_EQ(dc.Calls("TextOut"), Map{"TextOut(60,8,\"61.8% (30.00)\")"});
    // The alignment is changed for the label and put back to 0 afterwards, so that texts drawn
    // later in the same context are not shifted.
    EXPECT_EQ(dc.Calls("SetTextAlign"), (Map{"SetTextAlign(26)", "SetTextAlign(0)"}));

    // Pixels: the line in the rising colour, a marker on each bar from the anchor.
    line.level.reset();  // no label over the picture
    Draw(line);
    // Markers of one pixel stand on bars 20 to 24, at x = 42, 46, 50, 54 and 58. The last of them
    // marks the very pixel the line leaves out.
    EXPECT_EQ(Rows(8, 9)[0], "..........................................gbbbgbbbgbbbgbbbg.");

    line.level = std::make_unique<CToolLevel>(50, kBlack);
    // Without the price label the bracketed price disappears and only the percentage is left; a
    // whole percentage is written without decimals.
    line.level->priceLabel = 0;
    dc.ClearLog();
    Draw(line, dc);
    EXPECT_EQ(dc.Calls("TextOut"), Map{"TextOut(60,8,\"50%\")"});
}

TEST_F(ToolPicture, LinesOutOfViewOrNotShownDrawNothing) {
    // Replaces all flags instead of adding to them, so a case names exactly the flags it wants.
    // The line is taken by value, which leaves the shared segment as it was.
    const auto withFlags = [](CToolLine line, int32_t flags) {
        line.flags = flags;
        return line;
    };
    CToolLine level = Line(CToolLine::kLevel, 25, 30, 25, 30);
    level.level = std::make_unique<CToolLevel>(61.8, kBlack);
    const CToolLine segment = Line(CToolLine::kSegment, 12, 10, 16, 18);
    // The view covers bars 10 to 24, so bars 9 and 25 are the nearest ones outside it. The ray
    // pointing left draws nothing even though its first anchor, bar 14, is in view. The last two
    // cases use a segment that would be visible, which leaves the flags as the only reason for
    // drawing nothing; both are selected, so handles must stay away as well.
    const struct {
        const char* name;
        CToolLine line;
    } cases[] = {
        {"a ray whose first anchor lies right of the view", Line(CToolLine::kRay, 25, 10, 30, 20)},
        {"a segment left of the view", Line(CToolLine::kSegment, 2, 10, 9, 20)},
        {"a left-pointing ray whose second anchor is out of view",
         Line(CToolLine::kRay, 14, 10, 9, 20)},
        {"a level line past the last visible bar, label included", level},
        {"an anchor off the series",
         withFlags(segment, CToolLine::kVisible | CToolLine::kSelected | CToolLine::kOffSeries)},
        {"not visible", withFlags(segment, CToolLine::kSelected)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingContext dc;
        Draw(c.line, dc);
        // An empty log asks for more than an unchanged picture: the drawing has to give up before
        // it selects a pen or changes any other state of the context.
        EXPECT_EQ(dc.Log(), Map{});
    }
}

TEST_F(ToolPicture, AnchorsFarOutsideTheViewCostOnlyTheVisibleBars) {
    // A flat segment from a million bars back draws what one from bar 0 does.
    CToolLine far = Line(CToolLine::kSegment, -1000000, 10, 20, 10);
    far.style.m_markerType = kMarkerSquare;
    far.style.m_markerSize = 5;
    // Copied after the style is set, so the two lines differ in nothing but the bar of anchor 1.
    CToolLine near = far;
    near.anchor1.bar = 0;
    Draw(near);
    const Map expected = Rows(0, kHeight);
    image.FillSolidRect({0, 0, kWidth, kHeight}, kPaper);
    Draw(far);
    EXPECT_EQ(Rows(0, kHeight), expected);

    ui::RecordingContext dc;
    Draw(far, dc);
    // There are 15 bars in view, and that is the limit however far back the anchor lies; stepping
    // from bar -1000000 would log about a million calls.
    EXPECT_LE(dc.Calls("LineTo").size(), 15u);
    // The same for a level line and a ray anchored far back.
    CToolLine level = Line(CToolLine::kLevel, -1000000, 10, -1000000, 10);
    level.style = far.style;
    CToolLine ray = Line(CToolLine::kRay, -1000000, 10, -999999, 10);
    ray.style = far.style;
    // The context is shared by these lines, so its log is cleared before each of them. The limit
    // of 40 covers line and marker calls together for at most 15 bars, with some room, and fails
    // at once if the loop starts at the anchor.
    for (const CToolLine* line : {&level, &ray}) {
        dc.ClearLog();
        Draw(*line, dc);
        EXPECT_LE(dc.Calls("PatBlt").size() + dc.Calls("LineTo").size(), 40u);
    }
}

TEST_F(ToolPicture, EquivolumeBarsSitWhereTheTimeScalePutsThem) {
    // Nine volumes make bars 0 to 8 of unequal width, so x is no longer 4b - 38 and has to come
    // from the time scale, bar by bar.
    UseEquivolume({1, 3, 2, 6, 1, 4, 2, 2, 5});
    const CToolLine line = Line(CToolLine::kSegment, 2, 10, 8, 22);
    ui::RecordingContext dc;
    Draw(line, dc);
    // The segment gains 12 in price over 6 bars, 2 a bar, so y goes from 28 at bar 2 to 16 at bar
    // 8. The closing bracket is part of the text, which lets a call name simply be put in front.
    const auto at = [&](int32_t bar) {
        return std::to_string(time.BarToX(bar)) + "," + std::to_string(38 - (10 + 2 * (bar - 2))) +
               ")";
    };
    Map expected{"MoveTo(" + at(2)};
    for (int32_t bar = 3; bar <= 8; ++bar) expected.push_back("LineTo(" + at(bar));
    // Calls filters the log by name, so the two kinds are fetched separately and joined. The exact
    // comparison also rules out a second MoveTo, which would mean a break in the line.
    Map calls = dc.Calls("MoveTo");
    const Map lineTos = dc.Calls("LineTo");
    calls.insert(calls.end(), lineTos.begin(), lineTos.end());
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace tool_picture

namespace {

using namespace line_tool_testing;

// The default retracement through a group's Draw, with the recording context:
// one label per level at the pane's right edge.
TEST(LineToolGroupDrawing, RetracementLevelsAreLabelledWithTheirPrices) {
    ToolScales s;
    // The first anchor is at price 100 and the second at 150, and levels are measured back from
    // the second: 0% is 150, 100% is 100 and 38.2% is 150 - 0.382 * 50 = 130.90. Beyond 100% they
    // pass the first anchor, so 161.8% comes to 69.10.
    auto tool = CreateLineTool(kToolRetracement, s.timeScale.BarTime(10), 100, 10);
    s.MoveAnchor(*tool, 20, 150);
    // The anchors are set before the group takes the tool over, because the local pointer is empty
    // after the move. A failure here ends the test, as the labels below would have no meaning.
    ASSERT_EQ(s.SetAnchor(*tool, 20, 150), 1);
    CLineToolGroup group("IBM");
    group.AddTool(std::move(tool));
    platform::ui::RecordingContext dc;
    group.Draw(dc, {0, 0, 600, 204}, s.priceScale, s.timeScale, s.scale);
    // The y comes from the same price scale the group draws with, so the test fixes the prices,
    // the texts and the order of the levels rather than pixel rows.
    const auto label = [&](double price, const char* text) {
        return "TextOut(600," + std::to_string(s.Y(price)) + ",\"" + text + "\")";
    };
    EXPECT_EQ(dc.Calls("TextOut"), (std::vector<std::string>{
                                       label(150, "0% (150.00)"),
                                       label(130.9, "38.2% (130.90)"),
                                       label(125, "50% (125.00)"),
                                       label(119.1, "61.8% (119.10)"),
                                       label(100, "100% (100.00)"),
                                       label(69.1, "161.8% (69.10)"),
                                   }));
}

}  // namespace
