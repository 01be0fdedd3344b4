/*
 * Checks how the style combos, sample buttons and colour list paint themselves, without opening a
 * window. Items are drawn straight into an image, where single pixels and colour counts are
 * compared, or into a recording context, where the drawing calls are inspected. Combos and lists
 * receive an item rectangle, index, action and state, while sample buttons receive only a
 * rectangle and take their look from the style set on them. Many expected numbers follow from the
 * size of the rectangle.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/dialogs/controls/color_list_box.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/controls/style_combos.h"
#include "plotmere/dialogs/tests/test_colors.h"

namespace dialogs {
namespace {

using platform::ui::COLORREF;
using platform::ui::ImageContext;
using platform::ui::Rect;

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
// A background that none of the sample styles use, so untouched pixels can be told from drawn
// ones.
constexpr COLORREF kGrey = 0xC0C0C0;

// Counts exact matches only; a pixel blended with its neighbours would not be included.
int32_t CountInk(const ImageContext& dc, COLORREF ink) {
    int32_t n = 0;
    for (int32_t y = 0; y < dc.Height(); ++y) {
        for (int32_t x = 0; x < dc.Width(); ++x) n += dc.GetPixel(x, y) == ink;
    }
    return n;
}

// Joins the recorded text calls without a separator, so an empty result means that no text was
// drawn.
std::string Texts(const platform::ui::RecordingContext& log) {
    std::string all;
    for (const std::string& line : log.Calls("TextOut")) all += line;
    return all;
}

TEST(StyleCombosTest, FillAddsTheItemValues) {
    CPenStyleCombo pen;
    CMarkerCombo marker;
    CFillStyleCombo fill;
    pen.Fill();
    marker.Fill();
    fill.Fill();
    EXPECT_EQ(pen.GetCount(), 6);
    EXPECT_EQ(marker.GetCount(), 5);
    EXPECT_EQ(fill.GetCount(), 8);
    EXPECT_EQ(fill.GetItemData(7), 7);
    // Index 8 is one past the last of the eight items, and asking for its data gives -1.
    EXPECT_EQ(fill.GetItemData(8), -1);
}

TEST(StyleCombosTest, TheNoStyleItemsReadNone) {
    CPenStyleCombo pen;
    CMarkerCombo marker;
    CFillStyleCombo fill;
    pen.Fill();
    marker.Fill();
    fill.Fill();
    struct Case {
        const CStyleCombo* combo;
        int32_t none;
        int32_t other;
    };
    // The item without a style sits at a different index in each combo: 5 for pens, 0 for markers,
    // 7 for fills. A second item from each combo shows that the others draw no text.
    for (const Case& c : {Case{&pen, 5, 0}, Case{&marker, 0, 1}, Case{&fill, 7, 0}}) {
        platform::ui::RecordingContext none;
        c.combo->DrawItem(none, {{0, 0, 80, 18}, c.none, kOdaDrawEntire, 0});
        // The x position 40 is the middle of the 80 pixel wide item.
        EXPECT_EQ(Texts(none), "TextOut(40,2,\"(none)\")");
        platform::ui::RecordingContext other;
        c.combo->DrawItem(other, {{0, 0, 80, 18}, c.other, kOdaDrawEntire, 0});
        EXPECT_EQ(Texts(other), "");
    }
}

TEST(StyleCombosTest, PenItemsDrawTheirPatternAcrossTheMiddle) {
    CPenStyleCombo pen;
    pen.Fill();
    ImageContext solid(40, 18);
    pen.DrawItem(solid, {{0, 0, 40, 18}, 0, kOdaDrawEntire, 0});
    // A solid pen one pixel thick fills a single row over the full width, hence 40 pixels, in row
    // 18 / 2 = 9.
    EXPECT_EQ(CountInk(solid, 0), 40);
    EXPECT_EQ(solid.GetPixel(0, 9), 0u);
    ImageContext dotted(40, 18);
    pen.DrawItem(dotted, {{0, 0, 40, 18}, 2, kOdaDrawEntire, 0});
    const int32_t dots = CountInk(dotted, 0);
    // The limits leave the exact pattern open: there must be some ink, but less than the 40 pixels
    // of the solid line, so gaps are proved.
    EXPECT_GT(dots, 5);
    EXPECT_LT(dots, 40);
}

TEST(StyleCombosTest, MarkerItemsDrawTheMarkerAtTheCentre) {
    CMarkerCombo marker;
    marker.Fill();
    ImageContext dc(40, 18);
    marker.DrawItem(dc, {{0, 0, 40, 18}, 1, kOdaDrawEntire, 0});
    EXPECT_EQ(dc.GetPixel(20, 9), 0u);
    // The exact count of 256 also rules out other black ink, such as an outline around the item.
    EXPECT_EQ(CountInk(dc, 0), 16 * 16);  // a square of item height - 2
}

TEST(StyleCombosTest, FillItemsUseTheComboFillColour) {
    CFillStyleCombo fill;
    fill.Fill();
    fill.SetFillColor(kGreen);
    ImageContext solid(40, 18);
    fill.DrawItem(solid, {{0, 0, 40, 18}, 0, kOdaDrawEntire, 0});
    EXPECT_EQ(solid.GetPixel(20, 9), kGreen);
    EXPECT_EQ(solid.GetPixel(0, 0), 0u);  // the outline
    ImageContext hatched(40, 18);
    fill.DrawItem(hatched, {{0, 0, 40, 18}, 2, kOdaDrawEntire, 0});
    const int32_t ink = CountInk(hatched, kGreen);
    EXPECT_GT(ink, 10);
    // Inside a one pixel outline, a 40 by 18 item has 38 * 16 = 608 pixels. A hatch must leave
    // some of them uncoloured.
    EXPECT_LT(ink, 38 * 16);
}

TEST(StyleCombosTest, FocusedItemsGetTheFocusRectangle) {
    CPenStyleCombo pen;
    pen.Fill();
    ImageContext dc(40, 18);
    pen.DrawItem(dc, {{0, 0, 40, 18}, 5, kOdaDrawEntire, kOdsFocus});
    // The focus rectangle is dotted, so black and white alternate along the top edge.
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
    EXPECT_EQ(dc.GetPixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(2, 0), 0u);
}

TEST(SampleButtonsTest, WithoutAStyleNothingIsDrawn) {
    ImageContext dc(60, 20, kGrey);
    CLineSampleButton().DrawItem(dc, {0, 0, 60, 20});
    CSlopeLineSampleButton().DrawItem(dc, {0, 0, 60, 20});
    CBoxSampleButton().DrawItem(dc, {0, 0, 60, 20});
    // All 1200 pixels keep the grey, so a button without a style does not even paint a background.
    EXPECT_EQ(CountInk(dc, kGrey), 60 * 20);
}

TEST(SampleButtonsTest, LineSampleDrawsThePenAndOneMarker) {
    CPlotStyle style;
    style.m_penColor = kRed;
    style.m_penWidth = 1;
    style.m_markerType = kMarkerSquare;
    style.m_markerSize = 5;
    style.m_markerColor = kBlue;
    CLineSampleButton button;
    button.SetStyle(&style);
    ImageContext dc(60, 20, kGrey);
    button.DrawItem(dc, {0, 0, 60, 20});
    EXPECT_EQ(dc.GetPixel(0, 10), kRed);
    EXPECT_EQ(dc.GetPixel(59, 10), kRed);
    EXPECT_EQ(dc.GetPixel(30, 10), kBlue);
    // The square marker of size 5 covers 5 * 5 = 25 pixels. It is drawn over the line and hides 5
    // of its 60 pixels, which leaves 55 red ones.
    EXPECT_EQ(CountInk(dc, kBlue), 25);
    EXPECT_EQ(CountInk(dc, kRed), 55);

    // The button was given a pointer to the style, so this change shows at the next draw without
    // another SetStyle.
    style.m_penStyle = platform::ui::kPsNull;
    ImageContext markerOnly(60, 20, kGrey);
    button.DrawItem(markerOnly, {0, 0, 60, 20});
    EXPECT_EQ(CountInk(markerOnly, kRed), 0);
    EXPECT_EQ(CountInk(markerOnly, kBlue), 25);
}

TEST(SampleButtonsTest, SlopeSampleRisesInOneColourAndFallsInTheOther) {
    CSlopeLineStyle style;
    style.m_risingColor = kGreen;
    style.m_fallingColor = kRed;
    style.m_markerType = kMarkerSquare;
    style.m_markerSize = 3;
    style.m_risingMarkerColor = kBlue;
    style.m_fallingMarkerColor = 0x00FFFF;
    CSlopeLineSampleButton button;
    button.SetStyle(&style);
    ImageContext dc(80, 20, kGrey);
    button.DrawItem(dc, {0, 0, 80, 20});
    // The sample goes up from the bottom left and down to the bottom right. With a width of 80 the
    // markers sit halfway along each slope, at x 20 and x 60.
    EXPECT_EQ(dc.GetPixel(1, 19), kGreen);
    EXPECT_EQ(dc.GetPixel(78, 19), kRed);
    EXPECT_EQ(dc.GetPixel(20, 10), kBlue);
    EXPECT_EQ(dc.GetPixel(60, 10), 0x00FFFFu);
}

TEST(SampleButtonsTest, BoxSampleIsInsetByThePenWidth) {
    CBoxStyle style;
    style.m_penWidth = 3;
    style.m_penColor = kRed;
    style.m_fillColor = kGreen;
    CBoxSampleButton button;
    button.SetStyle(&style);
    ImageContext dc(60, 30, kGrey);
    button.DrawItem(dc, {0, 0, 60, 30});
    // A pen width of 3 leaves a margin on both sides: x 1 is still background, x 3 is on the
    // outline, and x 58 lies beyond the right edge at 60 - 3 = 57.
    EXPECT_EQ(dc.GetPixel(1, 15), kGrey);
    EXPECT_EQ(dc.GetPixel(3, 15), kRed);
    EXPECT_EQ(dc.GetPixel(30, 15), kGreen);
    EXPECT_EQ(dc.GetPixel(58, 15), kGrey);
}

TEST(ColorListBoxTest, RowsAreOwnedAndEditedByIndex) {
    CColorListBox list;
    EXPECT_EQ(list.AddItem("x > 0", kGreen, platform::ui::kColorNone), 0);
    EXPECT_EQ(list.AddItem("x < 0", kRed, 0), 1);
    EXPECT_EQ(list.InsertItem(1, "x = 0", kBlue, platform::ui::kColorNone), 1);
    // An index past the end appends, so 99 becomes 3. The rows are now "x > 0", "x = 0", "x < 0",
    // "last".
    EXPECT_EQ(list.InsertItem(99, "last", 0, 0), 3);
    EXPECT_EQ(list.GetItem(2)->text, "x < 0");
    EXPECT_TRUE(list.DeleteItem(0));
    // The first deletion moved the remaining rows up by one, so the valid indexes are 0 to 2 and 3
    // is refused.
    EXPECT_FALSE(list.DeleteItem(3));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(0)->text, "x = 0");
    EXPECT_EQ(list.GetItem(3), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ColorListBoxTest, SwatchIsOneSquareOrTwoHalves) {
    CColorListBox list;
    // With kColorNone as second colour the swatch is a single square; a real second colour splits
    // it.
    list.AddItem("one", kGreen, platform::ui::kColorNone);
    list.AddItem("two", kRed, kBlue);
    ImageContext dc(100, 36);
    list.DrawItem(dc, {{0, 0, 100, 18}, 0, kOdaDrawEntire, 0});
    list.DrawItem(dc, {{0, 18, 100, 36}, 1, kOdaDrawEntire, kOdsSelected});
    // The swatch is as wide as the row is high: x 17 still belongs to the 18 pixel square, and x
    // 18 is background.
    EXPECT_EQ(dc.GetPixel(0, 0), kGreen);
    EXPECT_EQ(dc.GetPixel(17, 17), kGreen);
    EXPECT_EQ(dc.GetPixel(18, 9), 0xFFFFFFu);
    // The second row starts at y 18, so y 20 is near its top and y 34 near its bottom. Selection
    // colours the rest of the row, but the swatch keeps its own colours.
    EXPECT_EQ(dc.GetPixel(5, 20), kRed);
    EXPECT_EQ(dc.GetPixel(5, 34), kBlue);
    EXPECT_EQ(dc.GetPixel(95, 30), kHighlightColor);
}

TEST(ColorListBoxTest, ARowOutsideTheListDrawsOnlyTheBackground) {
    CColorListBox list;
    platform::ui::RecordingContext log;
    // The list is empty, so even index 0 is outside it. The single fill is the background; a
    // swatch would need another one.
    list.DrawItem(log, {{0, 0, 100, 18}, 0, kOdaDrawEntire, 0});
    EXPECT_EQ(log.Calls("FillSolidRect").size(), 1u);
    EXPECT_TRUE(log.Calls("ExtTextOut").empty());
}

}  // namespace
}  // namespace dialogs
