/*
 * Makes the workspace's child windows and acts on them as a set: listing, closing, messaging, and
 * handing them symbols and intervals. Attach has to come first, since without a frame no window is
 * made and the lists are empty; Release has to come before the frame goes. Each window passes
 * through CreateChildFrame, which gives it a menu shared with the other kinds of the same
 * resource. The functions for the user's new windows mark the workspace modified, while those a
 * load uses leave that flag alone. Settings live in memory and go to the profile when they change.
 */
#include "plotmere/shell/workspace/workspace_manager.h"

#include <array>
#include <utility>

#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources/resource_table.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/shell/app/product_site.h"
#include "plotmere/shell/frame/command_ids.h"

using namespace platform::ui;

namespace {

// SharedMenu walks these in order, so the order decides whose items enter a shared menu first. A
// kind left out adds no items, and each one listed must have frame traits, which are read there
// without a null test.
constexpr std::array<int32_t, 5> kKinds = {kViewKindChart, kViewKindSeasonality, kViewKindLevel2,
                                           kViewKindQuoteSheet, kViewKindBrowser};
constexpr const char* kWorkspaceCaption = "Plotmere";
constexpr const char* kTemplateHelpPath = "/Help/ProTemplates/";

}  // namespace

// Nothing is read from the profile yet; settings and recent files keep their initial state until
// the first Attach.
CWorkspaceManager::CWorkspaceManager(WorkspaceContext context)
    : m_context(std::move(context)),
      m_recentFiles(shell_ids::kRecentFileFirst, kRecentSection, "File%d", kRecentSize,
                    kRecentDisplayLength) {}

CWorkspaceManager::~CWorkspaceManager() {
    // Must run in the body, while m_menus still exists: the members are destroyed afterwards, and
    // windows still showing a shared menu would point at a deleted one. After an earlier Release
    // it does nothing.
    Release();
    // A manager that didn't change the list (a print frame's) leaves the
    // profile to the one that did.
    if (m_context.profile && m_recentFiles.IsChanged()) m_recentFiles.WriteList(*m_context.profile);
}

void CWorkspaceManager::Attach(MdiFrame& frame) {
    m_frame = &frame;
    // A later Attach only changes the frame. Reading again would replace settings and recent files
    // changed in memory since the first one.
    if (m_initialised) return;
    m_initialised = true;
    if (m_context.profile == nullptr) return;
    m_settings = ReadWorkspaceSettings(*m_context.profile);
    m_recentFiles.ReadList(*m_context.profile);
}

// The menus stay the manager's until it goes; no window may show them after.
void CWorkspaceManager::Release() {
    if (m_frame == nullptr) return;
    for (CBaseFrame* child : ChildrenBackToFront()) child->SetSharedMenu(nullptr);
    m_frame->ShowSharedMenu(nullptr);
    m_frame = nullptr;
}

CurrentSymbol CWorkspaceManager::Current() const {
    return m_context.currentSymbol ? m_context.currentSymbol() : CurrentSymbol{};
}

void CWorkspaceManager::Report(const std::string& text) const {
    GetDialogService().MessageBox(nullptr, text, kWorkspaceCaption, kMbOk | kMbIconExclamation);
}

// ---------------------------------------------------------------- windows

namespace {

// The kind's print command goes into the File menu (the popup holding Print
// Workspace...) just above Print Workspace...; kinds that share a menu print
// through the one item.
void AddPrintCommand(Menu& bar, const std::string& text) {
    for (int32_t i = 0; i < bar.GetItemCount(); ++i) {
        Menu* popup = bar.ItemAt(i)->popup.get();
        if (popup == nullptr || popup->FindItem(shell_ids::kPrintWorkspace) == nullptr) continue;
        // A kind handled earlier has already put the item here, so the first kind's text stands
        // for all that share this menu.
        if (popup->FindItem(kPrintViewCommand) != nullptr) return;
        for (int32_t at = 0; at < popup->GetItemCount(); ++at) {
            if (popup->ItemAt(at)->id != shell_ids::kPrintWorkspace) continue;
            popup->InsertItem(at, kPrintViewCommand, text);
            return;
        }
    }
}

}  // namespace

// The program's menu with the popups and print command of the kinds that
// share the resource.
Menu* CWorkspaceManager::SharedMenu(int32_t resource) {
    // The first request creates an empty slot, which is then filled through this reference. Later
    // requests get the finished menu, so a view kind installed after that adds nothing to it.
    std::unique_ptr<Menu>& menu = m_menus[resource];
    if (menu) return menu.get();
    menu = m_context.makeFrameMenu ? m_context.makeFrameMenu() : std::make_unique<Menu>();
    for (const int32_t kind : kKinds) {
        const ChildFrameTraits* traits = FindChildFrameTraits(kind);
        const ChildViewKind* installed = FindChildViewKind(kind);
        if (traits->menuResource != resource || installed == nullptr) continue;
        if (installed->addMenuItems) installed->addMenuItems(*menu);
        if (!installed->printCommandText.empty())
            AddPrintCommand(*menu, installed->printCommandText);
    }
    return menu.get();
}

