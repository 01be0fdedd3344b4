/*
 * Passes the symbol and a function that words the sentence separately, so the text can be built
 * from one symbol or from a joined list.
 */
#include "plotmere/core_ui/notices/symbol_not_found.h"

#include <vector>

#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"

namespace {

std::string NotFoundText(const std::vector<std::string>& symbols) {
    if (symbols.size() == 1) return "The symbol " + symbols.front() + " was not found.";
    std::string names;
    for (size_t i = 0; i < symbols.size(); ++i) {
        // For A, B and C, i = 1 adds ", " and i = 2, the last, adds " and ".
        if (i > 0) names += i + 1 == symbols.size() ? " and " : ", ";
        names += symbols[i];
    }
    return "The symbols " + names + " were not found.";
}

}  // namespace

void TellSymbolNotFoundLater(const std::string& symbol) {
    platform::ui::TellUserLaterJoined("symbol not found", symbol, NotFoundText, "Plotmere",
                                      platform::ui::kMbOk);
}
