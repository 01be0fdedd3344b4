#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/button_window.h"
#include "platform/ui/window/command_ui.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/tree_view.h"
#include "platform/ui/window/window.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/dialogs/controls/notify_combo_box.h"
#include "plotmere/dialogs/controls/notify_edit.h"
#include "plotmere/feed/trade_window.h"
#include "plotmere/shell/panel/auto_run.h"
#include "plotmere/shell/panel/auto_runner.h"
#include "plotmere/shell/panel/library_tree.h"
#include "plotmere/shell/panel/panel_layout.h"
#include "plotmere/shell/panel/panel_report.h"
#include "plotmere/shell/panel/panel_tool_bar.h"
#include "plotmere/shell/panel/panel_view.h"
#include "plotmere/shell/panel/quick_load_bar.h"
#include "plotmere/shell/panel/symbol_flow.h"
#include "plotmere/shell/workspace/workspace_manager.h"

class CChartData;
class CListModel;
class CPairList;
class CQuoteSheetWnd;
class CServerLists;
namespace platform {
class ProfileStore;
}

// The control panel's own messages (the bars', the edits' and its own).
namespace panel_msg {
inline constexpr uint32_t kModeClick = 0x8001;
inline constexpr uint32_t kTabClick = 0x8002;
inline constexpr uint32_t kIntervalClick = 0x8003;
inline constexpr uint32_t kReportNotice = 0x8006;
inline constexpr uint32_t kTabRightClick = 0x800C;
inline constexpr uint32_t kIntervalRightClick = 0x800D;
inline constexpr uint32_t kHistoryUpdate = 0x800E;
inline constexpr uint32_t kQuickLoadClick = 0x8011;
inline constexpr uint32_t kQuickLoadRightClick = 0x8012;
}  // namespace panel_msg

// The panel's child ids.
namespace panel_ids {
inline constexpr uint32_t kReport = 100;
inline constexpr uint32_t kTree = 101;
inline constexpr uint32_t kSymbolBox = 102;
inline constexpr uint32_t kModeBar = 105;
inline constexpr uint32_t kIntervalBar = 106;
inline constexpr uint32_t kIntervalBox = 107;
inline constexpr uint32_t kTabBar = 108;
inline constexpr uint32_t kPanelsView = 108;
inline constexpr uint32_t kQuickLoadBar = 109;
inline constexpr uint32_t kToolBar = 109;
inline constexpr uint32_t kAllBox = 1307;
}  // namespace panel_ids

// The commands the panel's pop-up menus and the View menu give.
namespace panel_cmd {
inline constexpr uint32_t kRestoreDefaultTabs = 35033;
inline constexpr uint32_t kAddQuickLoad = 34838;
inline constexpr uint32_t kRemoveQuickLoad = 34839;
inline constexpr uint32_t kEditQuickLoad = 34840;
// The library tree's pop-up menus.
inline constexpr uint32_t kAddToBatch = 34857;
inline constexpr uint32_t kRemoveFromBatch = 34858;
inline constexpr uint32_t kAddToFavorites = 35140;
inline constexpr uint32_t kRemoveFromFavorites = 35141;
inline constexpr uint32_t kRemoveFavoriteList = 35142;
inline constexpr uint32_t kRemovePairFolder = 34878;
inline constexpr uint32_t kRemoveList = 35139;
}  // namespace panel_cmd

// The report window of the navigator column: the market lane installs the
// maker of the real one at start-up; unset, the column shows an empty field.
using PanelReportMaker = std::function<std::unique_ptr<CPanelReport>()>;
void SetPanelReportMaker(PanelReportMaker maker);
// A report window from the installed maker, else the empty one.
std::unique_ptr<CPanelReport> MakePanelReport();

