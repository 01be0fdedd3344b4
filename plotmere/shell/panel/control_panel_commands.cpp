/*
 * Carries out the panel's menu and toolbar commands and keeps the matching items enabled and
 * checked. OnCmdMsg tries the new-window and web-page tables, the drawing-tool range, the library
 * commands and then a switch, and returns false for an id that none of them takes. OnCmdUi answers
 * for menu items by id in much the same order, while OnIdleUpdateCmdUi sets the toolbar from the
 * active chart. Opening a workspace or a new window, and printing, end an automatic run, and the
 * first two also bring the panel back to Charts mode. Actions that need the server lists test
 * m_lists first, as it may be null.
 */
#include <algorithm>
#include <string>

#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/start_print_document.h"
#include "platform/ui/window/tool_bar_window.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/print_pages.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/settings/dlg_batch_print.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/shell/app/product_site.h"
#include "plotmere/shell/browser/url_format.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/windows/conditions/edit_column_conditions.h"

using namespace platform::ui;

namespace {

// One row serves both routes: OnCmdMsg opens the kind and OnCmdUi grays the item when the kind has
// no view. A new row also needs a case in NewWindowOfKind, whose default opens nothing.
struct NewWindowCommand {
    uint32_t id;
    int32_t kind;
};

constexpr NewWindowCommand kNewWindowCommands[] = {
    {shell_ids::kNewChart, kViewKindChart},
    {shell_ids::kNewSeasonality, kViewKindSeasonality},
    {shell_ids::kNewQuoteSheet, kViewKindQuoteSheet},
    {shell_ids::kNewLevel2, kViewKindLevel2},
};

// The path is appended directly to the site's address, so it must begin with a slash.
struct WebPage {
    uint32_t id;
    const char* path;
};

constexpr WebPage kWebPages[] = {
    {shell_ids::kQuickStartVideos, "/Help/provideos/QSVideos.asp"},
    {shell_ids::kWhatsNew, "/Help/new/newfeatures.asp"},
    {shell_ids::kIndicatorVideos, "/Help/provideos/IndicatorVideos.asp"},
    {shell_ids::kStrategyVideos, "/Help/provideos/StrategyVideos.asp"},
};

// The toolbar's chart-type buttons and the chart type each stands for.
constexpr uint32_t kChartTypeButtons[] = {chart_ids::kBars, chart_ids::kCandles, chart_ids::kLine,
                                          chart_ids::kEquivolume, chart_ids::kHeikinAshi};
// Without a chart these stay usable; every other chart button is grayed.
constexpr uint32_t kButtonsWithoutChart[] = {chart_ids::kChangeSymbol,  shell_ids::kNewChart,
                                             shell_ids::kNewQuoteSheet, shell_ids::kNewSeasonality,
                                             shell_ids::kNewBrowser,    chart_ids::kTemplateHelp};
// Buttons that are no chart's: the runs' own, and printing, which Reports
// mode also offers.
constexpr uint32_t kButtonsOfTheirOwn[] = {shell_ids::kAutoHalt, shell_ids::kAutoPause,
                                           shell_ids::kPrintWorkspace};

// Going through std::begin and std::end lets the search take the plain arrays above, whatever
// their length.
template <typename Range>
bool Contains(const Range& range, uint32_t id) {
    return std::find(std::begin(range), std::end(range), id) != std::end(range);
}

}  // namespace

// The quote pages of "New Browser" are the product site's too.
void CControlPanel::OpenNewBrowser() {
    std::string url = ProductSite(&m_profile);
    const std::string& symbol = m_symbols.Current().symbol;
    // The symbol is encoded because a character such as & would otherwise end the query value
    // early. Without a current symbol the site's own front page is opened.
    if (!symbol.empty()) url += "/q?s=" + EncodeQueryValue(symbol);
    GetDialogService().OpenUrl(url);
}

void CControlPanel::OpenRecentFile(int32_t index) {
    AfterWorkspaceCommand(m_workspace.OpenRecentFile(index));
}

// A new, opened or recent workspace belongs to no template kind.
void CControlPanel::AfterWorkspaceCommand(bool done) {
    // A command that was cancelled or failed leaves the run, the mode and the template kind
    // untouched.
    if (!done) return;
    StopAutoRun();
    SetMode(kChartsMode);
    // The kind is cleared before the symbol is applied, so the symbol goes to the new workspace
    // with kind 0 and not with the former template's.
    ResetKind();
    ApplyCurrentSymbol();
    Invalidate();
}

