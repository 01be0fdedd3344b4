/*
 * Builds the control panel window and passes on what its child windows report. The constructor
 * reads the stored choices and ties the symbol flow to the workspace manager through callbacks.
 * CreatePanel then makes the children, measures them, attaches the workspace manager to the frame
 * and lays everything out. From there on, clicks and edits arrive as messages in WindowProc, and
 * HandlePanelMessage hands them to the methods that change the symbol, kind or mode. OnDestroy
 * ends any run and saves the user's tabs and history. The start-up steps at the end, the trade
 * window and the first workspace, need a panel that is already created.
 */
#include "plotmere/shell/panel/control_panel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/base/folders.h"
#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/gdi/system_fonts.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/resources/resource_table.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/settings/dlg_settings.h"
#include "plotmere/shell/app/chart_app.h"
#include "plotmere/shell/app/file_prompt.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_menu.h"
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"
#include "plotmere/shell/resources/panel_resources.h"

using namespace platform::ui;

namespace {

// The application's folders, or the platform's when there is no application
// (a frame made on its own).
UserFolders FoldersOfApplication() {
    if (const CChartApp* app = GetChartApp()) return app->Folders();
    return {platform::ProgramFolder() + '/', platform::UserDataFolder()};
}

// The maker lives in a function-local static, so it is constructed on first use, whichever of the
// setter and MakePanelReport comes first.
PanelReportMaker& ReportMaker() {
    static PanelReportMaker maker;
    return maker;
}

}  // namespace

// Takes effect only for report windows made afterwards. The panel's own is made during
// CreatePanel, so the maker has to be installed before that.
void SetPanelReportMaker(PanelReportMaker maker) {
    ReportMaker() = std::move(maker);
}

std::unique_ptr<CPanelReport> MakePanelReport() {
    // Both an unset maker and a maker that returns null end in the plain CPanelReport, so the
    // caller gets a window object in either case and CreateChildren can use it unchecked.
    std::unique_ptr<CPanelReport> report = ReportMaker() ? ReportMaker()() : nullptr;
    return report ? std::move(report) : std::make_unique<CPanelReport>();
}

// Members are built in the order the class declares them, m_symbols before m_workspace. The
// callbacks only capture `this` for later, and calling the template loader before m_workspace is
// built would reach an unconstructed member.
CControlPanel::CControlPanel(MdiFrame& frame, platform::ProfileStore& profile, CPairList* pairs,
                             CServerLists* lists)
    : m_frame(frame),
      m_profile(profile),
      m_pairs(pairs),
      m_lists(lists),
      m_userDataFolder(FoldersOfApplication().userData),
      m_symbols([this](int32_t kind, int32_t interval, int32_t allSessions) {
          return m_workspace.LoadTemplate(kind, interval, allSessions);
      }),
      m_workspace([&] {
          const UserFolders folders = FoldersOfApplication();
          WorkspaceContext context;
          context.profile = &profile;
          context.userDataFolder = folders.userData;
          context.programFolder = folders.program;
          // The folder is captured by value because `folders` is gone once this initialiser
          // returns, while the prompt runs much later.
          context.promptFileName = [userData = folders.userData](bool save, std::string& path) {
              return PromptFileName(save, path, std::nullopt, kFilterWorkspace, userData);
          };
          // Looks the symbol up at each call, so the workspace manager gets the one current at
          // that moment and not the one at construction.
          context.currentSymbol = [this] { return m_symbols.Current(); };
          context.pairs = pairs;
          context.makeFrameMenu = MakeMainMenu;
          context.askAgain = [](const std::string& question) {
              AskAgainAnswer answer;
              answer.result = AskAgain(question, /*withCancel=*/true, answer.dontAskAgain);
              return answer;
          };
          context.settingsDialog = RunSettingsDialog;
          return context;
      }()) {
    m_boldFont = GetStatusFont();
    m_boldFont.weight = kFwBold;
    m_reportMenu = MakeModeMenu();
    m_panelsMenu = MakeModeMenu();
    // A profile without these entries shows the quick loads and keeps the single tab line off.
    m_showQuickLoads = m_profile.GetInt(kSettingsSection, "SHOWQUICKLOADS").value_or(1) != 0;
    m_singleTabLine = m_profile.GetInt(kSettingsSection, "SINGLETABLINE").value_or(0) != 0;
    // Without the feed service the stored choice isn't read and m_showTradeWindow keeps its
    // default of false.
    if ((GetFeedServices() & feed::kServiceTradeWindow) != 0) {
        m_showTradeWindow = m_profile.GetInt(kSettingsSection, "SHOWTRADEWND").value_or(1) != 0;
    }
}

