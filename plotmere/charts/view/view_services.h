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

    // The control panel's: 0x8009 (code, value) to every view at once; unset,
    // BroadcastToViews does it itself.
    std::function<void(uint32_t code, platform::ui::LPARAM value)> broadcastToViews;
    // The toolbar button of a command checked or unchecked, enabled or
    // disabled.
    std::function<void(uint32_t commandId, bool checked)> checkToolButton;
    std::function<void(uint32_t commandId, bool enabled)> enableToolButton;
    // The toolbar's "Line Tools" button shows the current drawing tool.
    std::function<void()> showCurrentLineTool;
    // The symbol box takes the focus with the character typed as its text.
    std::function<void(char typed)> startSymbolEntry;
    // The control panel's window: where report windows send their notices
    // and charts pass theirs on. Unset or null: none.
    std::function<platform::ui::Window*()> controlPanelWindow;
    // The control panel's word that nobody has data for a symbol, told as
    // the router's unknown symbols are; unset, TellSymbolNotFound tells the
    // message itself (TellSymbolNotFoundLater).
    std::function<void(const std::string& symbol)> symbolNotFound;

    // The workspace manager's: a new chart frame made as a copy, whose view
    // takes over the clone file (LoadClone). Unset, nothing opens.
    std::function<void()> newChartFrame;
};

ViewServices& GetViewServices();

// "The symbol <symbol> was not found.", through the control panel; without
// one, as a deferred message that joins the others not found
// (plotmere/core_ui/notices/symbol_not_found.h).
void TellSymbolNotFound(const std::string& symbol);
// For a symbol a window is asked to take: true, and the symbol told as not
// found, when no request can carry it (IsRefusedSymbol), so the window keeps
// the symbol it has; false for any other.
bool TellIfRefused(const std::string& symbol);

// 0x8009 with the code and value to every view, through the control panel;
// without one, sent deep to every window under the top-level window of
// `from`, each at once.
void BroadcastToViews(const platform::ui::Window& from, uint32_t code, platform::ui::LPARAM value);