// Made on top and active, with its kind's menu and icon; the MDI frame owns
// it until it closes.
CBaseFrame* CWorkspaceManager::CreateChildFrame(int32_t kind) {
    if (m_frame == nullptr) return nullptr;
    std::unique_ptr<CBaseFrame> frame = MakeChildFrame(kind);
    if (!frame) return nullptr;
    const ChildFrameTraits& traits = frame->Traits();
    frame->SetSharedMenu(SharedMenu(traits.menuResource));
    // Until AdoptChild takes it, the frame belongs to the local pointer, so this return deletes
    // it.
    if (!frame->CreateChild(*m_frame, {}, traits.kindName)) return nullptr;
    if (const Bitmap* icon = ResourceTable::Instance().FindIcon(traits.frameResource)) {
        frame->SetIcon(*icon);
    }
    // The cast relies on AdoptChild returning the same frame it was given.
    return static_cast<CBaseFrame*>(&m_frame->AdoptChild(std::move(frame)));
}

// With kChartForLoad neither step runs: the view stays bare for Load to fill through LoadLayout.
CChildView* CWorkspaceManager::CreateChartFrame(int32_t mode) {
    CBaseFrame* frame = CreateChildFrame(kViewKindChart);
    if (frame == nullptr) return nullptr;
    CChildView* view = frame->GetView();
    if (mode == kChartNew) view->LoadDefaultLayout();
    if (mode == kChartCopy) view->LoadClone();
    return view;
}

CChildView* CWorkspaceManager::CreateQuoteSheetFrame(bool newWindow) {
    CBaseFrame* frame = CreateChildFrame(kViewKindQuoteSheet);
    if (frame == nullptr) return nullptr;
    if (newWindow) frame->GetView()->LoadDefaultLayout();
    return frame->GetView();
}

// Load calls this for each window in a file; a null result tells the reader that the window could
// not be made. The modified flag isn't touched, because Load sets it itself.
CChildView* CWorkspaceManager::CreateFrameOfKind(int32_t kind) {
    if (kind == kViewKindChart) return CreateChartFrame(kChartForLoad);
    if (kind == kViewKindQuoteSheet) return CreateQuoteSheetFrame(false);
    CBaseFrame* frame = CreateChildFrame(kind);
    return frame ? frame->GetView() : nullptr;
}

CChildView* CWorkspaceManager::NewChart() {
    CChildView* view = CreateChartFrame(kChartNew);
    if (view == nullptr) return nullptr;
    view->ApplyCurrentSymbol(true);
    m_modified = true;
    return view;
}

// Unlike NewChart, this applies no current symbol; the content is left to LoadClone.
CChildView* CWorkspaceManager::NewChartFrame() {
    CChildView* view = CreateChartFrame(kChartCopy);
    if (view != nullptr) m_modified = true;
    return view;
}

CChildView* CWorkspaceManager::NewSeasonality() {
    CBaseFrame* frame = CreateChildFrame(kViewKindSeasonality);
    if (frame == nullptr) return nullptr;
    frame->GetView()->ApplyCurrentSymbol(true);
    m_modified = true;
    return frame->GetView();
}

CChildView* CWorkspaceManager::NewLevel2() {
    CBaseFrame* frame = CreateChildFrame(kViewKindLevel2);
    if (frame == nullptr) return nullptr;
    frame->GetView()->ApplyCurrentSymbol(true);
    m_modified = true;
    return frame->GetView();
}

CChildView* CWorkspaceManager::NewQuoteSheet() {
    CChildView* view = CreateQuoteSheetFrame(true);
    if (view != nullptr) m_modified = true;
    return view;
}

std::vector<CBaseFrame*> CWorkspaceManager::ChildrenBackToFront() const {
    std::vector<CBaseFrame*> frames;
    if (m_frame == nullptr) return frames;
    // The order rests on GetChildFrames listing the bottom window first. Children that aren't
    // CBaseFrame are left out, so they are neither saved nor closed with the workspace.
    for (MdiChildFrame* child : m_frame->GetChildFrames()) {
        if (auto* frame = dynamic_cast<CBaseFrame*>(child)) frames.push_back(frame);
    }
    return frames;
}

std::vector<CBaseFrame*> CWorkspaceManager::ChildrenFrontToBack() const {
    std::vector<CBaseFrame*> frames = ChildrenBackToFront();
    return {frames.rbegin(), frames.rend()};
}

// By handle: a receiver may close windows, its own or others.
void CWorkspaceManager::BroadcastToViews(uint32_t code, LPARAM value) const {
    if (m_frame == nullptr) return;
    std::vector<WindowHandle> windows;
    m_frame->GetMdiClient().ForEachDescendant(
        [&](Window& window) { windows.push_back(window.GetHandle()); });
    // The list is complete before the first message goes out, so a receiver can change the window
    // tree without disturbing the walk. Windows opened meanwhile don't get this message.
    for (const WindowHandle window : windows) {
        platform::ui::SendMessage(window, kWmViewBroadcast, code, value);
    }
}

