/*
 * Exercises the named colour table and the colour combo filled from it without a real window:
 * items are read back by index, and painting goes to a recording context or an in-memory image.
 * Item positions follow from the fill: table rows first, then colours added by SetColor, then
 * "More..." last, so each added colour moves "More..." down by one. A scripted dialog service
 * answers for the colour dialog and has to be in scope before "More..." is chosen.
 */
#include "plotmere/dialogs/controls/color_combo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/recording_context.h"
#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/dialogs/tests/test_colors.h"

namespace dialogs {
namespace {

using platform::ui::COLORREF;
using platform::ui::MakeRgb;

using testing::kYellow;
constexpr COLORREF kDarkGray = MakeRgb(128, 128, 128);

TEST(NamedColorsTest, TableHoldsEveryColourOnceWithItsExactName) {
    const auto table = NamedColors();
    ASSERT_EQ(table.size(), 108u);
    // The set drops duplicates, so ending with as many values as there are rows proves that no
    // colour occurs twice, "Transparent" included.
    std::set<COLORREF> values;
    for (const NamedColor& row : table) values.insert(row.color);
    EXPECT_EQ(values.size(), 108u);
    EXPECT_EQ(table[0].name, "Black");
    EXPECT_EQ(table[15].name, "Purple");
    EXPECT_EQ(table[15].color, MakeRgb(153, 0, 204));
    EXPECT_EQ(table[98].name, "90%Black");
    EXPECT_EQ(table[98].color, MakeRgb(25, 25, 25));
    EXPECT_EQ(table[106].name, "10%Black");
    EXPECT_EQ(table[107].name, "Transparent");
    EXPECT_EQ(table[107].color, platform::ui::kColorNone);
    EXPECT_EQ(ColorName(MakeRgb(1, 2, 3)), "Custom");
}

TEST(NamedColorsTest, ContrastTextIsBlackOverLightAndWhiteOverDark) {
    EXPECT_EQ(ContrastTextColor(kYellow), 0u);
    EXPECT_EQ(ContrastTextColor(kDarkGray), 0u);  // 128 > 127
    // 127 is the lightest grey that still gets white text, because the limit has to be exceeded
    // and not just reached.
    EXPECT_EQ(ContrastTextColor(MakeRgb(127, 127, 127)), 0xFFFFFFu);
    EXPECT_EQ(ContrastTextColor(MakeRgb(0, 0, 128)), 0xFFFFFFu);
}

TEST(ColorComboTest, FillOffersTransparentOnlyWhenAllowed) {
    CColorCombo combo;
    combo.Fill();
    ASSERT_EQ(combo.GetCount(), 108);
    // With "Transparent" left out, the other 107 rows take items 0 to 106 and "More..." becomes
    // item 107, which makes 108.
    EXPECT_EQ(combo.GetItemData(106), MakeRgb(229, 229, 229));
    EXPECT_EQ(combo.GetItemData(107), CColorCombo::kMoreItem);

    combo.SetAllowTransparent(true);
    // The new setting is followed by another Fill, which replaces the old items instead of
    // appending to them: 108 rows plus "More..." give 109.
    combo.Fill();
    ASSERT_EQ(combo.GetCount(), 109);
    EXPECT_EQ(combo.GetItemData(107), platform::ui::kColorNone);
    EXPECT_EQ(combo.GetItemData(108), CColorCombo::kMoreItem);
}

TEST(ColorComboTest, AColourNotInTheTableIsAddedOnceBeforeMore) {
    CColorCombo combo;
    combo.Fill();
    combo.SetColor(MakeRgb(1, 2, 3));
    // The unknown colour takes index 107, where "More..." was, and pushes "More..." to 108.
    ASSERT_EQ(combo.GetCount(), 109);
    EXPECT_EQ(combo.GetCurSel(), 107);
    EXPECT_EQ(combo.GetItemData(107), MakeRgb(1, 2, 3));
    EXPECT_EQ(combo.GetItemData(108), CColorCombo::kMoreItem);

    // Black moves the selection away first, so the next call has to find the item added before
    // instead of adding a second one.
    combo.SetColor(0);
    combo.SetColor(MakeRgb(1, 2, 3));
    EXPECT_EQ(combo.GetCount(), 109);
    EXPECT_EQ(combo.GetCurSel(), 107);

    // Without allow-transparent, "none" becomes an item of its own.
    combo.SetColor(platform::ui::kColorNone);
    EXPECT_EQ(combo.GetCount(), 110);
    EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), platform::ui::kColorNone);
}

