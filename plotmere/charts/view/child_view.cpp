/*
 * Passes the views' requests on to the shell through the hooks of GetViewServices, testing each
 * hook before its call so that a view also works where none is set. Whether printing is offered
 * depends instead on the entry installed for the view's kind.
 */
#include "plotmere/charts/view/child_view.h"

#include "platform/ui/window/command_ui.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/view_services.h"

void CChildView::ApplyCurrentSymbol(bool force) {
    const auto& current = GetViewServices().currentSymbol;
    if (!current) return;
    const CurrentSymbol symbol = current();
    SetSymbol(symbol.symbol, symbol.interval, symbol.allSessions, force);
}

bool CChildView::OnUpdateCommandUi(platform::ui::CommandUi& ui) {
    if (ui.id != kPrintViewCommand) return CBufferedWnd::OnUpdateCommandUi(ui);
    const ChildViewKind* kind = FindChildViewKind(m_kind);
    // An empty caption marks a kind that doesn't print, so its item isn't enabled here.
    if (kind == nullptr || kind->printCommandText.empty()) return false;
    ui.Enable();
    return true;
}

void CChildView::CloseParentFrame() {
    if (platform::ui::Window* frame = GetParent()) frame->SendMessage(platform::ui::kWmClose);
}

void CChildView::OpenTemplateHelp() {
    if (GetViewServices().showTemplateHelp) GetViewServices().showTemplateHelp(m_title);
}

bool CChildView::EditTitle() {
    if (!GetViewServices().editTitle) return false;
    // The hook edits a copy, so a cancelled dialog leaves m_title as it was.
    std::string title = m_title;
    if (!GetViewServices().editTitle(title)) return false;
    m_title = std::move(title);
    return true;
}

platform::ui::Window* CChildView::GetMainFrameModified() {
    return GetViewServices().markMainFrameModified ? GetViewServices().markMainFrameModified()
                                                   : nullptr;
}
