/*
 * Runs the program's main window: a status bar along the bottom, the panel above it, and the menus
 * and commands around them. LoadFrame creates the window, OnCreate makes the bar and the panel,
 * and StartTickers may follow once the bar exists. Connection events and ticker updates arrive as
 * messages in WindowProc and end up as texts and icons in status parts. The Window menu, its
 * commands and their check marks all work from ListedWindows, so they agree on which number means
 * which window.
 */
#include "plotmere/shell/frame/main_frame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/global_atoms.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/notify.h"
#include "platform/ui/window/tool_bar_window.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/default_bar_counts.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_select_window.h"
#include "plotmere/dialogs/other/dlg_symbol.h"
#include "plotmere/dialogs/settings/dlg_default_bars.h"
#include "plotmere/feed/adapter.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/proxy/show_proxy_notices.h"
#include "plotmere/shell/app/product_site.h"
#include "plotmere/shell/app/profile_binary.h"
#include "plotmere/shell/app/shell_hooks.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_menu.h"
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"
#include "plotmere/shell/resources/shell_icons.h"

namespace {

using namespace platform::ui;

// Set in OnCreate and cleared in the destructor, so it is null before the window is made but still
// points to the frame object after the window alone has been destroyed.
CMainFrame* g_mainFrame = nullptr;

// The no-resize and no-parent-align styles keep the bar from placing itself; RecalcLayout does
// that.
constexpr uint32_t kStatusStyle = kWsChild | kWsVisible | kCcsBottom | kCcsNoResize |
                                  kCcsNoParentAlign | kSbarsSizeGrip | kSbarsTooltips;
// The parts until the first layout replaces them.
constexpr std::array<int32_t, kStatusPartCount> kInitialRightEdges = {
    160, 200, 340, 380, 520, 560, 700, 740, 880, 920, 1060, 1120, 1140, -1};
// The most of a symbol's name the message shows.
constexpr size_t kAtomSymbolMax = 63;
constexpr const char* kMessageCaption = "Plotmere";

const Bitmap* Icon(int32_t id) {
    return ResourceTable::Instance().FindIcon(id);
}

}  // namespace

CMainFrame* GetMainFrame() {
    return g_mainFrame;
}

CMainFrame::CMainFrame(CServerConnection& connection, platform::ProfileStore& profile)
    : m_connection(connection),
      m_profile(profile),
      m_panel(*this, profile, &connection.GetPairList(), &connection.GetLists()) {}

CMainFrame::~CMainFrame() {
    // Done in the destructor's body, while the members and this class's overrides still exist for
    // whatever the destruction calls.
    DestroyWindow();
    // Another frame may have taken over the pointer since; then it is left alone.
    if (g_mainFrame == this) g_mainFrame = nullptr;
}

bool CMainFrame::LoadFrame() {
    SetMenu(MakeMainMenu());
    const Rect area = ScreenWorkArea();
    // Leaves a margin of 40 on each side: a work area of 0, 0, 1920, 1040 gives a window from 40,
    // 40 to 1880, 1000.
    const Rect rect{area.left + 40, area.top + 40, area.right - 40, area.bottom - 40};
    return Create(nullptr, rect, kWsCaption | kWsThickFrame | kWsClipChildren, 0, kTitle);
}

// A part that can't be made destroys the window, which the caller sees as a
// failed creation.
void CMainFrame::OnCreate() {
    // Set before the children are made, so code that runs during their creation can already use
    // GetMainFrame.
    g_mainFrame = this;
    // The bar comes first, and if it fails the panel is not attempted.
    if (!CreateStatusBar() || !m_panel.CreatePanel(GetClientRect())) {
        DestroyWindow();
        return;
    }
    if (const Bitmap* icon = Icon(kIconProgram)) SetIcon(*icon);
    // The bar was created with an empty rectangle and gets its real place only here.
    RecalcLayout();
}

