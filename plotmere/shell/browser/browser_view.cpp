/*
 * Shows a web page for a symbol in a child window. The page address is always made from two pieces
 * of state, the URL format and the symbol; commands, broadcasts and loaded layouts change one of
 * them and then go through SetSymbol, which navigates the embedded control. The lock holds back
 * symbol changes that are not forced. The same state, with the title and the frame's placement, is
 * written to the workspace as a tagged record and read back from it.
 */
#include "plotmere/shell/browser/browser_view.h"

#include <utility>

#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/command_ui.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_web_page.h"
#include "plotmere/dialogs/other/dlg_web_pages.h"
#include "plotmere/shell/browser/url_format.h"
#include "plotmere/shell/browser/url_templates.h"

using namespace platform::ui;

namespace {

// These numbers are part of the saved workspace. ReadItem passes over tags it doesn't know, so
// changing one would silently drop that value from files already saved.
constexpr int32_t kTagUrlFormat = 212;
constexpr int32_t kTagSymbol = 102;
constexpr int32_t kTagLocked = 104;
constexpr int32_t kTagTitle = 334;
constexpr int32_t kTagPlacement = 284;
constexpr const char* kFrameTitle = "Browser";

bool IsString(const CTaggedItem& item) {
    return item.GetType() == CTaggedItem::kString || item.GetType() == CTaggedItem::kLongString;
}

// One item into the record; false for a type its tag never has.
bool ReadItem(const CTaggedItem& item, BrowserRecord& record) {
    switch (item.GetTag()) {
        case kTagUrlFormat:
            if (!IsString(item)) return false;
            record.urlFormat = item.GetText();
            return true;
        case kTagSymbol:
            if (!IsString(item)) return false;
            record.symbol = item.GetText();
            return true;
        case kTagLocked:
            if (item.GetType() != CTaggedItem::kInt) return false;
            record.locked = item.GetInt() != 0;
            return true;
        case kTagTitle:
            if (!IsString(item)) return false;
            record.title = item.GetText();
            return true;
        case kTagPlacement: {
            int32_t length = 0;
            const uint8_t* blob = item.GetBlob(&length);
            // The length is checked before the blob is parsed, so a placement of another size
            // makes the record invalid.
            if (length != static_cast<int32_t>(WindowPlacement::kSize)) return false;
            record.placement = WindowPlacement::FromBytes(blob, static_cast<size_t>(length));
            return record.placement.has_value();
        }
        default:
            // An unknown tag is no error, so a record with additional items still loads.
            return true;
    }
}

// Null when the view has no parent or the parent is not a frame; callers then leave the placement
// out.
FrameWindow* FrameOf(const Window& view) {
    return dynamic_cast<FrameWindow*>(view.GetParent());
}

}  // namespace

// The two nested groups must match those ReadBrowserRecord opens. An empty title and a missing
// placement are left out, not written as empty items.
void WriteBrowserRecord(CTaggedFile& file, const BrowserRecord& record) {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteLongString(kTagUrlFormat, record.urlFormat);
    file.WriteString(kTagSymbol, record.symbol);
    file.WriteInt(kTagLocked, record.locked ? 1 : 0);
    if (!record.title.empty()) file.WriteLongString(kTagTitle, record.title);
    if (record.placement) {
        const auto placement = record.placement->ToBytes();
        file.WriteBlob(kTagPlacement, placement.data(), placement.size());
    }
    file.EndGroup();
    file.EndGroup();
}

// Items overwrite what the caller put in the record, so a value absent from the file keeps the
// caller's. A bad item doesn't stop the loop: the rest is still read and both groups are ended.
// When the file itself has an error, that message is given rather than the one for a bad value.
bool ReadBrowserRecord(CTaggedFile& file, BrowserRecord& record, std::string* error) {
    file.BeginGroup();
    file.BeginGroup();
    bool clean = true;
    while (const CTaggedItem* item = file.ReadItem()) {
        if (!ReadItem(*item, record)) clean = false;
    }
    file.EndGroup();
    file.EndGroup();
    const char* reason = file.HasError() ? "The browser window's record is damaged or cut short."
                         : clean         ? nullptr
                                 : "The browser window's record holds a value it can't have.";
    if (reason != nullptr && error != nullptr) *error = reason;
    return reason == nullptr;
}