// The window is destroyed here, not left to the base class, because OnDestroy must still reach
// this class and find its members alive.
CControlPanel::~CControlPanel() {
    DestroyWindow();
}

// Children come first, as the later steps use them: the symbol box supplies the start symbol and
// the measured bars supply the sizes for Layout. If a child can't be made, the half-built window
// is destroyed again.
bool CControlPanel::CreatePanel(const Rect& rect) {
    if (!Create(&m_frame, rect, kWsChild | kWsVisible | kWsClipChildren | kWsClipSiblings, kId)) {
        return false;
    }
    if (!CreateChildren()) {
        DestroyWindow();
        return false;
    }
    if (!m_frame.CreateMdiClient(*this, GetClientRect())) return false;
    m_workspace.Attach(m_frame);
    const bool anyHistory = m_symbolBox.GetCount() > 0;
    // Entry 0 of the box is the newest symbol of the history. Interval -1 and "All" off are the
    // same start values CreateBars sets.
    m_symbols.Current() = {anyHistory ? m_symbolBox.GetLBText(0) : kFirstSymbol, -1, 0};
    ShowCurrentSymbolInBox();
    Layout();
    return true;
}

bool CControlPanel::CreateChildren() {
    if (!CreateToolBar()) return false;
    CreateSymbolBoxes();
    if (!CreateBars()) return false;
    // Needs the bars to exist, since their button sizes and margins give the heights and widths of
    // the layout.
    ComputeMetrics();
    m_report = MakePanelReport();
    constexpr uint32_t kVisibleChild = kWsChild | kWsVisible | kWsClipSiblings;
    // Created with an empty rectangle, like the bars, the Panels view and the tree. The Layout
    // call at the end of CreatePanel gives them their places.
    m_report->Create(this, {}, kVisibleChild | kWsClipChildren, panel_ids::kReport, "Report");
    m_panelsView.Create(this, {}, kWsChild | kWsClipSiblings, panel_ids::kPanelsView,
                        CPanelView::kCaption);
    m_tree = std::make_unique<CLibraryTree>();
    m_tree->Create(this, {}, kVisibleChild | kWsBorder | kWsVScroll, panel_ids::kTree);
    return true;
}

bool CControlPanel::CreateToolBar() {
    if (!m_toolBar.Create(this, {0, 0, 100, 24}, kWsChild | kWsVisible | kWsClipSiblings,
                          panel_ids::kToolBar)) {
        return false;
    }
    m_toolBar.SetExtendedStyle(kTbStyleExDrawDdArrows);
    // A strip that can't be loaded only leaves the buttons without images; the toolbar is still
    // made.
    if (const std::optional<Bitmap> strip = LoadBitmapResource(kBitmapChartToolBar)) {
        m_toolBar.SetImageList(ImageList(*strip, kChartToolBarImageSize, 0xFF00FF));
    }
    m_toolBar.AddButtons(ChartToolBarButtons());
    m_toolBar.SendMessage(kTbAutoSize);
    // The answer packs the height in the high word and the width in the low one: 0x00160018 is a
    // button 24 wide and 22 high, so the shift yields 22.
    m_layout.toolBarHeight = static_cast<int32_t>(m_toolBar.SendMessage(kTbGetButtonSize) >> 16);
    // Sends the toolbar's notifications to the frame, although the toolbar is a child of the
    // panel.
    m_toolBar.SendMessage(kTbSetParent, static_cast<WPARAM>(m_frame.GetHandle()));
    // The runs' buttons show only while a run goes.
    m_toolBar.HideButton(shell_ids::kAutoHalt, true);
    m_toolBar.HideButton(shell_ids::kAutoPause, true);
    ShowCurrentLineTool();
    return true;
}

