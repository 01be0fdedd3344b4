/*
 * Checks CPlotStyle: resetting and copying, drawing lines and boxes with markers, and saving to
 * and loading from tagged records. FillStyle and ExpectFilled form a pair that the copy and file
 * tests share, so a value changed in one has to change in the other. The computed m_colors stays
 * outside all this: resetting, copying and loading leave the target's own entries in place. The
 * last test feeds damaged records to Load and then draws with whatever came out.
 */
#include "plotmere/core_ui/styles/plot_style.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"

namespace ui = platform::ui;

namespace {

constexpr ui::COLORREF kPlotStylePaper = 0xFFFFFF;
constexpr ui::COLORREF kLine = 0x0000FF;
constexpr ui::COLORREF kMark = 0xFF0000;

int32_t Count(const ui::ImageContext& dc, ui::COLORREF color) {
    int32_t n = 0;
    for (int32_t y = 0; y < dc.Height(); ++y) {
        for (int32_t x = 0; x < dc.Width(); ++x) n += dc.GetPixel(x, y) == color;
    }
    return n;
}

// Pen style 2, width 3, marker size 9 and m_conditional 1 differ from the reset values 0, 1, 7 and
// 0, so a field that was not carried over shows up.
void FillStyle(CPlotStyle& s) {
    s.m_penStyle = 2;
    s.m_penWidth = 3;
    s.m_penColor = 0x0102FF;
    s.m_markerType = kMarkerDiamond;
    s.m_markerSize = 9;
    s.m_markerColor = 0x00AA00;
    s.m_conditional = 1;
    s.m_levelSet.Add(CValueCondition(4, 70, 0, 0x33CC33));
    s.m_levelSet.Add(CValueCondition(9, 2, 0, 0x0000FF, 0xFFFFFF));
}

void ExpectFilled(const CPlotStyle& s) {
    EXPECT_EQ(s.m_penStyle, 2);
    EXPECT_EQ(s.m_penWidth, 3);
    EXPECT_EQ(s.m_penColor, 0x0102FFu);
    EXPECT_EQ(s.m_markerType, kMarkerDiamond);
    EXPECT_EQ(s.m_markerSize, 9);
    EXPECT_EQ(s.m_markerColor, 0x00AA00u);
    EXPECT_EQ(s.m_conditional, 1);
    ASSERT_EQ(s.m_levelSet.GetCount(), 2);
    EXPECT_EQ(s.m_levelSet.GetAt(0)->m_operator, 4);
    EXPECT_EQ(s.m_levelSet.GetAt(1)->m_operator, 9);
    EXPECT_EQ(s.m_levelSet.GetAt(1)->m_secondColor, 0xFFFFFF);
}

TEST(PlotStyleTest, ResetAndCopyLeaveWhatTheyDontOwn) {
    CPlotStyle s;
    FillStyle(s);
    s.m_colors = {1, 2, 3};
    // Resetting restores the pen, the marker and the switch, but the conditions behind the switch
    // stay.
    s.ResetValues();
    EXPECT_EQ(s.m_penStyle, 0);
    EXPECT_EQ(s.m_penWidth, 1);
    EXPECT_EQ(s.m_markerSize, 7);
    EXPECT_EQ(s.m_conditional, 0);
    EXPECT_EQ(s.m_levelSet.GetCount(), 2);
    EXPECT_EQ(s.m_colors.size(), 3u);

    CPlotStyle source;
    FillStyle(source);
    CPlotStyle dest;
    dest.m_colors = {7, 8};
    // These conditions must be replaced, not added to: ExpectFilled wants exactly the two of the
    // source.
    dest.m_levelSet.AddDefaultSet(6);
    dest.Copy(source);
    ExpectFilled(dest);
    EXPECT_EQ(dest.m_colors, (std::vector<ui::COLORREF>{7, 8}));
    // The copied conditions are objects of their own, so an edit in the source does not reach
    // them.
    source.m_levelSet.GetAt(0)->m_color = 0;
    EXPECT_EQ(dest.m_levelSet.GetAt(0)->m_color, 0x33CC33u);
    EXPECT_EQ(dest.GetMarkerProc(), &DrawDiamondMarker);
}

TEST(PlotStyleTest, PenStyleFiveDrawsOnlyTheMarkers) {
    CPlotStyle s;
    s.m_penStyle = ui::kPsNull;
    s.m_penColor = kLine;
    s.m_markerType = kMarkerSquare;
    s.m_markerSize = 3;
    s.m_markerColor = kMark;
    ui::ImageContext dc(40, 20, kPlotStylePaper);
    s.DrawLine(dc, 5, 10, 30, 10);
    EXPECT_EQ(Count(dc, kLine), 0);
    EXPECT_EQ(Count(dc, kMark), 2 * 9);
    EXPECT_EQ(dc.GetPixel(4, 9), kMark);
    EXPECT_EQ(dc.GetPixel(31, 11), kMark);
    EXPECT_EQ(dc.GetPixel(17, 10), kPlotStylePaper);

    // Without markers either, nothing at all.
    s.m_markerType = kMarkerNone;
    // The recording would list a pen selection as well, so an empty log means that not even a pen
    // was selected.
    ui::RecordingContext rec;
    s.DrawLine(rec, 0, 0, 9, 9);
    s.DrawBox(rec, 0, 0, 9, 9);
    EXPECT_TRUE(rec.Log().empty());
}

TEST(PlotStyleTest, LineThenMarkersAtBothEnds) {
    CPlotStyle s;
    s.m_penColor = kLine;
    s.m_markerType = kMarkerTriangle;
    s.m_markerSize = 5;
    s.m_markerColor = kMark;
    ui::ImageContext dc(40, 20, kPlotStylePaper);
    s.DrawLine(dc, 5, 10, 30, 10);
    EXPECT_EQ(dc.GetPixel(17, 10), kLine);
    EXPECT_EQ(dc.GetPixel(5, 10), kMark);  // the marker is drawn over the line
    // A size 5 triangle has rows 8 to 12 of widths 1, 3, 3, 5 and 5: the tip is at (30, 8), and
    // row 10 spans columns 29 to 31.
    EXPECT_EQ(dc.GetPixel(30, 8), kMark);
    EXPECT_EQ(dc.GetPixel(31, 10), kMark);
    EXPECT_EQ(dc.GetPixel(32, 10), kPlotStylePaper);
    EXPECT_EQ(dc.GetPen(), ui::Pen{});
}

TEST(PlotStyleTest, BoxOutlineThenCornerMarkersInOrder) {
    CPlotStyle s;
    s.m_penStyle = ui::kPsDash;
    s.m_penWidth = 2;
    s.m_penColor = kLine;
    s.m_markerType = kMarkerCircle;
    s.m_markerSize = 4;
    s.m_markerColor = kMark;
    ui::RecordingContext dc;
    s.DrawBox(dc, 10, 20, 30, 40);
    std::vector<std::string> calls;
    // Keeps the path, the ellipses and the selection of the dashed pen, style 1; other logged
    // calls are not part of what this test fixes.
    for (const auto& line : dc.Log()) {
        if (line.rfind("MoveTo", 0) == 0 || line.rfind("LineTo", 0) == 0 ||
            line.rfind("Ellipse", 0) == 0 || line.rfind("SelectPen(1", 0) == 0) {
            calls.push_back(line);
        }
    }
    // The outline starts at the top left and goes down the left side first. A marker of size 4
    // reaches 2 pixels to each side, so the one at (10, 20) is Ellipse(8,18,12,22).
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "SelectPen(1,2,0x000000FF)",
                         "MoveTo(10,20)",
                         "LineTo(10,40)",
                         "LineTo(30,40)",
                         "LineTo(30,20)",
                         "LineTo(10,20)",
                         "Ellipse(8,18,12,22)",
                         "Ellipse(8,38,12,42)",
                         "Ellipse(28,18,32,22)",
                         "Ellipse(28,38,32,42)",
                     }));
}

