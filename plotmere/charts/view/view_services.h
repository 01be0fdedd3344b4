#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window.h"

// The symbol the application shows in every view that isn't locked, with the
// interval and the all-sessions flag chosen with it.
struct CurrentSymbol {
    std::string symbol;
    int32_t interval = -1;
    int32_t allSessions = 0;
};

// What the views ask of the application shell, which fills these in at
// start-up; a test sets its own. Unset hooks do nothing (editing a title
// then counts as cancelled, the notices are empty, closing is allowed, no
// symbol is current).
struct ViewServices {
    // The workspace manager's template help for a view's title.
    std::function<void(const std::string& templateName)> showTemplateHelp;
    // Sets the main frame's modified flag and returns the main frame.
    std::function<platform::ui::Window*()> markMainFrameModified;
    // The "Title" dialog on a title; true (and the new text) on OK.
    std::function<bool(std::string& title)> editTitle;
    // The application's font, which printed footers use.
    std::function<platform::ui::LogFont()> applicationFont;
    // The application's two notice texts, which a chart's bar pane shows at
    // its top right: the notice, or the alternative one while the chart asks
    // for it.
    std::function<std::string()> noticeText;
    std::function<std::string()> altNoticeText;
    // The main frame's close-disable flag: while it is set the charts gray
    // "Close Chart" in their context menu.
    std::function<bool()> closeDisabled;
    // The application's current symbol; unset, ApplyCurrentSymbol does nothing.
    std::function<CurrentSymbol()> currentSymbol;
};

ViewServices& GetViewServices();