void CControlPanel::CreateSymbolBoxes() {
    const LogFont font = GetStatusFont();
    m_symbolBox.Create(this, {0, 0, 100, 20},
                       kWsChild | kWsVisible | kCbsDropDown | kCbsAutoHScroll,
                       panel_ids::kSymbolBox);
    m_symbolBox.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&font));
    m_symbolBox.ReplaceEdit(m_symbolEdit);
    m_symbolEdit.ModifyStyle(0, kEsUpperCase);
    m_symbolEdit.SetOwner(GetHandle());
    m_symbolBox.SetOwner(GetHandle());
    // Fills the list that CreatePanel reads the start symbol from, so it has to happen before
    // CreateChildren returns.
    LoadSymbolMru();

    m_intervalBox.Create(this, {0, 0, 40, 20}, kWsChild | kWsVisible | kCbsDropDown,
                         panel_ids::kIntervalBox);
    m_intervalBox.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&font));
    for (const char* text : {"Daily", "Weekly", "Monthly", "Quarterly"})
        m_intervalBox.AddString(text);
    // The numbered intervals are offered only when the feed has intraday data; the four named ones
    // are there in any case.
    if (HasIntradayService()) {
        for (const char* text : {"1", "3", "5", "10", "15", "30", "60", "150"}) {
            m_intervalBox.AddString(text);
        }
    }
    m_intervalBox.ReplaceEdit(m_intervalEdit);
    m_intervalEdit.SetOwner(GetHandle());
    m_intervalBox.SetOwner(GetHandle());
    m_intervalEdit.SetWindowText("Daily");

    m_allBox.Create(this, {0, 0, 24, 12}, kWsChild | kWsVisible | kBsAutoCheckBox,
                    panel_ids::kAllBox, "All");
    m_allBox.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&font));
}