void CWorkspaceManager::ShowTemplateHelp(const std::string& templateName) const {
    if (!m_templateMode || templateName.empty()) return;
    // Load names an untitled template window after its page, such as Trend2.htm for the second
    // window of "Trend", and that name completes the address.
    GetDialogService().OpenUrl(ProductSite(m_context.profile) + kTemplateHelpPath + templateName);
}

void CWorkspaceManager::RestoreChild(MdiChildFrame& child) {
    if (m_frame != nullptr) m_frame->MdiRestore(child);
}

void CWorkspaceManager::CloseAllChildren() {
    CloseChildren(ChildrenFrontToBack());
}

// The last collected first; by handle, as each close deletes its frame.
void CWorkspaceManager::CloseChildren(const std::vector<CBaseFrame*>& frontToBack) {
    std::vector<WindowHandle> windows;
    for (const CBaseFrame* frame : frontToBack) windows.push_back(frame->GetHandle());
    // With A in front, then B and C, the closing order is C, B, A, so the front window goes last.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        platform::ui::SendMessage(*it, kWmClose, 0, 0);
    }
}

void CWorkspaceManager::ApplyInterval(int32_t interval, int32_t second) const {
    for (CBaseFrame* frame : ChildrenFrontToBack())
        frame->GetView()->LockInterval(interval, second);
}

int32_t CWorkspaceManager::LoadPairLegs() {
    const CurrentSymbol current = Current();
    // A pair's symbol starts with '#'. The empty test has to precede front(), which is undefined
    // on an empty string.
    if (m_context.pairs == nullptr || current.symbol.empty() || current.symbol.front() != '#') {
        return -1;
    }
    // FindPair's result goes straight to GetAt, so an unknown pair must come back from there as
    // null.
    const CPairSeries* pair = m_context.pairs->GetAt(m_context.pairs->FindPair(current.symbol));
    if (pair == nullptr) return -1;
    // Taken once, so the indexes below keep meaning the same windows even if maximising or
    // restoring changes the stacking. A non-empty list also proves that m_frame is set.
    const std::vector<CBaseFrame*> children = ChildrenFrontToBack();
    if (children.empty()) return 0;
    children[0]->GetView()->SetSymbol(pair->name, current.interval, 0, true);
    // One long and one short leg fit in the two windows behind, so the pair's window is restored
    // beside them. With two long legs and one short they can't all be shown, so it is maximised;
    // the windows behind still get the first leg of each side.
    if (pair->longLegs.size() > 1 || pair->shortLegs.size() > 1) {
        m_frame->MdiMaximize(*children[0]);
    } else {
        m_frame->MdiRestore(*children[0]);
    }
    if (children.size() >= 2 && !pair->longLegs.empty()) {
        children[1]->GetView()->SetSymbol(pair->longLegs.front().symbol, current.interval, 0, true);
    }
    if (children.size() >= 3 && !pair->shortLegs.empty()) {
        children[2]->GetView()->SetSymbol(pair->shortLegs.front().symbol, current.interval, 0,
                                          true);
    }
    return 1;
}

bool CWorkspaceManager::HasPendingWork() const {
    for (const CBaseFrame* frame : ChildrenFrontToBack()) {
        if (frame->GetView()->HasPendingRequests()) return true;
    }
    return false;
}

// Crosshairs and data windows follow the setting at once only in a template
// workspace; elsewhere each chart keeps its own.
void CWorkspaceManager::StoreSettings(const WorkspaceSettings& settings) {
    const WorkspaceSettings before = m_settings;
    m_settings = settings;
    // Without a profile the new settings still hold for this manager's lifetime. No view is told
    // of them here; only EditSettings broadcasts.
    if (!m_context.profile) return;
    WriteChangedSettings(*m_context.profile, before, m_settings);
    m_context.profile->Save();
}

void CWorkspaceManager::EditSettings() {
    if (!m_context.settingsDialog) return;
    // The dialog works on a copy, so cancelling leaves m_settings as it was.
    SettingsValues values = ToSettingsValues(m_settings);
    if (!m_context.settingsDialog(values)) return;
    // Kept for two comparisons: which values to write to the profile, and whether the views need
    // telling.
    const WorkspaceSettings before = m_settings;
    m_settings = FromSettingsValues(values, m_settings);
    if (m_context.profile) {
        WriteChangedSettings(*m_context.profile, before, m_settings);
        m_context.profile->Save();
    }
    const bool viewsChanged =
        before.crosshairs != m_settings.crosshairs || before.dataWindow != m_settings.dataWindow;
    if (!viewsChanged || !m_templateMode) return;
    // Both values go out even when one changed: turning on crosshairs alone also resends the data
    // window setting, which resets charts that had departed from it.
    BroadcastToViews(kBroadcastCrosshairs, m_settings.crosshairs);
    BroadcastToViews(kBroadcastDataWindow, m_settings.dataWindow);
}