// The child that fills the main frame above its status bar: at the left the
// vertical mode bar (CHARTS, REPORTS, PANELS) and the navigator column (the
// "SYMBOL" band with the symbol and interval boxes and "All", the "LIBRARY"
// band with the library tree and the report window below a splitter); at the
// right, past a vertical splitter, the template-kind tabs and the user's quick
// loads along the top, the chart toolbar, the MDI client (or the report
// window, or the Panels view, by mode) and the interval tabs along the bottom.
//
// It owns the current symbol, interval and "All" flag every unlocked view
// shows, the template kinds and quick loads with their files ("RTTabs.cfg",
// "RTQuickLoads.cfg"), the symbol history (profile section "SymbolMRU") and
// the workspace manager, which works on the MDI client. The frame offers it
// every command before its own routing, so its commands work whichever child
// window is active.
class CControlPanel final : public platform::ui::Window, private CAutoRunner::Panel {
public:
    // The id of the frame's first pane.
    static constexpr uint32_t kId = 59648;
    // The current symbol on a first run, before any symbol was entered.
    static constexpr const char* kFirstSymbol = "PLMT";
    static constexpr const char* kTabsFile = "RTTabs.cfg";
    static constexpr const char* kQuickLoadsFile = "RTQuickLoads.cfg";
    static constexpr const char* kBatchReportsFile = "BatchReports.dat";
    // The settings file's section for the panel's own choices.
    static constexpr const char* kSettingsSection = kPanelSettingsSection;
    // Template kinds: 1-14 built in, quick loads from kFirstQuickLoadId.
    static constexpr int32_t kFirstQuickLoadId = CSymbolFlow::kFirstQuickLoadId;
    static constexpr int32_t kKindGroup = 4;
    static constexpr int32_t kKindSector = 5;
    static constexpr int32_t kKindPairs = 6;
    static constexpr int32_t kKindFutures = 9;
    static constexpr int32_t kKindTick = 11;
    static constexpr int32_t kInitialKind = 3;
    enum Mode : int32_t {
        kChartsMode = kPanelCharts,
        kReportsMode = kPanelReports,
        kPanelsMode = kPanelPanels
    };

    // The pairs and the server's lists may be null (a panel without a
    // connection): then the pair legs, report colouring, report refreshing
    // and batch set-up do nothing.
    CControlPanel(platform::ui::MdiFrame& frame, platform::ProfileStore& profile, CPairList* pairs,
                  CServerLists* lists = nullptr);
    ~CControlPanel() override;

    // The panel as a visible child of the frame with all its children and the
    // frame's MDI client; false when any can't be made. The current symbol
    // starts as the newest of the symbol history, else kFirstSymbol.
    bool CreatePanel(const platform::ui::Rect& rect);

    // The panel's commands: true when handled.
    bool OnCmdMsg(uint32_t id);
    bool OnCmdUi(platform::ui::CommandUi& ui);
    // While the program is idle: the states of the panel's buttons.
    void OnIdleUpdateCmdUi();

    CWorkspaceManager& Workspace() { return m_workspace; }
    // The workspace's modified flag, which any window sets through the main
    // frame when its contents or settings change.
    void SetModified(bool modified) { m_workspace.SetModified(modified); }
    bool IsModified() const { return m_workspace.IsModified(); }

    const CurrentSymbol& GetCurrentSymbol() const { return m_symbols.Current(); }
    int32_t GetCurrentKind() const { return m_symbols.Kind(); }
    int32_t GetMode() const { return m_mode; }

    // --- What the views and lists ask of the panel.
    // The symbol becomes current; a pair ('#') or a future may first load
    // its template kind. Then ApplyCurrentSymbol.
    void SetCurrentSymbol(const std::string& symbol);
    // Charts mode, the symbol in the box, and every unlocked view takes it
    // (a pair under the PAIRS kind shows its legs instead).
    void ApplyCurrentSymbol();
    // The library's sector (5) or group (4) list wants its kind: loaded
    // unless current, then Charts mode. False, with nothing changed, when
    // the kind's template can't be had.
    bool SelectKindForList(int32_t kind);
    // A letter or a '$' (an index) typed into a chart starts a symbol in the
    // box; anything else is ignored.
    void StartSymbolEntry(char typed);
    // Nobody has data for the symbol: it leaves the symbol history (so a
    // restart doesn't chart it again) and, when it is the current symbol,
    // the symbol shown before it becomes current again, so the box and the
    // charts, which kept showing that one, agree. Then the user is told
    // "The symbol ... was not found." (TellSymbolNotFoundLater: deferred,
    // one box for every symbol not found while it waits or is up).
    void TellSymbolNotFound(const std::string& symbol);
    // 0x8009 (code, value) to every descendant of the MDI client.
    void BroadcastToViews(uint32_t code, platform::ui::LPARAM value);
    void CheckToolButton(uint32_t command, bool checked);
    void EnableToolButton(uint32_t command, bool enabled);
    // The "Line Tools" button shows the current drawing tool.
    void ShowCurrentLineTool();
    void SetMode(int32_t mode);
    // The feed's trade window, when the feed has one; at start-up.
    void CreateTradeWindow();