TEST(ColorComboTest, MessagesExchangeTheColour) {
    CColorCombo combo;
    combo.Fill();
    EXPECT_EQ(combo.HandleMessage(CColorCombo::kMsgSetColor, kYellow), 1);
    EXPECT_EQ(combo.GetCurSel(), 4);
    EXPECT_EQ(combo.HandleMessage(CColorCombo::kMsgGetColor, 0), static_cast<intptr_t>(kYellow));
    // A message the combo does not handle is answered with 0.
    EXPECT_EQ(combo.HandleMessage(0x0400 + 3, 0), 0);
}

TEST(ColorComboTest, MoreAsksTheColourDialogAndACancelKeepsThePreviousColour) {
    testing::ScriptedDialogService service;
    testing::DialogServiceScope scope(service);
    CColorCombo combo;
    combo.Fill();
    // Yellow is item 4, the selection that a cancelled "More..." has to return to.
    combo.SetColor(kYellow);

    combo.OnSelChange(107);  // "More...", cancelled
    EXPECT_EQ(service.colorAsks, 1);
    EXPECT_EQ(combo.GetColor(), kYellow);
    EXPECT_EQ(combo.GetCurSel(), 4);

    service.colorAnswer = MakeRgb(10, 20, 30);
    // "More..." is still item 107 because the cancel added nothing; the answered colour now goes
    // in ahead of it.
    combo.OnSelChange(107);
    EXPECT_EQ(combo.GetColor(), MakeRgb(10, 20, 30));
    EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), MakeRgb(10, 20, 30));
    EXPECT_EQ(combo.GetItemData(combo.GetCount() - 1), CColorCombo::kMoreItem);

    combo.OnSelChange(1);
    EXPECT_EQ(combo.GetColor(), MakeRgb(0, 0, 255));
    // An index below or past the list is ignored, so the blue of item 1 stays.
    combo.OnSelChange(-1);
    combo.OnSelChange(500);
    EXPECT_EQ(combo.GetColor(), MakeRgb(0, 0, 255));
}

TEST(ColorComboTest, ItemsPaintInTheirColourWithTheNameInContrast) {
    CColorCombo combo;
    combo.Fill();
    // The extra colour makes item 107 "Custom" and item 108 "More..." for the draws below.
    combo.SetColor(MakeRgb(1, 2, 3));
    platform::ui::RecordingContext log;
    combo.DrawItem(log, {{0, 0, 100, 20}, 4, kOdaDrawEntire, 0});
    combo.DrawItem(log, {{0, 0, 100, 20}, 107, kOdaDrawEntire, 0});
    combo.DrawItem(log, {{0, 0, 100, 20}, 108, kOdaDrawEntire, 0});
    const auto texts = log.Calls("ExtTextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("\"Yellow\""), std::string::npos);
    EXPECT_NE(texts[1].find("\"Custom\""), std::string::npos);
    EXPECT_NE(texts[2].find("\"More...\""), std::string::npos);
    EXPECT_EQ(log.Calls("SetTextColor")[0], "SetTextColor(0x00000000)");
    EXPECT_EQ(log.Calls("SetTextColor")[1], "SetTextColor(0x00FFFFFF)");
}

TEST(ColorComboTest, SelectionFrameIsInvertedAndAnUnselectDrawsItAway) {
    CColorCombo combo;
    combo.Fill();
    platform::ui::ImageContext dc(60, 20);
    const platform::ui::Rect r{0, 0, 60, 20};
    combo.DrawItem(dc, {r, 4, kOdaDrawEntire, kOdsSelected});  // Yellow
    EXPECT_EQ(dc.GetPixel(55, 10), kYellow);
    // Yellow (255, 255, 0) inverted is (0, 0, 255), so blue marks the frame; yellow at x = 1 shows
    // that it is one pixel wide.
    EXPECT_EQ(dc.GetPixel(0, 10), MakeRgb(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(59, 19), MakeRgb(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(1, 10), kYellow);
    // Inverting the same pixels again restores them, so this draw relies on the frame already
    // being in dc.
    combo.DrawItem(dc, {r, 4, kOdaSelect, 0});
    EXPECT_EQ(dc.GetPixel(0, 10), kYellow);
    EXPECT_EQ(dc.GetPixel(59, 19), kYellow);
}

TEST(ColorComboTest, SortedOrderGoesByBrightness) {
    // A negative result sorts the first colour ahead of the second: black before yellow, dark grey
    // before white, red before blue.
    EXPECT_EQ(CColorCombo::CompareItem(kYellow, kYellow), 0);
    EXPECT_LT(CColorCombo::CompareItem(0, kYellow), 0);
    EXPECT_GT(CColorCombo::CompareItem(0xFFFFFF, kDarkGray), 0);
    EXPECT_LT(CColorCombo::CompareItem(MakeRgb(255, 0, 0), MakeRgb(0, 0, 255)), 0);
}

}  // namespace
}  // namespace dialogs
