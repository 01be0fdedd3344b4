/*
 * Sends keys, typed characters and menu commands to a chart with 300 bars and checks where they
 * end up: in the symbol entry, the scrolling, the crosshair, or a dialog that edits the chart. The
 * services are replaced by small recorders for typed text and for marks on the workspace. Dialogs
 * are played from a script queued beforehand, so a test must queue its turns before it sends the
 * message that opens them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/dialogs/chart/dlg_chart_offset.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/chart/study_check_dialogs.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/studies/base/study.h"

namespace chart_test {
namespace {

using dialogs::FakeControls;
using dialogs::testing::DialogTurns;

class ChartKeysTest : public ChartTest {
protected:
    ChartKeysTest() {
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        // Collects the characters in the order they arrive, so a test sees both what was passed on
        // and how often.
        GetViewServices().startSymbolEntry = [this](char typed) { typedKeys += typed; };
        Open("IBM");
        Load(300);
    }
    // A key press and its character are two separate messages, as in a window's message loop. A
    // character of 0 stands for a key that types nothing, and then just the key press is sent.
    void Key(uint32_t key, uint8_t character = 0, bool control = false, bool shift = false) {
        ui::DispatchKeyDown(*chart, key, control, shift);
        if (character) ui::DispatchChar(*chart, character);
    }

    int32_t modified = 0;
    std::string typedKeys;
};

// The symbol entry takes what the key types, never its key code.
TEST_F(ChartKeysTest, OnlyPrintableTextStartsTheSymbolEntry) {
    struct Case {
        const char* name;
        uint32_t key;
        uint8_t character;
        bool control;
        bool shift;
        const char* typed;
    };
    // Numpad 1 has the key code 0x61, which is also the letter a; taking key codes for text would
    // start a symbol with it. Ctrl+A types the control character 1 and space a blank, and neither
    // may start the entry. The last row shows that the character counts, since the key there is 4
    // but the text is $.
    const Case cases[] = {
        {"F1", ui::kVkF1, 0, false, false, ""},
        {"numpad 1 code", 0x61, 0, false, false, ""},
        {"Shift alone", ui::kVkShift, 0, false, true, ""},
        {"Ctrl+A", 'A', 0x01, true, false, ""},
        {"space", ' ', ' ', false, false, ""},
        {"a", 'A', 'a', false, false, "a"},
        {"Shift+A", 'A', 'A', false, true, "A"},
        {"7", '7', '7', false, false, "7"},
        {"Shift+4 types an index's $", '4', '$', false, true, "$"},
    };
    for (const Case& c : cases) {
        typedKeys.clear();
        Key(c.key, c.character, c.control, c.shift);
        EXPECT_EQ(typedKeys, c.typed) << c.name;
    }
}

// A pane that takes the keys (a click gives them) passes them to the chart,
// so a letter typed on the chart still starts the symbol.
TEST_F(ChartKeysTest, APaneGivenTheKeysPassesThemToTheChart) {
    ui::SetFocus(*chart->GetPane(0));
    // The pane does not keep the focus: by the time SetFocus returns, the chart has it.
    EXPECT_EQ(ui::GetFocus(), chart->GetHandle());
    typedKeys.clear();
    ui::Window* focus = ui::Window::FromHandle(ui::GetFocus());
    ASSERT_NE(focus, nullptr);
    // Sent to whichever window has the focus rather than to the chart directly, so the test
    // follows the way a real key press would go.
    ui::DispatchChar(*focus, 'k');
    EXPECT_EQ(typedKeys, "k");
}

TEST_F(ChartKeysTest, ArrowsScrollOrMoveTheCrosshairAndHomeGoesBack) {
    CTimeScale& scale = *chart->GetTimeScale();
    const int32_t last = scale.lastVisibleBar;
    // Left moves the bars left: later ones come into view.
    Key(ui::kVkLeft);
    Key(ui::kVkLeft);
    EXPECT_EQ(scale.lastVisibleBar, last + 2);
    Key(ui::kVkRight);
    EXPECT_EQ(scale.lastVisibleBar, last + 1);

    // The crosshair moves through the views' broadcast.
    GetViewServices().broadcastToViews = [this](uint32_t code, ui::LPARAM value) {
        chart->SendMessage(kWmViewBroadcast, code, value);
    };
    chart->Data().crosshairs = 1;
    scale.crosshairBar = 100;
    Key(ui::kVkRight, 0, true);
    EXPECT_EQ(scale.crosshairBar, 101);
    Key(ui::kVkLeft, 0, true);
    Key(ui::kVkLeft, 0, true);
    // From 100 one step right gives 101 and two steps left give 99. The visible range stays put,
    // because with Ctrl the arrows move the crosshair instead of scrolling.
    EXPECT_EQ(scale.crosshairBar, 99);
    EXPECT_EQ(scale.lastVisibleBar, last + 1);

    CStudy& price = *chart->GetBarPane()->FirstStudy();
    price.valueScale.autoScale = 0;
    CChartData& data = chart->Data();
    // A spacing away from the default tells the two Home keys apart: plain Home leaves it alone,
    // Ctrl+Home resets it.
    data.barSpacing = data.defaultBarSpacing + 3;
    Key(ui::kVkHome);
    EXPECT_EQ(scale.lastVisibleBar, last);
    EXPECT_EQ(price.valueScale.autoScale, 1);
    EXPECT_EQ(data.barSpacing, data.defaultBarSpacing + 3);
    Key(ui::kVkHome, 0, true);  // Reset
    EXPECT_EQ(data.barSpacing, data.defaultBarSpacing);
    // Only Home's turning the scaling back on marks: moving the view doesn't.
    EXPECT_EQ(modified, 1);
}

TEST_F(ChartKeysTest, TheCrosshairListEditsTheStudiesDataWindowRows) {
    SpyStudy& overlay = AddOverlaySpy();
    SpyStudy& inPane = AddPaneSpy();
    CStudy& price = *chart->GetBarPane()->FirstStudy();
    ASSERT_EQ(price.report, 1);
    {
        // Lives in its own block so that this script is gone before the second one below is set
        // up.
        DialogTurns turns;
        turns.Then(CDlgCrosshairs::IDD, [](FakeControls& c) {
            // The list runs over the whole chart: the price study, the overlay on it, and the
            // study in its own pane. Rows 0 and 2 are switched, so the overlay in the middle must
            // keep its flag.
            EXPECT_EQ(c.GetStrings(CStudyCheckDialog::kIdStudies).size(), 3u);
            c.ToggleCheck(CStudyCheckDialog::kIdStudies, 0);
            c.ToggleCheck(CStudyCheckDialog::kIdStudies, 2);
            c.Click(dialogs::kIdOk);
        });
        chart->SendMessage(kWmChartNotify, CChartWnd::kNotifyCrosshairStudies, 0);
        EXPECT_TRUE(turns.AllPlayed());
    }
    EXPECT_EQ(price.report, 0);
    EXPECT_EQ(overlay.report, 1);
    EXPECT_EQ(inPane.report, 0);
    // Two studies changed, but one confirmed dialog makes one mark.
    EXPECT_EQ(modified, 1);

    // A scale's list holds its own pane's studies only; Cancel keeps them.
    DialogTurns turns;
    turns.Then(CDlgCrosshairs::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetStrings(CStudyCheckDialog::kIdStudies).size(), 1u);
        // Switched before Cancel, so the unchanged flag afterwards shows that the change was
        // dropped.
        c.ToggleCheck(CStudyCheckDialog::kIdStudies, 0);
        c.Click(dialogs::kIdCancel);
    });
    chart->SendMessage(kWmChartNotify, CChartWnd::kNotifyScaleStudies,
                       static_cast<ui::LPARAM>(chart->GetPane(1)->RightScale().GetHandle()));
    EXPECT_EQ(inPane.report, 0);
    EXPECT_EQ(modified, 1);
}

TEST_F(ChartKeysTest, ChangeSymbolAndChartOffsetDialogs) {
    // Turns are played in the order they are queued, so the symbol dialog's comes first, like its
    // command below.
    DialogTurns turns;
    turns.Then(CDlgExpression::IDD, [](FakeControls& c) {
        // The dialog opens with the chart's present symbol filled in.
        EXPECT_EQ(c.GetText(CDlgExpression::kIdSymbol), "IBM");
        c.Type(CDlgExpression::kIdSymbol, "MSFT");
        c.Click(dialogs::kIdOk);
    });
    turns.Then(CDlgChartOffset::IDD, [](FakeControls& c) {
        c.Type(CDlgChartOffset::kIdOffset, "12");
        c.Click(dialogs::kIdOk);
    });
    chart->SendMessage(ui::kWmCommand, chart_ids::kChangeSymbol);
    EXPECT_EQ(chart->Data().symbol, "MSFT");
    chart->SendMessage(ui::kWmCommand, chart_ids::kChartOffset);
    EXPECT_EQ(chart->Data().chartOffset, 12);
    EXPECT_TRUE(turns.AllPlayed());
    // One mark for the symbol and one for the offset.
    EXPECT_EQ(modified, 2);
}

}  // namespace
}  // namespace chart_test