bool CMainFrame::CreateStatusBar() {
    if (!m_statusBar.Create(this, {0, 0, 0, 0}, kStatusStyle, kIdStatusBar)) return false;
    // Needs the created bar for its font, and must come before the first RecalcLayout, which takes
    // the bar's height from the result.
    MeasureStatusBar();
    // The parts are set up before any text, icon or tip is given to one of them.
    m_statusBar.SetParts({kInitialRightEdges.begin(), kInitialRightEdges.end()});
    m_statusBar.SetText(kPartConnection, m_connectionText, kSbtNoBorders);
    m_statusBar.SetText(kPartRequests, "Req:0");
    m_statusBar.SetTipText(kPartRequests, "Outstanding Requests");
    m_statusBar.SetText(kPartServerIcon, "", kSbtNoBorders);
    m_statusBar.SetIcon(kPartServerIcon, Icon(kIconConnected));
    m_statusBar.SetTipText(kPartServerIcon, "Quenlor Server Status");
    m_statusBar.SetText(kPartFeedIcon, "", kSbtNoBorders);
    m_statusBar.SetIcon(kPartFeedIcon, Icon(kIconConnected));
    m_statusBar.SetTipText(kPartFeedIcon, "Data Feed Status");
    return true;
}

void CMainFrame::MeasureStatusBar() {
    // The result depends on the ticker names, so it has to be taken again whenever a symbol
    // changes, and a RecalcLayout must follow to apply it.
    m_measure = MeasureStatusParts(m_statusBar.GetFont(), m_tickers.Symbols());
}

void CMainFrame::RecalcLayout() {
    // A size message can come while the window is still being created, before there is a bar to
    // place.
    if (!m_statusBar.IsCreated()) return;
    const Rect client = GetClientRect();
    const int32_t height = m_measure.barHeight;
    m_statusBar.MoveWindow({0, client.bottom - height, client.right, client.bottom});
    // The panel gets what the bar leaves: with a client height of 600 and a bar of 22, the panel
    // ends at 578 where the bar begins. It is made after the bar, hence its own check.
    if (m_panel.IsCreated()) m_panel.MoveWindow({0, 0, client.right, client.bottom - height});
    const std::array<int32_t, kStatusPartCount> edges =
        StatusRightEdges(m_measure, m_statusBar.GetBorders(), client.right, IsZoomed());
    m_statusBar.SetParts({edges.begin(), edges.end()});
}

void CMainFrame::OnSize(uint32_t, int32_t, int32_t) {
    RecalcLayout();
}

void CMainFrame::OnSetFocus(WindowHandle) {
    // The frame passes the keyboard focus on to the panel rather than keeping it.
    if (m_panel.IsCreated()) SetFocus(m_panel);
}

void CMainFrame::StartTickers() {
    // The symbols are read first because both the names shown and the measured widths come from
    // them.
    m_tickers.ReadSymbols(m_profile);
    ShowTickerNames();
    MeasureStatusBar();
    RecalcLayout();
    Invalidate();
    // Last, and only with a created window, since the quotes' callbacks post to this handle.
    m_tickers.Start(GetHandle());
}

void CMainFrame::ShowTickerNames() {
    for (int32_t i = 0; i < kTickerCount; ++i) {
        m_statusBar.SetText(TickerNamePart(i), m_tickers.Symbols()[i], kSbtNoBorders);
    }
}

// The workspace manager may refuse (the user cancelled its question); then
// nothing changes and the program runs on.
void CMainFrame::OnClose() {
    // With no hook installed the window closes without a question.
    if (const auto& askSave = GetShellHooks().askSave; askSave && !askSave()) return;
    // The placement has to be taken while the window still exists.
    WindowPlacement placement = GetWindowPlacement();
    placement.length = WindowPlacement::kSize;
    const auto bytes = placement.ToBytes();
    WriteProfileBinary(m_profile, "DEFAULTS", "FRAME", bytes);
    m_profile.Save();
    // The quotes go before the window that their callbacks post to.
    m_tickers.ReleaseAll();
    DestroyWindow();
}

void CMainFrame::PostNcDestroy() {
    // Reached however the window was destroyed, so a forced exit ends the message loop just as
    // closing does.
    QuitMessageLoop(0);
}

LRESULT CMainFrame::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmConnection:
            OnConnectionEvent(static_cast<uint32_t>(wParam), lParam);
            return 1;
        case kWmIndexTicker:
            // TickerCallback puts the quote handle in lParam and leaves wParam 0.
            OnTickerUpdate(static_cast<uint32_t>(lParam));
            return 0;
        case kWmIdleUpdateCmdUi:
            m_panel.OnIdleUpdateCmdUi();
            return 0;
        default:
            return MdiFrame::WindowProc(message, wParam, lParam);
    }
}