// Each bar goes through the same steps: Init with its bitmaps, which can fail and end the
// creation, then the window, its owner and click messages, and last its buttons. A selection by id
// comes after the buttons are added, as it needs a button to find.
bool CControlPanel::CreateBars() {
    constexpr uint32_t kBarStyle = kWsChild | kWsVisible | kWsClipSiblings;
    if (!m_tabBar.Init(kBitmapKindTab, kBitmapKindTabHighlight, 6, 9, 16, 78, 8, 48, 1, 14)) {
        return false;
    }
    m_tabBar.Create(this, {}, kBarStyle, panel_ids::kTabBar, "Tab");
    m_tabBar.SetOwner(this, panel_msg::kTabClick, panel_msg::kTabRightClick);
    m_tabBar.SetReorderAllowed(true);
    LoadTabs();
    m_symbols.SetKind(kInitialKind);
    m_tabBar.SelectById(kInitialKind);

    if (!m_quickLoadBar.Init(kBitmapKindTab, kBitmapKindTabHighlight, 6, 9, 16, 78, 8, 48, 1, 14)) {
        return false;
    }
    // Created without the visible style, unlike the other bars. ComputeMetrics shows it when the
    // user's setting asks for quick loads.
    m_quickLoadBar.Create(this, {}, kWsChild | kWsClipSiblings, panel_ids::kQuickLoadBar,
                          "Quick Load");
    m_quickLoadBar.SetOwner(this, panel_msg::kQuickLoadClick, panel_msg::kQuickLoadRightClick);
    m_quickLoadBar.SetReorderAllowed(true);
    LoadQuickLoads();
    CheckDefaultTabs();

    if (!m_intervalBar.Init(kBitmapIntervalTab, kBitmapIntervalTabHighlight, 6, 9, 0, 78, 8, 48, 10,
                            14)) {
        return false;
    }
    m_intervalBar.SetOrientation(CQuickLoadBar::kBandTop);
    m_intervalBar.Create(this, {}, kBarStyle, panel_ids::kIntervalBar, "Tab");
    m_intervalBar.SetOwner(this, panel_msg::kIntervalClick, panel_msg::kIntervalRightClick);
    AddIntervalButtons();
    m_intervalBar.Layout();
    m_symbols.Current().interval = -1;
    m_symbols.Current().allSessions = 0;

    if (!m_modeBar.Init(kBitmapModeTab, kBitmapModeTabHighlight, 6, 16, 9, 8, 110, 1, 67, 14)) {
        return false;
    }
    m_modeBar.SetOrientation(CQuickLoadBar::kVertical);
    m_modeBar.Create(this, {}, kBarStyle, panel_ids::kModeBar, "Tab");
    // Right clicks use the tab bar's message, so the mode bar opens the same pop-up menu as the
    // template tabs.
    m_modeBar.SetOwner(this, panel_msg::kModeClick, panel_msg::kTabRightClick);
    AddModeButtons();
    m_modeBar.SelectById(m_mode);
    m_modeBar.Layout();
    return true;
}

// A bar takes its button's size plus the margin on both sides: a button 20 high with a margin of 3
// gives 26. Hidden quick loads count as height 0, and the top band is updated only after both of
// its bars' heights are stored.
void CControlPanel::ComputeMetrics() {
    const int32_t margin = m_tabBar.GetMargin();
    m_layout.tabBarHeight = m_tabBar.GetButtonSize().cy + 2 * margin;
    m_layout.quickLoadBarHeight = 0;
    if (m_showQuickLoads) {
        m_quickLoadBar.ShowWindow(true);
        m_layout.quickLoadBarHeight =
            m_quickLoadBar.GetButtonSize().cy + 2 * m_quickLoadBar.GetMargin();
    }
    m_layout.UpdateTopBand(m_showQuickLoads, m_singleTabLine);
    m_layout.intervalBarHeight = m_intervalBar.GetButtonSize().cy + 2 * m_intervalBar.GetMargin();
    m_layout.modeBarWidth = m_modeBar.GetButtonSize().cx + 2 * m_modeBar.GetMargin();
    // A one-pixel image serves only as something to select the font into and measure it.
    ImageContext measure(1, 1);
    measure.SelectFont(GetStatusFont());
    // A text height of 16 gives a unit of 16 * 12 / 8 = 24 and a header of 16. A height of 13
    // gives a unit of 19, the fraction dropped, and the header stays at its minimum of 16.
    const int32_t textHeight = measure.GetTextMetrics().height;
    // Scaled before it is divided: dividing first made the unit 12 pixels
    // for any font under 16, too narrow for "Daily" and "All".
    m_layout.unit = std::max(12, textHeight * 12 / 8);
    m_layout.headerHeight = std::max(textHeight, 16);
}

// The run is stopped first because it drives the panel's windows and timer. The workspace manager
// is released last, after the tabs, quick loads and history are saved.
void CControlPanel::OnDestroy() {
    StopAutoRun();
    ReleaseAwaitedList();
    m_tradeWindow.Reset();
    SaveTabs();
    SaveQuickLoads();
    SaveSymbolMru();
    m_workspace.Release();
}

// A message the panel handles is answered with 0 and doesn't reach the base class; everything else
// does.
LRESULT CControlPanel::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (HandlePanelMessage(message, wParam, lParam)) return 0;
    return Window::WindowProc(message, wParam, lParam);
}

