// What the frames' menus reach: each kind's print command in the File menu,
// printing its window, and the Window menu's way to every open window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_support/pdf_print_answers.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_select_window.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/browser/browser_view.h"
#include "plotmere/shell/browser/url_templates.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_menu.h"
#include "plotmere/shell/tests/browser_test_support.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/shell/tests/workspace_test_support.h"
#include "plotmere/windows/install_market_windows.h"

namespace shell_test {
namespace {

using namespace platform::ui;

// The popup of the menu bar titled so; null when there is none.
Menu* PopupOf(Menu& bar, const std::string& title) {
    for (int32_t i = 0; i < bar.GetItemCount(); ++i) {
        if (bar.ItemAt(i)->text == title) return bar.ItemAt(i)->popup.get();
    }
    return nullptr;
}

// The program's windows as start-up installs them, with the program's menu,
// in a workspace against the stand-in own server (the browser's pages). The
// toolkit's print dialogs they open keep its print system loaded for the rest
// of the process, so each case runs in a process of its own.
class PrintMenusProcessWide : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        ASSERT_NE(server.Server().WebPort(), 0);
        InstallChartView();
        InstallMarketWindows();
        InstallBrowserView(
            {"http://127.0.0.1:" + std::to_string(server.Server().WebPort()) + "/quote?s=%s",
             UserData() + "/URL.cfg"});
        WorkspaceContext context = Context();
        context.makeFrameMenu = MakeMainMenu;
        manager = std::make_unique<CWorkspaceManager>(context);
        manager->Attach(frame);
    }
    void TearDown() override {
        manager->CloseAllChildren();
        FreeUrlTemplates();
        WorkspaceTest::TearDown();
    }

    // The File menu the frame shows while the window is active, its items'
    // states updated as the menu bar does before it opens.
    Menu* FileMenuOf(CBaseFrame& window) {
        frame.MdiActivate(window);
        Menu* bar = frame.GetMenu();
        if (bar == nullptr) return nullptr;
        Menu* file = PopupOf(*bar, "&File");
        if (file != nullptr) UpdateMenuItems(frame, *file);
        return file;
    }

    server_test::ServerRunner server;
};

// The chart, the quote sheet and the browser each find their print command
// in the File menu, enabled, and it prints the window to a PDF file.
TEST_F(PrintMenusProcessWide, TheFileMenuPrintsTheActiveWindow) {
    struct Case {
        const char* name;
        CChildView* (*make)(CWorkspaceManager&);
        const char* caption;
    };
    const Case cases[] = {
        {"chart", [](CWorkspaceManager& m) { return m.NewChart(); }, "Print Chart..."},
        {"sheet", [](CWorkspaceManager& m) { return m.NewQuoteSheet(); }, "Print Quote Sheet..."},
        {"browser", [](CWorkspaceManager& m) { return m.CreateFrameOfKind(kViewKindBrowser); },
         "Print Web Page..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChildView* view = c.make(*manager);
        ASSERT_NE(view, nullptr);
        // The page in, so the browser prints it.
        if (auto* browser = dynamic_cast<CBrowserView*>(view)) WaitForPage(*browser);
        auto* window = dynamic_cast<CBaseFrame*>(view->GetParent());
        ASSERT_NE(window, nullptr);
        Menu* file = FileMenuOf(*window);
        ASSERT_NE(file, nullptr);
        const Menu::Item* print = file->FindItem(kPrintViewCommand);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->text, c.caption);
        EXPECT_FALSE(print->grayed);
        EXPECT_NE(file->FindItem(shell_ids::kPrintWorkspace), nullptr);

        const std::string pdf = PathOf(std::string(c.name) + ".pdf");
        PdfPrintAnswers answers(pdf);
        SetDialogService(&answers);
        frame.SendMessage(kWmCommand, kPrintViewCommand);
        SetDialogService(&dialogs);
        EXPECT_EQ(answers.printDialogs, 1);
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_GE(CountPdfPages(pdf), 1);
    }
    // A level-2 window has nothing to print.
    CChildView* level2 = manager->NewLevel2();
    ASSERT_NE(level2, nullptr);
    Menu* file = FileMenuOf(*dynamic_cast<CBaseFrame*>(level2->GetParent()));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FindItem(kPrintViewCommand), nullptr);
}

// A view of the chart's kind that paints itself all in one colour.
class PlainView final : public CChildView {
public:
    static constexpr COLORREF kColor = 0xFF00FF;
    PlainView() : CChildView(kViewKindChart) {}
    ~PlainView() override { DestroyWindow(); }
    void Draw(DeviceContext& dc) override { dc.FillSolidRect(GetClientRect(), kColor); }
};