// What lParam holds depends on the code: an atom for kConnectionNoData, an entry number for
// kConnectionUseFeedHistory; the other cases don't read it.
void CMainFrame::OnConnectionEvent(uint32_t code, LPARAM lParam) {
    switch (code) {
        case kConnectionLoggedOn:
            ShowStatus("Connected");
            SetPartIcon(kPartServerIcon, kIconConnected);
            m_lastRequestCount = 0;
            ShowRequestCount(true);
            return;
        case kConnectionRefused:
            ShowStatus("Connection Refused");
            return;
        case kConnectionLost:
            ShowStatus("Disconnected: Retrying");
            SetPartIcon(kPartServerIcon, kIconDisconnected);
            return;
        case kConnectionServerMessage:
            ShowServerMessages();
            return;
        case kConnectionNoData:
            ShowSymbolNotFound(lParam);
            return;
        case kConnectionForcedExit:
            // Destroys the window directly instead of going through OnClose, so no save question
            // is asked and the frame's placement is not written.
            DestroyWindow();
            return;
        case kConnectionTimedOut:
            ShowStatus("Timed Out: Retrying");
            SetPartIcon(kPartServerIcon, kIconDisconnected);
            return;
        case kConnectionHeartbeat:
            // Heartbeats keep the count current; false skips the bar when the number has not
            // changed.
            ShowRequestCount(false);
            return;
        case kConnectionNoServer:
            ShowStatus("No Connection");
            SetPartIcon(kPartServerIcon, kIconDisconnected);
            return;
        case kConnectionServerError:
            ShowStatus("Server Error: " + m_connection.GetServerError());
            return;
        case kConnectionProxyNotice:
            ShowProxyNotices(m_connection);
            return;
        case kConnectionUseFeedHistory:
            m_connection.CreateBarSeriesForEntry(static_cast<uint32_t>(lParam));
            return;
        case kConnectionFeedUp:
            OnFeedStatus(true);
            return;
        case kConnectionFeedDown:
            OnFeedStatus(false);
            return;
        default:
            return;
    }
}

void CMainFrame::ShowStatus(const std::string& text) {
    // Kept in a member as well as shown, because CreateStatusBar takes its first text from there.
    m_connectionText = text;
    ShowConnectionState();
}

void CMainFrame::ShowConnectionState() {
    m_statusBar.SetText(kPartConnection, m_connectionText, kSbtNoBorders);
}

void CMainFrame::SetPartIcon(int32_t part, int32_t iconId) {
    // Id 0 removes the icon, which matches TickerIconId's value for an unchanged or unknown price.
    m_statusBar.SetIcon(part, iconId == 0 ? nullptr : Icon(iconId));
}

// After a logon the count is shown at once: a count of 0 would otherwise
// leave the count from before the loss standing.
void CMainFrame::ShowRequestCount(bool always) {
    const int32_t count = m_connection.GetOutstandingRequests();
    if (!always && count == m_lastRequestCount) return;
    char text[32];
    // The cast makes the argument fit "%ld" whatever type int32_t is on the platform.
    std::snprintf(text, sizeof text, "Req:%ld", static_cast<long>(count));
    m_statusBar.SetText(kPartRequests, text);
    m_lastRequestCount = count;
}

void CMainFrame::ShowServerMessages() {
    // One event empties the whole queue, so a later event whose message was already taken finds
    // nothing and shows nothing.
    while (const std::optional<std::string> message = m_connection.PopServerMessage()) {
        TellUserLater(*message, kMessageCaption, kMbOk);
    }
}

// The atom is the connection's: it goes whether or not its name can be read.
void CMainFrame::ShowSymbolNotFound(LPARAM lParam) {
    if (lParam == 0) return;
    const auto atom = static_cast<Atom>(lParam);
    // The name is copied out before the atom is deleted, as it may not be readable afterwards.
    const std::optional<std::string> name = GlobalGetAtomName(atom);
    GlobalDeleteAtom(atom);
    if (!name) return;
    m_panel.TellSymbolNotFound(name->substr(0, kAtomSymbolMax));
}

void CMainFrame::OnFeedStatus(bool connected) {
    SetPartIcon(kPartFeedIcon, connected ? kIconConnected : kIconDisconnected);
    // Built when the state changes and handed out by OnNotify when the tip is asked for.
    m_feedToolTip = feed::ServiceName() + (connected ? ": Connected" : ": Disconnected");
}

