#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/profile_store.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/status_bar.h"
#include "plotmere/shell/frame/index_tickers.h"
#include "plotmere/shell/frame/status_layout.h"
#include "plotmere/shell/panel/control_panel.h"

class CServerConnection;

// The program's one top-level window: an MDI frame whose client area holds
// the control panel and, below it, a status bar of fourteen parts: the
// connection state, five index tickers, the outstanding requests and the own
// server's and the data feed's icons. It hears the connection's events
// (0x81F4) and the tickers' updates (0x8010), rewrites the help menu when the
// menu bar opens and serves the help and housekeeping commands.
class CMainFrame final : public platform::ui::MdiFrame {
public:
    static constexpr uint32_t kIdStatusBar = 100;
    // The frame resource: menu, icon and title.
    static constexpr int32_t kResourceId = 129;
    static constexpr const char* kTitle = "Plotmere";

    CMainFrame(CServerConnection& connection, platform::ProfileStore& profile);
    ~CMainFrame() override;

    // Creates the window hidden, with its menu, status bar and control panel;
    // false when any of them can't be made.
    bool LoadFrame();

    // Reads the tickers' symbols, shows them, lays the bar out again and
    // starts their quotes.
    void StartTickers();
    // Places the status bar along the bottom and the control panel above it
    // for the current client size.
    void RecalcLayout();

    platform::ui::StatusBar& GetStatusBar() { return m_statusBar; }
    // Part 0 shows the connection's state as its last event left it
    // ("Connected" until one comes), after a run's progress held it.
    void ShowConnectionState();
    CControlPanel& GetControlPanel() { return m_panel; }
    const CIndexTickers& GetTickers() const { return m_tickers; }
    const StatusMeasure& GetMeasure() const { return m_measure; }
    // "%s: Connected" or "%s: Disconnected" with the feed's name, once the
    // feed has said which.
    const std::string& GetFeedToolTip() const { return m_feedToolTip; }
    // While set, the views gray their close commands ("Close Chart" in a
    // chart's context menu).
    bool IsCloseDisabled() const { return m_closeDisabled; }
    void SetCloseDisabled(bool disabled) { m_closeDisabled = disabled; }

protected:
    void OnCreate() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnSetFocus(platform::ui::WindowHandle losing) override;
    void OnClose() override;
    void PostNcDestroy() override;
    void OnInitMenu(platform::ui::Menu& menu) override;
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;
    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommandUi(platform::ui::CommandUi& ui) override;
    bool OnNotify(uint32_t id, platform::ui::NotifyHeader& header) override;
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;

public:
    // The control panel first, then the MDI frame's route.
    bool RouteInFrame(uint32_t id) override;
    bool RouteCommandUiInFrame(platform::ui::CommandUi& ui) override;

private:
    bool CreateStatusBar();
    void OnConnectionEvent(uint32_t code, platform::ui::LPARAM lParam);
    void OnTickerUpdate(uint32_t handle);
    void ShowRequestCount(bool always);
    void ShowStatus(const std::string& text);
    void SetPartIcon(int32_t part, int32_t iconId);
    void ShowSymbolNotFound(platform::ui::LPARAM atom);
    void ShowServerMessages();
    void OnFeedStatus(bool connected);
    void ChangeTicker(int32_t ticker);
    void ShowTickerNames();
    void MeasureStatusBar();
    void EditDefaultBars();
    void OpenHelpPage();
    void ListWindows(platform::ui::Menu& windowMenu) const;
    // The children in the order they were made.
    std::vector<platform::ui::MdiChildFrame*> ChildrenInOrderMade() const;
    // The children the Window menu's numbered items stand for: the first
    // nine made, the active one in place of the ninth when it comes later.
    std::vector<platform::ui::MdiChildFrame*> ListedWindows() const;
    // "Select Window" on every child; OK activates the one chosen.
    void SelectWindow();

    CServerConnection& m_connection;
    platform::ProfileStore& m_profile;
    platform::ui::StatusBar m_statusBar;
    StatusMeasure m_measure;
    std::string m_feedToolTip;
    std::string m_connectionText = "Connected";
    CControlPanel m_panel;
    int32_t m_lastRequestCount = 0;
    CIndexTickers m_tickers;
    bool m_closeDisabled = false;
};

// The frame while it exists (set first thing in its creation), else null.
CMainFrame* GetMainFrame();