bool CControlPanel::HandlePanelMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // The two halves are read as signed 16-bit values, since a screen left of or above the main
    // one has negative coordinates: 0xFFF6 must become -10, not 65526.
    const auto point = [lParam] {
        return Point{static_cast<int16_t>(lParam & 0xFFFF),
                     static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
    };
    switch (message) {
        case panel_msg::kModeClick:
            SetMode(static_cast<int32_t>(wParam));
            return true;
        case panel_msg::kTabClick:
            SelectTemplateKind(static_cast<int32_t>(wParam));
            return true;
        case panel_msg::kIntervalClick:
            // Interval codes can be negative; -1 is the one the panel starts with.
            SelectIntervalTab(static_cast<int32_t>(static_cast<intptr_t>(wParam)));
            return true;
        case panel_msg::kTabRightClick:
            PopupMenu(219, point());
            return true;
        case panel_msg::kQuickLoadClick:
            SelectQuickLoad(static_cast<int32_t>(wParam));
            return true;
        case panel_msg::kQuickLoadRightClick: {
            const auto index = static_cast<int32_t>(static_cast<intptr_t>(wParam));
            // A negative index stands for no button, so the menu offers only what needs none:
            // adding a tab and hiding the bar.
            if (index < 0) {
                PopupMenu(307, point());
                return true;
            }
            const QuickLoadButton* button = m_quickLoadBar.GetButton(index);
            // No menu for an index without a button, or for an id below the range of the user's
            // quick loads.
            if (button == nullptr || button->id < kFirstQuickLoadId) return true;
            // Stored before the menu opens, because the Edit and Remove commands carry no index
            // and look it up here.
            m_menuQuickLoad = index;
            PopupMenu(218, point());
            return true;
        }
        case kWmEditEnter:
            OnEditEnter(wParam);
            return true;
        case kWmEditTab:
            OnEditTab(wParam);
            return true;
        case kWmComboSelChange:
            ApplySymbolEntry();
            return true;
        case panel_msg::kHistoryUpdate:
            AddToSymbolMru();
            return true;
        case kWmMeasureItem:
            // The record belongs to the sender and is filled in place, so it is passed as
            // non-const, while the drawing record below is only read.
            OnMeasureItem(*reinterpret_cast<MeasureItemRecord*>(lParam));
            return true;
        case kWmDrawItem:
            OnDrawItem(*reinterpret_cast<const DrawItemRecord*>(lParam));
            return true;
        case kWmListNotify:
            OnListNotice(wParam, lParam);
            return true;
        case panel_msg::kReportNotice:
            OnReportNotice(wParam, lParam);
            return true;
        default:
            return false;
    }
}

// The panel's pop-up menus, their commands going to the frame, which offers
// them to the panel first.
void CControlPanel::PopupMenu(uint32_t resource, Point screen) {
    using namespace panel_cmd;
    // The menu is built anew for each call. Any number other than 219 and 307 gets the Edit and
    // Remove menu, which relies on m_menuQuickLoad being set.
    Menu menu;
    switch (resource) {
        case 219:
            menu.AppendItem(kRestoreDefaultTabs, "Restore Default Tabs");
            menu.AppendItem(kAddQuickLoad, "Add New Quick Load Tab...");
            break;
        case 307:
            menu.AppendItem(kAddQuickLoad, "Add New Quick Load Tab...");
            menu.AppendItem(shell_ids::kShowQuickLoads, "Hide Quick Loads");
            break;
        default:
            menu.AppendItem(kEditQuickLoad, "Edit Quick Load Tab...");
            menu.AppendItem(kRemoveQuickLoad, "Remove Quick Load Tab");
            menu.AppendItem(shell_ids::kShowQuickLoads, "Hide Quick Loads");
            break;
    }
    TrackPopupMenu(menu, kTpmLeftAlign | kTpmRightButton, screen, m_frame);
}

