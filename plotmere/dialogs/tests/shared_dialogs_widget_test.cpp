/*
 * Opens a range of shared dialogs on real Qt widgets, with sample values filled in, so that their
 * look can be checked and captured. Most cases build a dialog on the stack, set its Values() and
 * hand it to Shoot together with the scripted service and an image name. The status text window
 * takes another path: it is created without a modal run, looked up among Qt's top-level widgets,
 * and destroyed by the test. The auto print case also installs fake printers for its duration.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <memory>
#include <string>

#include "platform/ui/gdi/gui_application.h"
#include "plotmere/dialogs/conditions/dlg_conditional_coloring.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/other/dlg_fan_line.h"
#include "plotmere/dialogs/other/dlg_find.h"
#include "plotmere/dialogs/other/dlg_password.h"
#include "plotmere/dialogs/other/dlg_quick_load_tab.h"
#include "plotmere/dialogs/other/dlg_status_text.h"
#include "plotmere/dialogs/other/dlg_web_page.h"
#include "plotmere/dialogs/other/dlg_web_pages.h"
#include "plotmere/dialogs/printing/auto_print_dialogs.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/dialogs/settings/dlg_batch_print.h"
#include "plotmere/dialogs/settings/dlg_settings.h"
#include "plotmere/dialogs/tests/fake_printers.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using testing::DialogServiceScope;
using testing::ExpectTidyLayout;
using testing::SaveScreenshot;
using testing::ScriptedDialogService;
using testing::Shoot;

// The scope refers to the service, so the service is declared first and outlives it. Both members
// are built before the constructor body runs, and the body makes sure a GUI application exists
// before a test creates widgets.
class SharedDialogsWidgetTest : public ::testing::Test {
protected:
    SharedDialogsWidgetTest() { platform::ui::EnsureGuiApplication(); }

    ScriptedDialogService service;
    DialogServiceScope scope{service};
};

TEST_F(SharedDialogsWidgetTest, SmallSharedDialogsAsOpened) {
    CDlgAskAgain ask(true);
    ask.SetQuestion("This Workspace has been modified.\nDo you want to save it?");
    Shoot(service, ask, "ask_again_dialog.png");
    CDlgAskAgain prompt(false);
    prompt.SetQuestion("Replace the list?");
    Shoot(service, prompt, "ask_again_without_cancel_dialog.png");

    CDlgFanLine fan;
    Shoot(service, fan, "fan_line_dialog.png");
    CDlgFind find;
    find.Values().text = "Calculate";
    Shoot(service, find, "find_dialog.png");
    CDlgPassword password;
    Shoot(service, password, "password_dialog.png");
    CDlgQuickLoadTab tab;
    tab.Values() = {"New", 0xFF6666, "/home/user/QPM User Files/Tech.pmw"};
    Shoot(service, tab, "quick_load_tab_dialog.png");
    CDlgWebPage page;
    page.Values().address = "http://127.0.0.1:3991/";
    Shoot(service, page, "web_page_dialog.png");
    CDlgWebPages pages;
    pages.Values().names = {"News", "Filings", "Profile"};
    pages.Values().selected = 1;
    Shoot(service, pages, "web_pages_dialog.png");
}

TEST_F(SharedDialogsWidgetTest, ConditionalColoringAsOpened) {
    CDlgConditionalColoring dialog;
    dialog.Values().use = 1;
    for (const char* name : {"Option Rank", "Change", "Volume"}) {
        // The list owns its sets through unique_ptr, so the name is filled in first; after the
        // move the local pointer is null.
        auto set = std::make_unique<NamedConditionSet>();
        set->name = name;
        dialog.Values().sets.push_back(std::move(set));
    }
    Shoot(service, dialog, "conditional_coloring_dialog.png");
}

TEST_F(SharedDialogsWidgetTest, SettingsFamilyAsOpened) {
    CDlgSettings settings;
    settings.Values().askSave = 1;
    settings.Values().autoPrintWorkspace = "/home/user/QPM User Files/Daily.pmw";
    settings.Values().perPageIndex = 3;
    Shoot(service, settings, "settings_dialog.png");

    CDlgAutoChart chart;
    chart.Values().seconds = 10;
    Shoot(service, chart, "auto_chart_dialog.png");

    CDlgBatchPrint batch;
    batch.Values().batch = {"New Highs", "Technology"};
    batch.Values().reports = {"Gainers", "Losers", "New Highs", "Tech", "Technology"};
    Shoot(service, batch, "batch_print_dialog.png");
}

TEST_F(SharedDialogsWidgetTest, AutoPrintFamilyAsOpened) {
    testing::FakePrinters printers;
    // The installed service is the address of a local. The printers are declared before both
    // dialogs, so they are destroyed after them.
    platform::ui::SetPrintDialogService(&printers);
    CAutoPrintDialog report;
    report.Values().workspace = "/home/user/QPM User Files/Daily.pmw";
    report.Values().perPage = 4;
    Shoot(service, report, "auto_print_dialog.png");

    CAutoPrintCustomDialog custom;
    custom.Values().title = "Custom Auto Print";
    custom.Values().symbols = {"IBM", "MSFT", "ORCL"};
    custom.Values().perPage = 0;
    custom.Values().columns = 3;
    custom.Values().rows = 2;
    Shoot(service, custom, "auto_print_custom_dialog.png");
    // Clears the pointer while the fake printers still exist; otherwise it would dangle once the
    // test returns.
    platform::ui::SetPrintDialogService(nullptr);
}

// Text is set once before the window exists and once while it is open, which covers both the
// initial fill and the live update.
TEST_F(SharedDialogsWidgetTest, StatusTextIsAFramelessLine) {
    CDlgStatusText status;
    status.SetText("Importing IBM");
    status.Create();
    QDialog* window = nullptr;
    // The test has no pointer to the native window, so it searches by object name. The visibility
    // check skips hidden widgets of the same name, and the cast gives null for a widget that is
    // not a QDialog.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "294" && widget->isVisible()) {
            window = qobject_cast<QDialog*>(widget);
        }
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    ExpectTidyLayout(*window, status.Decl());
    auto* text = window->findChild<QLabel*>("1290");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Importing IBM");
    status.SetText("Importing MSFT");
    // Reads through the label pointer found earlier, so the new text must land in the existing
    // label and not in a replacement.
    EXPECT_EQ(text->text(), "Importing MSFT");
    SaveScreenshot(*window, "status_text_dialog.png");
    // Comes last because the window and label pointers must not be used once the window is
    // destroyed.
    status.DestroyWindow();
}

}  // namespace
}  // namespace dialogs