    // Start-up's workspace: the current tab's template at the current
    // interval, else a fresh one with one chart filling the work area; then
    // the current symbol applied; not yet modified.
    void OpenInitialWorkspace();
    // Ends the automatic run, if any: its timer, its toolbar buttons hidden,
    // its printer document closed, the status bar's first part back to the
    // connection's state.
    void StopAutoRun() { m_autoRun.Stop(); }

    // --- Automatic runs, which the panel's CAutoRunner carries out
    // (control_panel_auto_run.cpp).
    void StartAutoChart(std::vector<std::string> symbols) {
        m_autoRun.StartAutoChart(std::move(symbols));
    }
    // The sheet's or the report's symbols; a report without them starts
    // nothing.
    void StartAutoChart(const CQuoteSheetWnd& sheet);
    void StartAutoChart(const CPanelReport& report);
    void StartReportAutoPrint(const CPanelReport& report) {
        m_autoRun.StartReportAutoPrint(report);
    }
    void StartCustomAutoPrint() { m_autoRun.StartCustomAutoPrint(); }
    void StartBatchPrint() { m_autoRun.StartBatchPrint(); }
    void TogglePause() { m_autoRun.TogglePause(); }
    void ReportToQuoteSheet(const CPanelReport& report) { m_autoRun.ReportToQuoteSheet(report); }
    int32_t GetRunKind() const { return m_autoRun.State().kind; }
    const AutoSymbolList* GetAutoSymbols() const { return m_autoRun.State().symbols.get(); }
    const ChartPageContext* GetPageContext() const { return m_autoRun.State().page.get(); }
    const BatchContext* GetBatchContext() const { return m_autoRun.State().batch.get(); }

    // --- The library (control_panel_library.cpp).
    CLibraryTree& LibraryTree() { return *m_tree; }
    // 0x81F6 from the lists and 0x8006 from the report windows.
    void OnListNotice(platform::ui::WPARAM code, platform::ui::LPARAM object);
    void OnReportNotice(platform::ui::WPARAM code, platform::ui::LPARAM value);
    // The sector or group member list the panel waits for, to chart its
    // largest member; null when none.
    const CListModel* GetAwaitedList() const { return m_awaitedList; }
    // The drawing tools' drop-down below the "Line Tools" button (its arrow
    // pressed, or the command).
    void ShowLineToolMenu();
    // The recent-file command's entry (0 the newest).
    void OpenRecentFile(int32_t index);

