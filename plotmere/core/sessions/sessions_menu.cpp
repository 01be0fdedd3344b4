/*
 * Adds a popup with one item per session and a last item for editing; an empty list adds no popup.
 * Ids rise from kSessionCommandFirst in list order, so the difference is the session's index.
 */
#include "plotmere/core/sessions/sessions_menu.h"

#include <memory>

#include "platform/ui/menu.h"
#include "plotmere/core/sessions/session_list.h"

void InsertSessionsMenu(platform::ui::Menu& menu, int32_t position) {
    const std::vector<CTradingSession>& sessions = GetSessions();
    if (sessions.empty()) return;
    auto popup = std::make_unique<platform::ui::Menu>();
    uint32_t id = kSessionCommandFirst;
    for (const CTradingSession& session : sessions) popup->AppendItem(id++, session.name);
    popup->AppendItem(kEditSessionsCommand, "Edit...");
    menu.InsertPopup(position, std::move(popup), "Sessions");
}