// The format is taken from m_settings because the parameter has been moved from by then. This
// needs m_settings to be declared before m_urlFormat.
CBrowserView::CBrowserView(BrowserSettings settings)
    : CChildView(kViewKindBrowser),
      m_settings(std::move(settings)),
      m_urlFormat(m_settings.initialUrlFormat) {}

// The window is destroyed here because m_browser is already gone when the base class's destructor
// runs.
CBrowserView::~CBrowserView() {
    DestroyWindow();
}

void CBrowserView::OnCreate() {
    SetTitle(kFrameTitle);
    const Rect client = GetClientRect();
    m_browser.Create(this, client, kWsChild | kWsVisible | kWsClipSiblings, CWebBrowser::kControlId,
                     CWebBrowser::kWindowName);
}

void CBrowserView::OnSize(uint32_t, int32_t cx, int32_t cy) {
    // A size message may come while there is no control to move.
    if (m_browser.IsCreated()) m_browser.MoveWindow({0, 0, cx, cy});
}

// The control covers the view; the view shows only while it is made.
void CBrowserView::Draw(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), 0xFFFFFF);
}

LRESULT CBrowserView::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Every broadcast ends here, but only the value 1 has an effect.
    if (message == kWmViewBroadcast) {
        if (wParam == 1) ApplyCurrentSymbol(false);
        return 0;
    }
    return CChildView::WindowProc(message, wParam, lParam);
}

// An empty symbol is ignored even when forced. Setting the symbol already shown is not skipped:
// the web page commands rely on that to load the same symbol with a new format.
void CBrowserView::SetSymbol(const std::string& symbol, int32_t, int32_t, bool force) {
    if (symbol.empty() || (m_locked && !force)) return;
    m_symbol = symbol;
    NavigateToSymbol();
}

void CBrowserView::NavigateToSymbol() {
    m_browser.Navigate(FormatUrl(m_urlFormat, m_symbol));
}

// ---------------------------------------------------------------- record

void CBrowserView::SaveLayout(CTaggedFile& file, bool withoutPlacement) {
    BrowserRecord record{m_urlFormat, m_symbol, m_locked, GetTitle(), std::nullopt};
    if (const FrameWindow* frame = FrameOf(*this); frame != nullptr && !withoutPlacement)
        record.placement = frame->GetWindowPlacement();
    WriteBrowserRecord(file, record);
}

// The record starts out with the view's present values, which stand in for items the file lacks.
// The view itself changes only after the whole record has been read, so a bad one throws and
// leaves it as it was. With skipSymbol both the symbol and the frame's placement stay as they are.
void CBrowserView::LoadLayout(CTaggedFile& file, bool keepSymbol, bool skipSymbol) {
    BrowserRecord record{m_urlFormat, m_symbol, m_locked, GetTitle(), std::nullopt};
    std::string error;
    if (!ReadBrowserRecord(file, record, &error)) {
        throw CWorkspaceException(CWorkspaceException::Cause::kBadFormat, 0, error);
    }
    m_urlFormat = record.urlFormat;
    m_locked = record.locked;
    SetTitle(record.title);
    if (!skipSymbol) {
        m_symbol = record.symbol;
        FrameWindow* frame = FrameOf(*this);
        if (frame != nullptr && record.placement) frame->SetWindowPlacement(*record.placement);
    }
    // Force is needed because m_locked now holds the loaded value, and a locked view would
    // otherwise refuse its own symbol. An unlocked view without keepSymbol doesn't navigate here.
    if (keepSymbol || m_locked) SetSymbol(m_symbol, -1, 0, true);
}

// ---------------------------------------------------------------- commands

void CBrowserView::AddMenuItems(Menu& menu) {
    auto popup = std::make_unique<Menu>();
    popup->AppendItem(kCmdChangeSymbol, "Change Symbol...");
    popup->AppendItem(kCmdSymbolLock, "Symbol Lock");
    popup->AppendSeparator();
    popup->AppendItem(kCmdSetWebPage, "Set Web Page...");
    popup->AppendItem(kCmdCustomWebPage, "Custom Web Page...");
    // Before the Window menu, as the other windows' menus go.
    int32_t position = menu.GetItemCount();
    // With the items "&File", "&Window" and "&Help" the popup goes in at 1; without a "&Window"
    // item it goes at the end.
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        if (menu.ItemAt(i)->text == "&Window") position = i;
    }
    menu.InsertPopup(position, std::move(popup), "&Browser");
}