// The "All" box, and the commands of the menus the panel owns (the line
// tools' items it draws).
bool CControlPanel::OnCommand(uint32_t id) {
    if (id != panel_ids::kAllBox) return OnCmdMsg(id);
    OnAllClicked();
    return true;
}

void CControlPanel::BroadcastToViews(uint32_t code, LPARAM value) {
    m_workspace.BroadcastToViews(code, value);
}

void CControlPanel::CheckToolButton(uint32_t command, bool checked) {
    m_toolBar.SendMessage(kTbCheckButton, command, checked ? 1 : 0);
}

void CControlPanel::EnableToolButton(uint32_t command, bool enabled) {
    m_toolBar.SendMessage(kTbEnableButton, command, enabled ? 1 : 0);
}

void CControlPanel::ShowCurrentLineTool() {
    // Tool 14003, for instance, shows image 14003 - 13975 = 28.
    m_toolBar.SetButtonImage(kCmdLineTools, GetCurrentLineTool() - kLineToolImageOffset);
    m_toolBar.Invalidate();
}

void CControlPanel::SetMode(int32_t mode) {
    // Click messages pass their value straight in, so anything outside the modes is dropped here.
    // The test relies on Charts being the lowest mode and Panels the highest. Choosing the current
    // mode again does nothing.
    if (mode == m_mode || mode < kChartsMode || mode > kPanelsMode) return;
    // Set before the calls below, as ShowModeMenu picks the menu by m_mode.
    m_mode = mode;
    m_modeBar.SelectById(mode);
    Layout();
    Invalidate();
    ShowModeMenu();
}

// Reports and Panels show menus of their own; Charts the active child's, or
// the frame's own.
void CControlPanel::ShowModeMenu() {
    // Stays null in Charts mode with no active child, which brings back the frame's own menu.
    Menu* menu = nullptr;
    if (m_mode == kReportsMode) {
        menu = m_reportMenu.get();
    } else if (m_mode == kPanelsMode) {
        menu = m_panelsMenu.get();
    } else if (MdiChildFrame* active = m_frame.MdiGetActive()) {
        menu = active->GetSharedMenu();
    }
    m_frame.ShowSharedMenu(menu);
    m_frame.DrawMenuBar();
}

void CControlPanel::CreateTradeWindow() {
    // A second call, or a feed without the service, changes nothing.
    if (m_tradeWindow || (GetFeedServices() & feed::kServiceTradeWindow) == 0) return;
    m_tradeWindow = feed::TradeWindow::Create(GetHandle(), 500);
    if (!m_tradeWindow) return;
    // The sizes are taken even when the user keeps the window hidden, so they are already known if
    // it is shown later.
    m_layout.navigatorWidth = m_tradeWindow.DefaultWidth();
    m_layout.tradeHeight = m_tradeWindow.DefaultHeight();
    if (!m_showTradeWindow) return;
    m_tradeWindow.Show(true);
    // The tree is fitted first, so that Layout places the children with the new tree height.
    m_layout.FitTreeAboveTradeWindow(GetClientRect().Height());
    Layout();
}

// The start symbol is applied once the template is there, so its charts
// show it at once; with no template a fresh workspace's chart does. The
// interval tab shows the interval the charts have.
void CControlPanel::OpenInitialWorkspace() {
    m_intervalBar.SelectById(m_symbols.Current().interval);
    // LoadKind reports whether the template could be had. On failure the kind is reset before the
    // fresh workspace is made, so the panel doesn't claim a template that isn't loaded.
    if (!m_symbols.LoadKind(m_symbols.Kind())) {
        ResetKind();
        m_workspace.NewWorkspace();
        // The one chart fills the work area.
        m_frame.MdiTile(kMdiTileVertical);
    }
    ApplyCurrentSymbol();
    // Comes last, so nothing done while opening leaves a just started workspace marked as changed.
    m_workspace.SetModified(false);
}