// Kind 0 stands for no template. The symbols and both bars each hold the selection, so they are
// reset together; changing one alone would leave a tab lit for a kind no longer in force.
void CControlPanel::ResetKind() {
    m_symbols.SetKind(0);
    m_tabBar.SelectById(0);
    m_quickLoadBar.SelectById(0);
}

// A template's windows saved under a new name are a workspace of the user's:
// the tab stays selected only while the path is the one loaded.
void CControlPanel::SaveWorkspace(bool as) {
    // The path is copied before saving, as a save under a new name changes what GetPath returns
    // and the comparison below needs the old one.
    const std::string before = m_workspace.GetPath();
    const bool saved = as ? m_workspace.SaveWorkspaceAs() : m_workspace.SaveWorkspace();
    if (!saved) return;
    // Saving a template over its own path keeps the kind, since both paths are equal. Saving it
    // under another path resets the kind. A workspace that already has kind 0 has nothing to
    // reset.
    if (m_symbols.Kind() != 0 && m_workspace.GetPath() != before) ResetKind();
    Invalidate();
}

// A kind whose views this build lacks is grayed in the menus; a command that
// comes anyway says so.
void CControlPanel::NewWindowOfKind(int32_t kind) {
    // The run ends before the kind is looked at, so it ends even when the window turns out not to
    // be available.
    StopAutoRun();
    CChildView* view = nullptr;
    switch (kind) {
        case kViewKindChart:
            view = m_workspace.NewChart();
            break;
        case kViewKindSeasonality:
            view = m_workspace.NewSeasonality();
            break;
        case kViewKindQuoteSheet:
            view = m_workspace.NewQuoteSheet();
            break;
        case kViewKindLevel2:
            view = m_workspace.NewLevel2();
            break;
        default:
            // An unknown kind leaves here with the mode unchanged and no message, and never
            // reaches the name lookup below.
            return;
    }
    SetMode(kChartsMode);
    if (view != nullptr) return;
    // A null view is the sign that the kind couldn't be opened. Each kind handled above needs an
    // entry in the frame traits, because the message takes its name from there.
    const std::string name = FindChildFrameTraits(kind)->kindName;
    GetDialogService().MessageBox(nullptr,
                                  name + " windows are not available in this version of Plotmere.",
                                  "Plotmere", kMbOk | kMbIconExclamation);
}

// The run is stopped whatever the mode. Reports mode prints the report and Charts mode the
// workspace; in Panels mode nothing is printed.
void CControlPanel::PrintWorkspace() {
    StopAutoRun();
    if (m_mode == kReportsMode) {
        PrintReport();
    } else if (m_mode == kChartsMode) {
        m_workspace.PrintWorkspace();
    }
}

// The report prints its own pages, numbered from 1, selecting its font and
// pen on each: a printer's drawing context exists only within a page (the
// one taken before the document began was none on a real printer).
void CControlPanel::PrintReport() {
    // Tested before the dialog, so the user isn't asked for a printer when there is no list to
    // print.
    if (!m_report || !m_report->HasList()) return;
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPrintWindowFlags);
    // The job comes back without a printer when there is nothing to print on, for instance after
    // the dialog was cancelled.
    if (!job.printer) return;
    PrintTarget& printer = *job.printer;
    if (!StartPrintDocument(printer, m_report->GetReportTitle())) return;
    int32_t page = 1;
    m_report->Print(printer, true, page, job.copies, job.collate);
    // Closes the document that StartPrintDocument opened. The earlier returns all come before a
    // document is open, so they have nothing to close.
    printer.EndDoc();
}

// The colours of the report columns; the lists' copies and the report shown
// take them at once.
void CControlPanel::EditReportColoring() {
    // With a result other than 1 neither the lists nor the report is touched.
    if (EditColumnConditions() != 1) return;
    // The lists take the new conditions before the report is marked for repainting, so the repaint
    // already finds them in place.
    if (m_lists != nullptr) m_lists->ApplyConditionsToReports();
    if (m_report) m_report->Invalidate();
}