void CMainFrame::OnTickerUpdate(uint32_t handle) {
    // An update may still be queued when its quote is replaced or released; its handle then
    // matches no ticker and it is dropped.
    const int32_t ticker = m_tickers.TickerOf(handle);
    if (ticker < 0) return;
    const std::optional<CIndexTickers::Value> value = m_tickers.ReadValue(ticker);
    // Without a last price the part keeps what it shows.
    if (!value) return;
    const int32_t part = TickerValuePart(ticker);
    m_statusBar.SetText(part, value->text);
    SetPartIcon(part, value->iconId);
}

// The right button on a ticker's name or value changes that ticker.
bool CMainFrame::OnContextMenu(WindowHandle clicked, Point screen) {
    // Clicks on other windows are left to other handlers; a click on the bar counts as handled
    // even when it hits no ticker part.
    if (clicked != m_statusBar.GetHandle()) return false;
    Point client = screen;
    m_statusBar.ScreenToClient(client);
    const int32_t ticker = TickerOfPart(m_statusBar.PartFromPoint(client));
    if (ticker >= 0) ChangeTicker(ticker);
    return true;
}

void CMainFrame::ChangeTicker(int32_t ticker) {
    CDlgSymbol dialog;
    dialog.Values().symbol = m_tickers.Symbols()[ticker];
    // Cancelling leaves the symbol, the quote and the profile untouched.
    if (dialog.DoModal() != dialogs::kIdOk) return;
    // Symbols are upper case, as the feed and the panel's symbol box have
    // them; "kstr" would show nothing.
    std::string symbol = dialog.Values().symbol;
    // std::toupper takes only unsigned char values or EOF, so a negative char must be converted
    // first.
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int32_t valuePart = TickerValuePart(ticker);
    // The old value is cleared before the switch: the new symbol may get its first price late or
    // not at all, and the old price would stand beside the new name until then.
    m_statusBar.SetText(valuePart, "");
    SetPartIcon(valuePart, 0);
    m_tickers.Replace(ticker, symbol, m_profile);
    m_statusBar.SetText(TickerNamePart(ticker), m_tickers.Symbols()[ticker], kSbtNoBorders);
    // The new name may be wider or narrower than the old one, so the parts are measured and placed
    // again.
    MeasureStatusBar();
    RecalcLayout();
    Invalidate();
}

// The recent-file list fills its place in the first two menus; the help menu,
// the last, names the program and the data feed.
void CMainFrame::OnInitMenu(Menu& menu) {
    for (int32_t i = 0; i < 2 && i < menu.GetItemCount(); ++i) {
        Menu::Item* popup = menu.ItemAt(i);
        if (popup == nullptr || !popup->IsPopup()) continue;
        // The popup is recognised by its recent-file entry, not by its position alone; the search
        // ends at the first one that has it.
        if (popup->popup->FindItem(shell_ids::kRecentFileFirst) == nullptr) continue;
        if (const auto& update = GetShellHooks().updateRecentFileMenu) update(*popup->popup);
        break;
    }
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        Menu::Item* popup = menu.ItemAt(i);
        // The Window menu is found by its vertical tiling command, so it may stand anywhere in the
        // bar.
        if (popup != nullptr && popup->IsPopup() &&
            popup->popup->FindItem(shell_ids::kWindowTileVertically) != nullptr) {
            ListWindows(*popup->popup);
        }
    }
    Menu::Item* last = menu.ItemAt(menu.GetItemCount() - 1);
    if (last == nullptr || !last->IsPopup()) return;
    const std::string service = feed::ServiceName();
    // An id the menu doesn't have is passed over. The texts are set again each time, so they
    // follow the feed's current service name.
    const auto rename = [&](uint32_t id, std::string text) {
        if (Menu::Item* item = last->popup->FindItem(id)) item->text = std::move(text);
    };
    rename(shell_ids::kHelp, std::string(kTitle) + " Help");
    rename(shell_ids::kAppAbout, std::string("About ") + kTitle);
    rename(shell_ids::kSymbolGuide, service + " Symbol Guide");
    rename(shell_ids::kServiceHelp, service + " Help");
}

std::vector<MdiChildFrame*> CMainFrame::ChildrenInOrderMade() const {
    std::vector<MdiChildFrame*> children = GetChildFrames();
    // Sorting by handle gives the order of creation only as long as newer windows get higher
    // handles. The order must not depend on which window is active, or the menu numbers would move
    // about.
    std::ranges::sort(children, {}, [](const MdiChildFrame* child) { return child->GetHandle(); });
    return children;
}

