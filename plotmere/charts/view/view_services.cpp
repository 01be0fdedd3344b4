/*
 * Holds the one set of shell hooks that the views share, and the fallbacks for two of them. A
 * symbol not found and a broadcast go through the control panel's hook when it is set, and
 * otherwise are handled here.
 */
#include "plotmere/charts/view/view_services.h"

#include <vector>

#include "plotmere/core/format/symbol_chars.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/notices/symbol_not_found.h"

ViewServices& GetViewServices() {
    static ViewServices services;
    return services;
}

void TellSymbolNotFound(const std::string& symbol) {
    if (GetViewServices().symbolNotFound) {
        GetViewServices().symbolNotFound(symbol);
        return;
    }
    TellSymbolNotFoundLater(symbol);
}

bool TellIfRefused(const std::string& symbol) {
    // Nothing is told for an acceptable symbol, so a caller can simply return when this answers
    // true.
    if (!IsRefusedSymbol(symbol)) return false;
    TellSymbolNotFound(symbol);
    return true;
}

void BroadcastToViews(const platform::ui::Window& from, uint32_t code, platform::ui::LPARAM value) {
    if (GetViewServices().broadcastToViews) {
        GetViewServices().broadcastToViews(code, value);
        return;
    }
    // Climbs to the outermost parent, so the broadcast also reaches windows beside the sender's
    // own branch.
    const platform::ui::Window* top = &from;
    while (top->GetParent()) top = top->GetParent();
    // By handle: a view's answer may destroy windows of the walk.
    std::vector<platform::ui::WindowHandle> windows;
    top->ForEachDescendant([&](platform::ui::Window& w) { windows.push_back(w.GetHandle()); });
    for (const platform::ui::WindowHandle handle : windows) {
        // Looked up just before each send, so a handle whose window has gone is skipped; windows
        // created during the broadcast aren't in the list.
        if (platform::ui::Window* window = platform::ui::Window::FromHandle(handle))
            window->SendMessage(kWmViewBroadcast, code, value);
    }
}