using PlotStyleFileTest = TaggedRecordTest;

TEST_F(PlotStyleFileTest, SavesNestedGroupsAndReloadsTheConditions) {
    CPlotStyle s;
    FillStyle(s);
    const auto bytes = Saved(s);
    // An outer group holds one group with the style's own fields and a second with the level set,
    // which starts with its count under tag 131. Just this beginning is spelled out; the
    // conditions after it are checked through the reload.
    const auto head = TaggedBytes()
                          .Begin()
                          .Begin()
                          .Int(138, 2)
                          .Int(139, 3)
                          .Int(140, 0x0102FF)
                          .Int(141, 3)
                          .Int(142, 9)
                          .Int(143, 0x00AA00)
                          .Int(144, 1)
                          .End()
                          .Begin()
                          .Int(131, 2)
                          .Get();
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ssize(head)), head);
    EXPECT_EQ(bytes.back(), 255);

    CPlotStyle back;
    back.m_colors = {5};
    Load(bytes, back);
    ExpectFilled(back);
    EXPECT_EQ(back.m_colors.size(), 1u);
}

TEST_F(PlotStyleFileTest, LoadKeepsFieldsWhoseItemsAreMissing) {
    // Tag 142 comes before 138 here, with an unknown string between them and an unknown group
    // after, so Load has to match by tag and step over the rest. Tag 77 lies behind the record.
    const auto bytes = TaggedBytes()
                           .Begin()
                           .Begin()
                           .Int(142, 11)
                           .String(500, "later field")
                           .Int(138, 4)
                           .Begin()
                           .Int(1, 1)
                           .End()
                           .End()
                           .End()
                           .Int(77, 1)
                           .Get();
    CPlotStyle s;
    FillStyle(s);
    CTaggedFile file;
    ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
    s.Load(file);
    EXPECT_EQ(s.m_markerSize, 11);
    EXPECT_EQ(s.m_penStyle, 4);
    EXPECT_EQ(s.m_penWidth, 3);
    EXPECT_EQ(s.m_markerColor, 0x00AA00u);
    // A record without its level-set group (an older writer) reads an empty set.
    EXPECT_EQ(s.m_levelSet.GetCount(), 0);
    // Load must stop right behind the outer group, so that the next item read is 77.
    ASSERT_NE(file.ReadItem(), nullptr);
    EXPECT_EQ(file.GetItem().GetTag(), 77);
}

}  // namespace

namespace {

// The loop holds no expectation of its own: the test passes if 1500 rounds of loading and drawing
// end normally. The fixed seed 4711 gives the same edits on each run, so a failing round can be
// repeated.
TEST_F(PlotStyleFileTest, RandomBytesNeverCrashLoadOrDrawing) {
    CPlotStyle seed;
    FillStyle(seed);
    const auto original = Saved(seed);
    std::mt19937 rng(4711);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = original;
        const int edits = 1 + static_cast<int>(rng() % 5);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const size_t at = rng() % bytes.size();
            if (rng() % 2 == 0) {
                bytes[at] = static_cast<uint8_t>(rng());
            } else {
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        CPlotStyle s;
        Load(bytes, s);
        ui::ImageContext dc(16, 16);
        s.DrawLine(dc, 2, 3, 12, 9);
        s.DrawBox(dc, 1, 1, 14, 14);
    }
}

}  // namespace