// As the window system's MDI frames keep it: the active window is always
// among those listed.
std::vector<MdiChildFrame*> CMainFrame::ListedWindows() const {
    std::vector<MdiChildFrame*> children = ChildrenInOrderMade();
    // Up to nine windows fit as they are.
    if (children.size() <= shell_ids::kWindowItemCount) return children;
    MdiChildFrame* active = MdiGetActive();
    const auto listed = children.begin() + shell_ids::kWindowItemCount;
    // With twelve windows and the eleventh active, entries 1 to 8 stay and entry 9 becomes the
    // eleventh; the window that was ninth is then reached through "More Windows...".
    if (active != nullptr && std::find(children.begin(), listed, active) == listed)
        children[shell_ids::kWindowItemCount - 1] = active;
    // Assigning an element above moved nothing, so the iterator is still valid here.
    children.erase(listed, children.end());
    return children;
}

// The menu's arrangement commands, then a line and "&1 caption" ... for the
// listed windows (the active one is checked as the menu updates), and "More
// Windows..." when there are more; the last list goes first.
void CMainFrame::ListWindows(Menu& windowMenu) const {
    // Strips from the end up to the vertical tiling command, which takes off the old line, the
    // window entries and "More Windows..." together. That command must therefore stay the last
    // fixed item of the menu; anything placed after it would be removed too.
    while (windowMenu.GetItemCount() > 0) {
        const Menu::Item* last = windowMenu.ItemAt(windowMenu.GetItemCount() - 1);
        if (last->id == shell_ids::kWindowTileVertically) break;
        windowMenu.RemoveItem(windowMenu.GetItemCount() - 1);
    }
    const std::vector<MdiChildFrame*> listed = ListedWindows();
    // With no windows open there is no separator either.
    if (listed.empty()) return;
    windowMenu.AppendSeparator();
    for (size_t i = 0; i < listed.size(); ++i) {
        // The entry's position is coded in its id: the third window gets 0xFF02 and the text "&3
        // ...", and OnCommand turns the id back into index 2.
        windowMenu.AppendItem(
            static_cast<uint32_t>(shell_ids::kFirstWindowItem + i),
            "&" + std::to_string(i + 1) + " " + LiteralMenuText(listed[i]->GetWindowText()));
    }
    if (GetChildFrames().size() > shell_ids::kWindowItemCount)
        windowMenu.AppendItem(shell_ids::kMoreWindows, "&More Windows...");
}

// By handle: the dialog's message loop may close windows meanwhile.
void CMainFrame::SelectWindow() {
    std::vector<WindowHandle> windows;
    CDlgSelectWindow dialog;
    for (const MdiChildFrame* child : ChildrenInOrderMade()) {
        // The size before the push is the index this child is about to get, so the dialog opens
        // with the active window selected.
        if (child == MdiGetActive())
            dialog.Values().selected = static_cast<int32_t>(windows.size());
        windows.push_back(child->GetHandle());
        dialog.Values().captions.push_back(child->GetWindowText());
    }
    if (dialog.DoModal() != dialogs::kIdOk) return;
    const int32_t chosen = dialog.Values().selected;
    // A negative index, or one past the list, activates nothing.
    if (chosen < 0 || chosen >= static_cast<int32_t>(windows.size())) return;
    // Looks the handle up again after the dialog: a window closed meanwhile, or a handle that now
    // belongs to something other than a child frame, gives null.
    auto* window =
        dynamic_cast<MdiChildFrame*>(Window::FromHandle(windows[static_cast<size_t>(chosen)]));
    if (window != nullptr) MdiActivate(*window);
}

bool CMainFrame::OnCommand(uint32_t id) {
    if (id >= shell_ids::kFirstWindowItem &&
        id < shell_ids::kFirstWindowItem + shell_ids::kWindowItemCount) {
        // The list is worked out afresh rather than remembered from the menu, so an index past its
        // present end is possible; the command then does nothing but still counts as handled.
        const std::vector<MdiChildFrame*> listed = ListedWindows();
        const size_t index = id - shell_ids::kFirstWindowItem;
        if (index < listed.size()) MdiActivate(*listed[index]);
        return true;
    }
    switch (id) {
        // This id, 0xFF09, lies just past the nine window ids, so the range test above lets it
        // through to here.
        case shell_ids::kMoreWindows:
            SelectWindow();
            return true;
        case shell_ids::kHelp:
            OpenHelpPage();
            return true;
        case shell_ids::kSymbolGuide:
            GetDialogService().OpenUrl(feed::SymbolUrl());
            return true;
        case shell_ids::kServiceHelp:
            GetDialogService().OpenUrl(feed::HelpUrl());
            return true;
        case shell_ids::kPurgeUnusedSeries:
            m_connection.PurgeUnusedSeries();
            return true;
        case shell_ids::kDefaultBars:
            EditDefaultBars();
            return true;
        default:
            // Reports the command as not handled, which leaves it open to others.
            return false;
    }
}