bool CBrowserView::OnContextMenu(WindowHandle, Point screen) {
    Menu menu;
    menu.AppendItem(kCmdChangeSymbol, "Change Symbol...");
    menu.AppendItem(kCmdSymbolLock, "Symbol Lock");
    menu.CheckItem(kCmdSymbolLock, m_locked);
    menu.AppendSeparator();
    menu.AppendItem(kCmdSetWebPage, "Set Web Page...");
    menu.AppendItem(kCmdCustomWebPage, "Custom Web Page...");
    menu.AppendSeparator();
    menu.AppendItem(kCmdPrintWebPage, "Print Web Page...");
    TrackContextMenu(menu, screen, *this);
    return true;
}

bool CBrowserView::OnUpdateCommandUi(CommandUi& ui) {
    switch (ui.id) {
        case kCmdSymbolLock:
            ui.Enable();
            ui.Check(m_locked);
            return true;
        case kCmdPrintWebPage:
        case kCmdChangeSymbol:
        case kCmdSetWebPage:
        case kCmdCustomWebPage:
            ui.Enable();
            return true;
        default:
            return CChildView::OnUpdateCommandUi(ui);
    }
}

bool CBrowserView::OnCommand(uint32_t id) {
    switch (id) {
        case kCmdPrintWebPage:
            // The user gets the print dialog before anything is printed.
            m_browser.ExecWB(CWebBrowser::kOleCmdIdPrint, CWebBrowser::kOleCmdExecOptPromptUser);
            return true;
        case kCmdChangeSymbol:
            ChangeSymbol();
            return true;
        case kCmdSymbolLock:
            // The page stays as it is; the lock matters from the next unforced symbol on.
            m_locked = !m_locked;
            MarkModified();
            return true;
        case kCmdSetWebPage:
            ChooseWebPage();
            return true;
        case kCmdCustomWebPage:
            EditCustomWebPage();
            return true;
        default:
            return CChildView::OnCommand(id);
    }
}

void CBrowserView::ChangeSymbol() {
    ExpressionEntry entry;
    entry.symbol = m_symbol;
    if (!EditExpression(GetHandle(), 0, true, entry)) return;
    // Forced, so the user's own choice gets through the lock, which stays set.
    SetSymbol(entry.symbol, 0, 0, true);
}

void CBrowserView::ChooseWebPage() {
    const std::vector<UrlTemplate>& pages = LoadUrlTemplates(m_settings.urlTemplatesPath);
    CDlgWebPages dialog;
    for (const UrlTemplate& page : pages) dialog.Values().names.push_back(page.name);
    if (dialog.DoModal() != dialogs::kIdOk) return;
    const int32_t selected = dialog.Values().selected;
    // The names were added in the order of the pages, so the index fits both lists. One outside
    // the list changes nothing.
    if (selected < 0 || selected >= static_cast<int32_t>(pages.size())) return;
    m_urlFormat = pages[static_cast<size_t>(selected)].format;
    MarkModified();
    SetSymbol(m_symbol, 0, 0, true);
}

void CBrowserView::EditCustomWebPage() {
    CDlgWebPage dialog;
    dialog.Values().address = m_urlFormat;
    if (dialog.DoModal() != dialogs::kIdOk) return;
    // The converted text is what is kept, so the dialog shows that form when it is next opened.
    m_urlFormat = CustomUrlFormat(dialog.Values().address);
    MarkModified();
    SetSymbol(m_symbol, 0, 0, true);
}

void CBrowserView::MarkModified() {
    GetMainFrameModified();
}

void InstallBrowserView(BrowserSettings settings) {
    // The settings are captured by value, as the factory runs after this function has returned;
    // each view gets its own copy.
    InstallChildViewKind(kViewKindBrowser,
                         {[settings] { return std::make_unique<CBrowserView>(settings); },
                          &CBrowserView::AddMenuItems, "Print Web Page..."});
}