    // The children, for the frame and tests.
    CQuickLoadBar& TabBar() { return m_tabBar; }
    CQuickLoadBar& QuickLoadBar() { return m_quickLoadBar; }
    CQuickLoadBar& IntervalBar() { return m_intervalBar; }
    CQuickLoadBar& ModeBar() { return m_modeBar; }
    CPanelToolBar& ToolBar() { return m_toolBar; }
    CNotifyComboBox& SymbolBox() { return m_symbolBox; }
    CNotifyComboBox& IntervalBox() { return m_intervalBox; }
    CNotifyEdit& SymbolEdit() { return m_symbolEdit; }
    CNotifyEdit& IntervalEdit() { return m_intervalEdit; }
    platform::ui::ButtonWindow& AllBox() { return m_allBox; }
    CPanelView& PanelsView() { return m_panelsView; }
    platform::ui::Window& Tree() { return *m_tree; }
    CPairList* GetPairs() const { return m_pairs; }
    CPanelReport& ReportWindow() { return *m_report; }
    bool QuickLoadsShown() const { return m_showQuickLoads; }
    bool SingleTabLine() const { return m_singleTabLine; }
    int32_t GetNavigatorWidth() const { return m_layout.navigatorWidth; }
    int32_t GetTreeHeight() const { return m_layout.treeHeight; }
    int32_t GetTopBandHeight() const { return m_layout.topBandHeight; }
    int32_t GetHeaderHeight() const { return m_layout.headerHeight; }
    int32_t GetTabBarHeight() const { return m_layout.tabBarHeight; }
    int32_t GetModeBarWidth() const { return m_layout.modeBarWidth; }

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnDestroy() override;
    bool OnEraseBkgnd(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    bool OnSetCursor(uint32_t hitTest) override;
    bool OnCommand(uint32_t id) override;
    bool OnNotify(uint32_t id, platform::ui::NotifyHeader& header) override;
    void OnTimer(uintptr_t id) override;

private:
    // control_panel.cpp
    bool CreateChildren();
    bool CreateToolBar();
    void CreateSymbolBoxes();
    bool CreateBars();
    void ComputeMetrics();
    bool HandlePanelMessage(uint32_t message, platform::ui::WPARAM wParam,
                            platform::ui::LPARAM lParam);
    void ShowModeMenu();
    void PopupMenu(uint32_t resource, platform::ui::Point screen);

    // control_panel_commands.cpp
    void NewWindowOfKind(int32_t kind);
    void AfterWorkspaceCommand(bool done);
    void ResetKind();
    void SaveWorkspace(bool as);
    void PrintWorkspace();
    void PrintReport();
    void EditReportColoring();
    void SetupBatchPrint();
    void SendToActiveView(uint32_t code);
    void SelectLineTool(uint32_t id);
    void OpenNewBrowser();
    const CChartData* ActiveChartData() const;
    bool ActiveChartAutoScales() const;

    // control_panel_library.cpp
    void OnTreeSelection(platform::ui::TreeItem item);
    void OnTreeExpanded(platform::ui::TreeItem item, bool expanded);
    void OnTreeRightClick();
    void ReplaceFolder(CListFolder& folder, int32_t leafImage, bool insert);
    void ReshowEntry(CListFolder& folder, int32_t listType);
    void ClearTree();
    void ListForSector(int32_t kind, int32_t id);
    void ConsumeAwaitedList();
    void ReleaseAwaitedList();
    bool IsListFolder(const void* object) const;
    bool OnLibraryCommand(uint32_t id);
    // After a removal's question: the report lets go of the menu's entry when
    // it is still there and its key (keyOf) is still `key`; the menu's item
    // is forgotten.
    void ForgetMenuEntry(const std::string& key, const std::string& (CListEntry::*keyOf)() const);
    void LibraryPopup(uint32_t resource, platform::ui::Point screen);

    // control_panel_auto_run.cpp: what the runs do through the panel
    // (CAutoRunner::Panel).
    void ShowProgress(const std::string& text) override;
    void ShowConnectionState() override;
    void ShowRunButtons(bool pause) override;
    void HideRunButtons() override;
    void CheckPauseButton(bool checked) override;
    void StartTimer(uint32_t periodMs) override;
    void StopTimer() override;
    uint64_t Now() const override;
    void ShowCharts() override;
    bool MakeCurrent(const std::string& symbol, bool apply) override;
    const WorkspaceSettings& Settings() const override { return m_workspace.Settings(); }
    void StoreSettings(const WorkspaceSettings& settings) override;
    bool SaveTempWorkspace() override;
    void NewQuoteSheet(const std::vector<std::string>& symbols) override;
    std::unique_ptr<AutoPrintSheet> OpenPrintSheet(const std::string& workspace,
                                                   bool useCurrent) override;
    std::optional<std::vector<std::string>> SaveBatchReports() override;
    CListEntry* FindBatchEntry(const std::string& name) override;
    std::unique_ptr<CPanelReport> MakeBatchReport() override;

    // control_panel_layout.cpp: the children where m_layout places them.
    void Layout();
    PanelScene Scene() const;

    // control_panel_menu_items.cpp: the "Line Tools" drop-down's items, each
    // its name (the string resource of its id) after the tool bar's image
    // (the item data).
    void OnMeasureItem(platform::ui::MeasureItemRecord& item) const;
    void OnDrawItem(const platform::ui::DrawItemRecord& item) const;

    // control_panel_tabs.cpp
    void LoadTabs();
    void SaveTabs();
    void AddDefaultTabs();
    void CheckDefaultTabs();
    void RestoreDefaultTabs();
    void LoadQuickLoads();
    void SaveQuickLoads();
    void AddIntervalButtons();
    void AddModeButtons();
    void AddQuickLoad();
    void EditQuickLoad();
    void RemoveQuickLoad();
    void ToggleQuickLoads();
    void ToggleSingleTabLine();
    void ToggleTradeWindow();
    std::string UserFile(const char* name) const override;
    bool HasIntradayService() const;

    // control_panel_symbol.cpp
    void ApplySymbolEntry();
    void SelectIntervalTab(int32_t code);
    void OnAllClicked();
    void SelectTemplateKind(int32_t id);
    void SelectQuickLoad(int32_t id);
    void ShowCurrentSymbolInBox();
    // True, and the symbol answered as not found, when the router refuses
    // it (IsRefusedSymbol: a bad character, too long): then nothing changes.
    bool RefuseSymbol(const std::string& symbol);
    void ForgetUnknownSymbol(const std::string& symbol);
    // The current or previous symbol when it is a pair with that leg, else
    // the leg itself.
    std::string PairWithLeg(const std::string& leg);
    void ShowCurrentInterval();
    // The template kind the symbol asks to switch to, 0 for none.
    int32_t KindWanted(const std::string& symbol) const;
    // The kind's template loaded and its tab selected; the kind stays when
    // the template can't be had.
    void SelectKindForSymbol(int32_t kind);
    void OnEditEnter(platform::ui::WPARAM edit);
    void OnEditTab(platform::ui::WPARAM edit);
    void LoadSymbolMru();
    void AddToSymbolMru();
    void SaveSymbolMru();

    platform::ui::MdiFrame& m_frame;
    platform::ProfileStore& m_profile;
    CPairList* m_pairs;
    CServerLists* m_lists;
    // Where the tab files are.
    std::string m_userDataFolder;
    CSymbolFlow m_symbols;
    CWorkspaceManager m_workspace;

    CPanelToolBar m_toolBar;
    CNotifyComboBox m_symbolBox;
    CNotifyEdit m_symbolEdit;
    CNotifyComboBox m_intervalBox;
    CNotifyEdit m_intervalEdit;
    platform::ui::ButtonWindow m_allBox;
    CQuickLoadBar m_tabBar;
    CQuickLoadBar m_quickLoadBar;
    CQuickLoadBar m_intervalBar;
    CQuickLoadBar m_modeBar;
    CPanelView m_panelsView;
    std::unique_ptr<CPanelReport> m_report;
    std::unique_ptr<CLibraryTree> m_tree;
    std::unique_ptr<platform::ui::Menu> m_reportMenu;  // menu 254
    std::unique_ptr<platform::ui::Menu> m_panelsMenu;  // menu 315
    platform::ui::LogFont m_boldFont;

    CPanelLayout m_layout;
    int32_t m_historyLength = 30;
    int32_t m_mode = kChartsMode;
    bool m_showQuickLoads = true;
    bool m_singleTabLine = false;

    feed::TradeWindow m_tradeWindow;
    bool m_showTradeWindow = false;

    // The quick-load button a right click chose, for Edit and Remove.
    int32_t m_menuQuickLoad = -1;

    // The library item a right click chose, for its menu's commands.
    platform::ui::TreeItem m_menuItem = platform::ui::kTviNone;
    // The sector or group member list awaited for automatic symbol choice.
    CListModel* m_awaitedList = nullptr;
    // Last, so a run ends before the windows it drives go.
    CAutoRunner m_autoRun{*this, m_profile};
};
