#include "plotmere/core_ui/menus/sessions_menu.h"

#include <algorithm>
#include <memory>

#include "platform/ui/menu.h"
#include "plotmere/core/sessions/session_list.h"

void InsertSessionsMenu(platform::ui::Menu& menu, int32_t position) {
    const std::vector<CTradingSession>& sessions = GetSessions();
    if (sessions.empty()) return;
    auto popup = std::make_unique<platform::ui::Menu>();
    // A list read from a damaged file may be longer than the command range;
    // a session past it would take "Edit..." and other commands' ids.
    const size_t shown =
        std::min<size_t>(sessions.size(), kEditSessionsCommand - kSessionCommandFirst);
    for (size_t i = 0; i < shown; ++i)
        popup->AppendItem(kSessionCommandFirst + static_cast<uint32_t>(i), sessions[i].name);
    popup->AppendItem(kEditSessionsCommand, "Edit...");
    menu.InsertPopup(position, std::move(popup), "Sessions");
}