void CControlPanel::SetupBatchPrint() {
    if (m_lists == nullptr) return;
    CDlgBatchPrint dialog;
    // This is a reference into the dialog, not a copy: what is set here is what the dialog starts
    // with, and after DoModal the same object holds the user's choices.
    BatchPrintValues& values = dialog.Values();
    values.reports = m_lists->GetScanNames();
    values.batch = m_lists->GetBatchReports();
    // A profile without these entries starts with page numbers on, the first page numbered 1 and
    // no restart.
    values.pageNumbers = m_profile.GetInt(kSettingsSection, "BATCHPRINTPAGENUMBER").value_or(1);
    values.startingPage = m_profile.GetInt(kSettingsSection, "BATCHPRINTSTARTINGPAGE").value_or(1);
    values.restart = m_profile.GetInt(kSettingsSection, "BATCHPRINTRESTARTPAGENUMBER").value_or(0);
    // Nothing has been written up to here, so leaving the dialog without OK keeps the profile and
    // the batch list as they were.
    if (dialog.DoModal() != kIdOk) return;
    m_profile.SetInt(kSettingsSection, "BATCHPRINTPAGENUMBER", values.pageNumbers);
    m_profile.SetInt(kSettingsSection, "BATCHPRINTSTARTINGPAGE", values.startingPage);
    m_profile.SetInt(kSettingsSection, "BATCHPRINTRESTARTPAGENUMBER", values.restart);
    m_profile.Save();
    // The chosen reports go to the lists first, because SaveBatchReports writes what the lists
    // hold. They live in a file of their own, apart from the three page settings in the profile.
    m_lists->SetBatchReports(values.batch);
    m_lists->SaveBatchReports(UserFile(kBatchReportsFile));
}

void CControlPanel::SendToActiveView(uint32_t code) {
    // The cast also gives null when no child is active, so this one test covers both that and a
    // child of another class. The notification is then dropped.
    auto* active = dynamic_cast<CBaseFrame*>(m_frame.MdiGetActive());
    if (active != nullptr && active->GetView() != nullptr) {
        active->GetView()->SendMessage(kWmChartNotify, code);
    }
}

// The drawing tools' menu, each tool's picture beside its name, below the
// "Line Tools" button.
void CControlPanel::ShowLineToolMenu() {
    Menu menu;
    // The loop needs the tool ids from pointer to anchor to be consecutive. Each id doubles as the
    // menu command, so a choice comes back through the drawing-tool range in OnCmdMsg and reaches
    // SelectLineTool without translation.
    for (int32_t tool = kToolPointer; tool <= kToolAnchor; ++tool) {
        // The item's data is the tool's number less the image offset. It is cast to an unsigned
        // type, so the offset must not exceed the lowest tool id, or the number would wrap to a
        // huge one.
        menu.AppendOwnerDrawItem(static_cast<uint32_t>(tool),
                                 static_cast<uintptr_t>(tool - kLineToolImageOffset));
    }
    Rect button;
    // The toolbar fills in the button's rectangle in its own client coordinates, while a popup
    // menu is placed in screen coordinates, hence the conversion of the lower left corner before
    // the menu opens.
    m_toolBar.SendMessage(kTbGetRect, kCmdLineTools, reinterpret_cast<LPARAM>(&button));
    Point corner{button.left, button.bottom};
    m_toolBar.ClientToScreen(corner);
    TrackPopupMenu(menu, kTpmLeftAlign, corner, *this);
}

void CControlPanel::SelectLineTool(uint32_t id) {
    // The tool is made current first, because ShowCurrentLineTool takes no argument and shows
    // whichever one is current.
    SetCurrentLineTool(static_cast<int32_t>(id));
    ShowCurrentLineTool();
}

