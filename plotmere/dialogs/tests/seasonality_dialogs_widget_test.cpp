// The seasonality window's three dialogs on real widgets as the window opens
// them with its defaults: laid out tidily, screenshots kept beside the test
// program.
#include <gtest/gtest.h>

#include "platform/ui/gdi/gui_application.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_colors.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_lines.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

class SeasonalityDialogsWidgetTest : public ::testing::Test {
protected:
    // Real widgets need the application object first, so it is created before a test constructs
    // any dialog.
    SeasonalityDialogsWidgetTest() { platform::ui::EnsureGuiApplication(); }

    testing::ScriptedDialogService service;
    // Declared after service so that it is destroyed first and never leaves a dangling pointer
    // installed.
    testing::DialogServiceScope scope{service};
};

TEST_F(SeasonalityDialogsWidgetTest, AsOpened) {
    CDlgSeasonality properties;
    // Values are filled before Shoot because the dialog has to open with them.
    properties.Values() = {15, 0, 5, 14};
    testing::Shoot(service, properties, "seasonality_dialog.png");

    CDlgSeasonalityColors colors;
    colors.Values() = {0xFFFF00, 0x336666, 0x660000, 0x660000, 1,
                       0xFF6666, 0x3366FF, 0,        0x00FF00, 0x0000FF};
    testing::Shoot(service, colors, "seasonality_colors_dialog.png");

    CDlgSeasonalityLines lines;
    // A reference into the dialog, so the assignments below reach it directly. Fields that are not
    // set here, such as the widths of firstHalf and historical, keep their defaults and are shown
    // that way.
    SeasonalityLinesValues& v = lines.Values();
    v.showHistory = 1;
    v.onlyHighlighted = 1;
    v.seasonality.m_penColor = 0xFF99CC;
    v.seasonality.m_penWidth = 5;
    v.firstHalf.m_penColor = 0x0000FF;
    v.lastHalf.m_penColor = 0x0033CC;
    v.lastHalf.m_penWidth = 3;
    v.highlighted.m_penColor = 0xFF0000;
    v.highlighted.m_penWidth = 3;
    v.historical.m_penColor = 0xFFFF00;
    testing::Shoot(service, lines, "seasonality_lines_dialog.png");
}

}  // namespace
}  // namespace dialogs