bool CMainFrame::OnUpdateCommandUi(CommandUi& ui) {
    if (ui.id >= shell_ids::kFirstWindowItem &&
        ui.id < shell_ids::kFirstWindowItem + shell_ids::kWindowItemCount) {
        const std::vector<MdiChildFrame*> listed = ListedWindows();
        const size_t index = ui.id - shell_ids::kFirstWindowItem;
        // The same list and index as in OnCommand, so an entry is enabled exactly when choosing it
        // would activate a window.
        ui.Enable(index < listed.size());
        // The bounds test has to come first, as it guards the indexing.
        ui.Check(index < listed.size() && listed[index] == MdiGetActive());
        return true;
    }
    switch (ui.id) {
        // These cases mirror the switch in OnCommand; a command added there needs its entry here
        // to be enabled by this frame.
        case shell_ids::kMoreWindows:
        case shell_ids::kHelp:
        case shell_ids::kSymbolGuide:
        case shell_ids::kServiceHelp:
        case shell_ids::kPurgeUnusedSeries:
        case shell_ids::kDefaultBars:
            ui.Enable();
            return true;
        default:
            return false;
    }
}

void CMainFrame::OpenHelpPage() {
    // The path contains the feed's service name, so each service has its own help page.
    GetDialogService().OpenUrl(ProductSite(&m_profile) + "/help/" + feed::ServiceName() +
                               "/inst/Help.htm");
}

void CMainFrame::EditDefaultBars() {
    CDlgDefaultBars dialog;
    // The dialog works on its own values; the program's counts change only on OK.
    dialog.Values() = GetDefaultBarCounts();
    if (dialog.DoModal() == dialogs::kIdOk) SetDefaultBarCounts(dialog.Values());
}

// A status-bar tooltip: the server's status text for its icon, the feed's
// state for the feed's; other tools read their string resource.
bool CMainFrame::OnNotify(uint32_t, NotifyHeader& header) {
    if (header.code == kTbnDropDown && header.from == m_panel.ToolBar().GetHandle()) {
        // The cast relies on the code and the sender tested just above, which together tell that
        // the header belongs to a toolbar notice. Drop-downs of other buttons are left unhandled.
        if (reinterpret_cast<const ToolBarNotice&>(header).command != kCmdLineTools) return false;
        m_panel.ShowLineToolMenu();
        return true;
    }
    if (header.code != kTtnNeedText) return false;
    // Valid only for tooltip requests, which the code test above has made certain; the text is
    // returned by writing it into the request.
    auto& request = reinterpret_cast<ToolTipTextRequest&>(header);
    // A toolbar button's tip is the text of its command.
    if (header.from == m_panel.ToolBar().GetHandle()) {
        request.text = LoadStringResource(static_cast<int32_t>(header.id));
        return true;
    }
    if (header.from != m_statusBar.GetHandle()) return false;
    if (header.id == kPartServerIcon) {
        // Asked for at the moment the tip is needed, so it is not tied to the last event shown in
        // the bar.
        request.text = m_connection.GetStatusText();
    } else if (header.id == kPartFeedIcon) {
        request.text = m_feedToolTip;
    } else {
        request.text = LoadStringResource(static_cast<int32_t>(header.id));
    }
    return true;
}

bool CMainFrame::RouteInFrame(uint32_t id) {
    // The panel gets the command first, and one it takes never reaches the base class. The check
    // covers routing that happens while the panel doesn't exist.
    if (m_panel.IsCreated() && m_panel.OnCmdMsg(id)) return true;
    return MdiFrame::RouteInFrame(id);
}

bool CMainFrame::RouteCommandUiInFrame(CommandUi& ui) {
    // The same order as in RouteInFrame, so the state shown for a command comes from the side that
    // would be first to carry it out.
    if (m_panel.IsCreated() && m_panel.OnCmdUi(ui)) return true;
    return MdiFrame::RouteCommandUiInFrame(ui);
}