// Exit closes the frame once the command's route has ended, as closing it may
// destroy the windows the route runs through.
bool CControlPanel::OnCmdMsg(uint32_t id) {
    using namespace shell_ids;
    for (const NewWindowCommand& command : kNewWindowCommands) {
        if (command.id != id) continue;
        NewWindowOfKind(command.kind);
        return true;
    }
    for (const WebPage& page : kWebPages) {
        if (page.id != id) continue;
        GetDialogService().OpenUrl(ProductSite(&m_profile) + page.path);
        return true;
    }
    if (id >= kFirstDrawingTool && id <= kLastDrawingTool) {
        SelectLineTool(id);
        return true;
    }
    // Library commands come before the switch, so an id that OnLibraryCommand accepts doesn't
    // reach a case below.
    if (OnLibraryCommand(id)) return true;
    switch (id) {
        case kAutoHalt:
            StopAutoRun();
            return true;
        case kAutoPause:
            TogglePause();
            return true;
        case kBatchPrintReports:
            StartBatchPrint();
            return true;
        case kAutoPrintCustom:
            StartCustomAutoPrint();
            return true;
        case kNewBrowser:
            OpenNewBrowser();
            return true;
        case kAppExit:
            m_frame.PostMessage(kWmClose);
            return true;
        case kNewWorkspace:
            AfterWorkspaceCommand(m_workspace.NewWorkspace());
            return true;
        case kOpenWorkspace:
            AfterWorkspaceCommand(m_workspace.OpenWorkspace());
            return true;
        case kSaveWorkspace:
            SaveWorkspace(false);
            return true;
        case kSaveWorkspaceAs:
            SaveWorkspace(true);
            return true;
        case kPrintWorkspace:
            PrintWorkspace();
            return true;
        case kWindowCascade:
            m_frame.MdiCascade();
            return true;
        case kWindowTileHorizontally:
            m_frame.MdiTile(kMdiTileHorizontal);
            return true;
        case kWindowTileVertically:
            m_frame.MdiTile(kMdiTileVertical);
            return true;
        case kSettings:
            m_workspace.EditSettings();
            return true;
        case kReportColoring:
            EditReportColoring();
            return true;
        case kRefreshReports:
            if (m_lists != nullptr) m_lists->ReloadLists();
            return true;
        case kSetupBatchPrint:
            SetupBatchPrint();
            return true;
        case kCmdAutoSize:
            SendToActiveView(CChartWnd::kNotifyEqualise);
            return true;
        case kEditTitle:
            // The title can be edited only when the active child is a chart frame with a view. The
            // command counts as handled either way, so it isn't offered to anyone else.
            if (auto* active = dynamic_cast<CBaseFrame*>(m_frame.MdiGetActive())) {
                if (active->GetView() != nullptr) active->GetView()->EditTitle();
            }
            return true;
        case kCmdSaveData:
            return true;
        case kCmdLineTools:
            ShowLineToolMenu();
            return true;
        case kModeCharts:
            SetMode(kChartsMode);
            return true;
        case kModeReport:
            // Reports mode ends an automatic run before the switch; the commands for the other two
            // modes make no such call here.
            StopAutoRun();
            SetMode(kReportsMode);
            return true;
        case kModePanels:
            SetMode(kPanelsMode);
            return true;
        case kShowQuickLoads:
            ToggleQuickLoads();
            return true;
        case kSingleTabLine:
            ToggleSingleTabLine();
            return true;
        case kShowTradeWindow:
            ToggleTradeWindow();
            return true;
        case panel_cmd::kRestoreDefaultTabs:
            RestoreDefaultTabs();
            return true;
        case panel_cmd::kAddQuickLoad:
            AddQuickLoad();
            return true;
        case panel_cmd::kEditQuickLoad:
            EditQuickLoad();
            return true;
        case panel_cmd::kRemoveQuickLoad:
            RemoveQuickLoad();
            return true;
        default:
            return false;
    }
}

bool CControlPanel::OnCmdUi(CommandUi& ui) {
    using namespace shell_ids;
    for (const NewWindowCommand& command : kNewWindowCommands) {
        if (command.id != ui.id) continue;
        // A kind without a registered view is grayed, which keeps the message in NewWindowOfKind
        // for commands that come by another way.
        ui.Enable(FindChildViewKind(command.kind) != nullptr);
        return true;
    }
    const bool webPage = std::any_of(std::begin(kWebPages), std::end(kWebPages),
                                     [&ui](const WebPage& page) { return page.id == ui.id; });
    if (webPage || (ui.id >= kFirstDrawingTool && ui.id <= kLastDrawingTool)) {
        ui.Enable();
        return true;
    }
    switch (ui.id) {
        case kAutoHalt:
            // Halt is usable during a run of any kind, Pause only during an automatic chart run.
            ui.Enable(GetRunKind() != kRunNone);
            return true;
        case kAutoPause:
            ui.Enable(GetRunKind() == kRunAutoChart);
            // There may be no symbol run at all, so the pointer is tested before its paused flag
            // is read; without a run the item is unchecked.
            ui.Check(GetAutoSymbols() != nullptr && GetAutoSymbols()->paused);
            return true;
        case kBatchPrintReports:
            ui.Enable(m_lists != nullptr);
            return true;
        case kAutoPrintCustom:
            ui.Enable();
            return true;
        case kNewBrowser:
        case kAppExit:
        case kNewWorkspace:
        case kOpenWorkspace:
        case kSaveWorkspace:
        case kSaveWorkspaceAs:
        case kPrintWorkspace:
        case kCmdSaveData:
        case kCmdLineTools:
        case panel_cmd::kRestoreDefaultTabs:
        case panel_cmd::kAddQuickLoad:
        case panel_cmd::kEditQuickLoad:
        case panel_cmd::kRemoveQuickLoad:
            ui.Enable();
            return true;
        case kReportColoring:
        case kRefreshReports:
        case kSetupBatchPrint:
            ui.Enable(m_lists != nullptr);
            return true;
        case kWindowCascade:
        case kWindowTileHorizontally:
        case kWindowTileVertically:
            // Cascading and tiling need at least one child window to arrange.
            ui.Enable(!m_workspace.ChildrenBackToFront().empty());
            return true;
        case kSettings:
            ui.Enable(m_workspace.CanEditSettings());
            return true;
        case kModeCharts:
            ui.Enable();
            ui.Check(m_mode == kChartsMode);
            return true;
        case kModeReport:
            ui.Enable();
            ui.Check(m_mode == kReportsMode);
            return true;
        case kModePanels:
            ui.Enable();
            ui.Check(m_mode == kPanelsMode);
            return true;
        case kShowQuickLoads:
            ui.Enable();
            ui.Check(m_showQuickLoads);
            return true;
        case kSingleTabLine:
            ui.Enable();
            ui.Check(m_singleTabLine);
            return true;
        case kShowTradeWindow:
            // Without the feed's trade window there is nothing to show.
            if ((GetFeedServices() & feed::kServiceTradeWindow) == 0) {
                // The item is taken out of the menu, not just grayed, and true is returned so that
                // nothing else sets its state.
                ui.Remove();
                return true;
            }
            ui.Enable();
            ui.Check(m_showTradeWindow);
            return true;
        default:
            return false;
    }
}