// Print Workspace scales the work area onto the page and draws the windows
// back to front: a quote sheet in front of a chart covers it, and nothing of
// the chart shows between the sheet's rows, whatever the page's scale.
TEST_F(PrintMenusProcessWide, APrintedSheetShowsNoWindowBehindIt) {
    InstallChildViewKind(kViewKindChart, {[] { return std::make_unique<PlainView>(); }, {}});
    CChildView* chart = manager->NewChart();
    ASSERT_NE(chart, nullptr);
    const Rect client = frame.GetMdiClient().GetClientRect();
    chart->GetParent()->MoveWindow(client);
    CChildView* sheet = manager->NewQuoteSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->GetParent()->MoveWindow({40, 30, 640, 530});
    const Rect area = sheet->GetParent()->GetWindowRectInParent();

    // Tenths of the page's pixels to the screen's.
    for (const int32_t tenths : {7, 13, 37}) {
        SCOPED_TRACE(tenths);
        const int32_t width = client.Width() * tenths / 10;
        const int32_t height = client.Height() * tenths / 10;
        ImageContext page(width, height);
        page.SetMapMode(kMmAnisotropic);
        page.SetWindowExt(client.Width(), client.Height());
        page.SetViewportExt(width, height);
        manager->DrawWorkspace(page);
        // The pixels as they lie on the page.
        page.SetMapMode(kMmText);
        page.SetWindowOrg(0, 0);
        // The sheet's window on the page, a pixel in from each side.
        const Rect onPage{area.left * tenths / 10 + 1, area.top * tenths / 10 + 1,
                          area.right * tenths / 10 - 1, area.bottom * tenths / 10 - 1};
        int32_t showing = 0;
        for (int32_t y = onPage.top; y < onPage.bottom; ++y) {
            for (int32_t x = onPage.left; x < onPage.right; ++x)
                showing += page.GetPixel(x, y) == PlainView::kColor;
        }
        EXPECT_EQ(showing, 0);
    }
}

// The Window menu of a frame with fifteen windows: nine listed (the active
// one among them), then "More Windows...", whose list holds all fifteen and
// activates the one chosen; every window is reached.
TEST_F(MainFrameTest, TheWindowMenuReachesEveryWindow) {
    std::vector<std::string> log;
    int32_t nextId = 1;
    ScopedRecordViews charts{kViewKindChart, log, nextId};
    CWorkspaceManager& workspace = frame->GetControlPanel().Workspace();
    constexpr int32_t kWindows = 15;
    for (int32_t i = 0; i < kWindows; ++i) {
        workspace.NewChart();
        workspace.ChildrenFrontToBack().front()->SetWindowText("Chart " + std::to_string(i + 1));
    }
    const std::vector<CBaseFrame*> made = workspace.ChildrenBackToFront();
    ASSERT_EQ(made.size(), static_cast<size_t>(kWindows));
    const auto windowMenu = [&]() -> Menu& {
        Menu& bar = *frame->GetMenu();
        frame->SendMessage(kWmInitMenu, reinterpret_cast<WPARAM>(&bar));
        Menu* menu = PopupOf(bar, "&Window");
        EXPECT_NE(menu, nullptr);
        UpdateMenuItems(*frame, *menu);
        return *menu;
    };
    const auto command = [&](uint32_t id) { frame->SendMessage(kWmCommand, id); };

    for (int32_t i = 0; i < kWindows; ++i) {
        SCOPED_TRACE(i);
        frame->MdiActivate(*made[0]);
        Menu& menu = windowMenu();
        const Menu::Item* more = menu.FindItem(shell_ids::kMoreWindows);
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->text, "&More Windows...");
        EXPECT_FALSE(more->grayed);
        if (i < static_cast<int32_t>(shell_ids::kWindowItemCount)) {
            const uint32_t id = shell_ids::kFirstWindowItem + static_cast<uint32_t>(i);
            ASSERT_NE(menu.FindItem(id), nullptr);
            EXPECT_EQ(menu.FindItem(id)->text,
                      "&" + std::to_string(i + 1) + " Chart " + std::to_string(i + 1));
            command(id);
        } else {
            modal.script = [&](dialogs::FakeControls& c) {
                ASSERT_EQ(c.Decl().templateId, CDlgSelectWindow::IDD);
                ASSERT_EQ(c.GetCount(CDlgSelectWindow::kIdList), kWindows);
                EXPECT_EQ(c.GetCurSel(CDlgSelectWindow::kIdList), 0) << "the active window";
                EXPECT_EQ(c.GetItemText(CDlgSelectWindow::kIdList, i),
                          "Chart " + std::to_string(i + 1));
                c.SetCurSel(CDlgSelectWindow::kIdList, i);
                c.Click(dialogs::kIdOk);
            };
            command(shell_ids::kMoreWindows);
            modal.script = nullptr;
        }
        EXPECT_EQ(frame->MdiGetActive(), made[static_cast<size_t>(i)]);
    }

    // Active past the ninth, it takes the ninth place, checked.
    frame->MdiActivate(*made[12]);
    Menu& menu = windowMenu();
    const uint32_t ninth = shell_ids::kFirstWindowItem + shell_ids::kWindowItemCount - 1;
    ASSERT_NE(menu.FindItem(ninth), nullptr);
    EXPECT_EQ(menu.FindItem(ninth)->text, "&9 Chart 13");
    EXPECT_TRUE(menu.FindItem(ninth)->checked);
}

}  // namespace
}  // namespace shell_test
