/*
 * Checks the built-in chart colour themes and the property sheet that applies them. The first
 * tests read the theme tables and drive the sheet object directly, without showing it. The
 * ColorSheet tests open the real Qt dialog through EditChartColors, with a scripted menu and
 * dialog service in place of the user. PickThemeThenPress must therefore be called before
 * EditChartColors, which runs the script while the sheet is open.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QTabWidget>

#include "platform/ui/dialog_service.h"
#include "platform/ui/menu_runner.h"
#include "plotmere/charts/themes/color_property_sheet.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/dialogs/engine/qt/owner_drawn_widgets.h"

using platform::ui::COLORREF;
using platform::ui::kColorNone;

namespace {

struct ThemeSpot {
    // The color member is an index into the theme's array, so a spot can name an entry by plain
    // number, as the one for 28 does.
    int32_t command;
    size_t color;
    COLORREF value;
};

// A few colours of each theme as users know them.
TEST(ColorThemes, EachThemeHasItsColours) {
    const ThemeSpot spots[] = {
        {kThemeDefault, kColorBackgroundStart, 0xCCFFFF},
        {kThemeDefault, kColorGrid, 0xE5E5E5},
        {kThemeDefault, kColorCrosshairs, 0x0000FF},
        {kThemeDefault, kColorLineHigh, kColorNone},
        {kThemeCrt, kColorBackgroundStart, 0x000000},
        {kThemeCrt, kColorOhlcBars, 0x00FF00},
        {kThemeCrt, kColorGrayedLabel, 0x000080},
        {kThemeCrt, kColorHeikinAshiDown, 0x000000},
        {kThemePastel, kColorBackgroundEnd, 0xFFFF99},
        {kThemePastel, kColorAnchorLine, 0xFF0000},
        {kThemePastel, kColorTimeScaleOdd, 0x33CCCC},
        {kThemePastel, 28, 0xFFFF99},
        {kThemePlain, kColorEquivolumeAbove, 0xC0C0C0},
        {kThemePlain, kColorEquivolumeBelow, 0x808080},
        {kThemePlain, kColorLineLow, kColorNone},
        {kThemePlain, kColorHeikinAshiUp, 0x00FF00},
        {0, kColorBackgroundStart, 0xCCFFFF},  // any other command: Default
    };
    for (const ThemeSpot& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot.command << " colour " << spot.color);
        EXPECT_EQ(GetThemeColors(spot.command)[spot.color], spot.value);
    }
    // Compares addresses: the default theme must be the same object, not an equal copy.
    EXPECT_EQ(&GetThemeColors(kThemeDefault), &DefaultThemeColors());
}

// Every colour of a chart a user has changed, so nothing passes by chance.
ThemeColors UserColors() {
    ThemeColors colors;
    // Each index gets its own non-zero value, such as 0x010101 for colour 0 and 0x1B1B1B for
    // colour 26, so a colour that lands at the wrong index or is not written shows up.
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = 0x010101 * static_cast<COLORREF>(i + 1);
    return colors;
}

// Applying a theme in the sheet gives colours 0 to 26 of the theme; the
// rest (the Heikin-Ashi colours too) stay the chart's.
TEST(ColorThemes, EachThemeAppliedGivesItsColoursUpTo26) {
    for (int32_t command : {kThemeDefault, kThemeCrt, kThemePastel, kThemePlain}) {
        SCOPED_TRACE(command);
        CColorPropertySheet sheet;
        sheet.SetColors(UserColors());
        sheet.OnCommand(command);
        // Starts from the chart's colours, as an edit does, so entries the sheet does not write
        // keep them.
        ThemeColors result = UserColors();
        sheet.GetColors(result);
        const ThemeColors& theme = GetThemeColors(command);
        for (size_t i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i], i < kThemeAppliedCount ? theme[i] : UserColors()[i]) << i;
        }
    }
}

TEST(ColorThemes, TheSheetEditsThirtyColoursOnThreePages) {
    CColorPropertySheet sheet;
    size_t fields = 0;
    for (const CColorPage* page : sheet.GetPages()) fields += page->Fields().size();
    EXPECT_EQ(fields, 30u);
    ThemeColors none;
    // Starting from zeros reveals which entries the sheet writes. UserColors holds no zero, so the
    // entries still 0 afterwards, 27 to 32, are those the sheet has no field for.
    none.fill(0);
    sheet.SetColors(UserColors());
    sheet.GetColors(none);
    for (size_t i = 0; i < none.size(); ++i) {
        EXPECT_EQ(none[i], i >= 27 && i <= 32 ? 0u : UserColors()[i]) << i;
    }
}

// Answers at once with the preset command instead of waiting for a user, and counts how often a
// menu was asked for.
class ScriptedMenu final : public platform::ui::MenuRunner {
public:
    uint32_t choice = 0;
    int shown = 0;
    uint32_t Track(const platform::ui::Menu&, uint32_t, platform::ui::Point,
                   platform::ui::WindowHandle) override {
        ++shown;
        return choice;
    }
};

class ScriptedDialogs final : public platform::ui::DialogService {
public:
    std::function<int32_t(QDialog&)> runModal;
    // Without a script the dialog ends with 2, the number the Cancel button goes by in these
    // tests.
    int32_t RunModal(QDialog& dialog) override { return runModal ? runModal(dialog) : 2; }
};

class ColorSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // The services are held outside the fixture and point at its members, so TearDown must
        // clear them before those members are destroyed.
        platform::ui::SetDialogService(&dialogs);
        platform::ui::SetMenuRunner(&menu);
    }
    void TearDown() override {
        platform::ui::SetDialogService(nullptr);
        platform::ui::SetMenuRunner(nullptr);
    }

    // Shows the sheet, picks a theme with its "Theme" button and ends it with
    // the given button.
    void PickThemeThenPress(uint32_t theme, int32_t button) {
        menu.choice = theme;
        // Only stores the script; it runs later, inside EditChartColors. The button number is
        // captured by value because this call has returned by then, while menu, onShown and the
        // geometry fields are reached through the fixture.
        dialogs.runModal = [=, this](QDialog& dialog) {
            // Shown first so that the layout has placed the buttons before their geometry is read.
            dialog.show();
            // Widgets are looked up by object name, which holds the control's number as decimal
            // text.
            auto* themeButton = dialog.findChild<QAbstractButton*>("32787");
            EXPECT_NE(themeButton, nullptr);
            // A fatal assertion cannot be used in a lambda that returns a value, so the missing
            // button is reported above and the script leaves by hand.
            if (!themeButton) return 2;
            // Copied into the fixture so that the test can compare positions after the sheet has
            // closed.
            themeGeometry = themeButton->geometry();
            cancelGeometry = dialog.findChild<QAbstractButton*>("2")->geometry();
            dialogWidth = dialog.width();
            themeButton->click();
            // Runs between the theme's click and the closing button, so a hook sees the sheet with
            // the theme already applied.
            onShown(dialog);
            dialog.findChild<QAbstractButton*>(QString::number(button))->click();
            return dialog.result();
        };
    }

    ScriptedDialogs dialogs;
    ScriptedMenu menu;
    std::function<void(QDialog&)> onShown = [](QDialog&) {};
    QRect themeGeometry;
    QRect cancelGeometry;
    int dialogWidth = 0;
};

TEST_F(ColorSheet, PlainThenOkSetsTheChartButKeepsItsHeikinAshiColours) {
    ThemeColors chart = UserColors();
    PickThemeThenPress(kThemePlain, 1);
    EXPECT_EQ(EditChartColors(chart), 1);
    EXPECT_EQ(menu.shown, 1);
    EXPECT_EQ(chart[kColorEquivolumeAbove], 0xC0C0C0u);
    EXPECT_EQ(chart[kColorBackgroundStart], 0xFFFFFFu);
    EXPECT_EQ(chart[kColorHeikinAshiUp], UserColors()[kColorHeikinAshiUp]);
    EXPECT_EQ(chart[30], UserColors()[30]);

    // The button is Cancel's size and height, mirrored to the left edge.
    EXPECT_EQ(themeGeometry.size(), cancelGeometry.size());
    EXPECT_EQ(themeGeometry.y(), cancelGeometry.y());
    // In a dialog 400 wide with Cancel at x 300 and 75 wide, 25 remain to its right, so the theme
    // button must start at x 25.
    EXPECT_EQ(themeGeometry.x(), dialogWidth - (cancelGeometry.x() + cancelGeometry.width()));
}

TEST_F(ColorSheet, CrtThenCancelLeavesTheChartAlone) {
    ThemeColors chart = UserColors();
    PickThemeThenPress(kThemeCrt, 2);
    EXPECT_EQ(EditChartColors(chart), 0);
    // The theme was applied inside the sheet before Cancel, so this shows that the sheet's colours
    // reach the chart only on OK.
    EXPECT_EQ(chart, UserColors());
}

// The shown combos follow the theme; the picture of the sheet is kept as an
// artifact beside the test program.
TEST_F(ColorSheet, ShownCombosFollowTheThemeAndTheSheetIsPictured) {
    // The default background is 0xCCFFFF, so the black expected below can only come from the theme
    // picked in the sheet.
    ThemeColors chart = DefaultThemeColors();
    onShown = [](QDialog& dialog) {
        auto* background = dialog.findChild<dialogs::ColorComboWidget*>("1087");
        // A failure here leaves only the hook; the script still presses its button and closes the
        // sheet.
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->Model().GetColor(), 0x000000u);  // CRT's black
        // Only the grid and the high and low lines may be left out.
        auto offersNone = [&](int id) {
            auto* combo = dialog.findChild<dialogs::ColorComboWidget*>(QString::number(id));
            // A missing combo counts as offering nothing, which fails the first loop below instead
            // of dereferencing null.
            if (combo == nullptr) return false;
            for (int32_t i = 0; i < combo->Model().GetCount(); ++i) {
                if (combo->Model().GetItemData(i) == kColorNone) return true;
            }
            return false;
        };
        for (int id : {1095, 1085, 1086}) EXPECT_TRUE(offersNone(id)) << id;
        for (int id : {1081, 1087, 1096, 1092}) EXPECT_FALSE(offersNone(id)) << id;
        EXPECT_NE(dialog.findChild<QTabWidget*>(), nullptr);
        const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
        // Saving a picture does not create its folder, so that is made first; mkpath also succeeds
        // when the folder is already there.
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + "/colors_sheet.png"));
    };
    PickThemeThenPress(kThemeCrt, 1);
    EXPECT_EQ(EditChartColors(chart), 1);
    EXPECT_EQ(chart[kColorBackgroundStart], 0x000000u);
}

}  // namespace