// The active chart's settings, or null when the active child is no chart.
const CChartData* CControlPanel::ActiveChartData() const {
    auto* active = dynamic_cast<CBaseFrame*>(m_frame.MdiGetActive());
    if (active == nullptr) return nullptr;
    // A frame without a view ends up here as null too, since casting a null pointer gives null.
    const auto* chart = dynamic_cast<const CChartWnd*>(active->GetView());
    // The result points into the chart window and is lost when that window closes, so fetch it
    // anew for each use instead of keeping it.
    return chart != nullptr ? &chart->Data() : nullptr;
}

// The first pane's scale of the active chart scales itself.
bool CControlPanel::ActiveChartAutoScales() const {
    auto* active = dynamic_cast<CBaseFrame*>(m_frame.MdiGetActive());
    auto* chart = active ? dynamic_cast<CChartWnd*>(active->GetView()) : nullptr;
    const CStudyPane* pane = chart ? chart->GetPane(0) : nullptr;
    // A chart without panes, or whose first pane has no scale on the right, counts as not scaling
    // itself. This also guards the front() below, which needs a list that isn't empty.
    if (pane == nullptr || pane->RightScale().GetScales().empty()) return false;
    return pane->RightScale().GetScales().front()->autoScale != 0;
}

// The runs' buttons keep what the runs set; the rest follow the active chart.
// Each button is set once, to its final state: this runs whenever the
// program idles, and a button switched off and on again repaints, which
// ends in another idle pass.
void CControlPanel::OnIdleUpdateCmdUi() {
    if (!m_toolBar.IsCreated()) return;
    const CChartData* chart = ActiveChartData();
    for (int32_t i = 0; i < m_toolBar.GetButtonCount(); ++i) {
        const TbButton& button = *m_toolBar.GetButton(i);
        // Separators have no command to enable. The runs' buttons and printing are passed over
        // because the test below would gray them whenever no chart is active, even in the middle
        // of a run.
        if (button.style == kBtnsSep || Contains(kButtonsOfTheirOwn, button.command)) continue;
        // The final state is worked out before the one call. With no chart active, New Chart stays
        // enabled because it is in the list, while Candles isn't and is grayed.
        m_toolBar.EnableButton(button.command,
                               chart != nullptr || Contains(kButtonsWithoutChart, button.command));
    }
    // Without a chart the check marks are left as they were; the loop above has already grayed
    // these buttons.
    if (chart != nullptr) {
        for (const uint32_t type : kChartTypeButtons) {
            // A chart stores its type as the number of the button's command, so comparing the two
            // is enough, and checking one type releases the others in the same pass.
            m_toolBar.CheckButton(type, chart->chartType == static_cast<int32_t>(type));
        }
        m_toolBar.CheckButton(chart_ids::kCrosshairs, chart->crosshairs != 0);
        m_toolBar.CheckButton(chart_ids::kDataWindow, chart->dataWindow != 0);
        m_toolBar.CheckButton(chart_ids::kAnchor, chart->anchor != 0);
        m_toolBar.CheckButton(chart_ids::kLogScale, chart->logScale != 0);
        m_toolBar.CheckButton(chart_ids::kAutoScale, ActiveChartAutoScales());
        m_toolBar.CheckButton(chart_ids::kSnapshotWindow, chart->snapshotWindow != 0);
    }
    // This depends on the workspace and not on the active chart, so it stands outside the test
    // above and is also set when no chart is open.
    m_toolBar.HideButton(chart_ids::kTemplateHelp, !m_workspace.IsTemplateMode());
}
