#pragma once

#include <functional>
#include <optional>
#include <string>

class CPairList;
class CQuoteSheetWnd;

// What the market windows ask of the application shell, which fills these in
// at start-up; a test sets its own. Unset hooks do nothing (the last folder
// is then empty, and the file dialogs start where they like).
struct MarketServices {
    // The control panel's current symbol becomes this one (and the views
    // that follow it show it).
    std::function<void(const std::string& symbol)> setCurrentSymbol;
    // The folder of the file the user chose last, where the next import or
    // export starts; and the chosen file whose folder becomes it.
    std::function<std::string()> lastFolder;
    std::function<void(const std::string& path)> setLastFolder;
    // The server connection reads the user's list files again into its
    // "My Lists" folder.
    std::function<void()> refreshMyLists;
    // The control panel's Auto Chart runs through the sheet's symbols
    // (CQuoteSheetWnd::GetSymbols).
    std::function<void(CQuoteSheetWnd& sheet)> startAutoChart;
    // The first long-side symbol of the user's pair of that name ("#..."),
    // which a snapshot panel quotes for a pair chart; false when there is
    // none.
    std::function<bool(const std::string& pair, std::string& symbol)> firstLongSymbol;
    // The user's pairs, which report windows create, import, edit and
    // delete; null (or unset) when there are none to edit.
    std::function<CPairList*()> pairList;
};

MarketServices& GetMarketServices();

// The layout file dialog of a market window (filter as the file dialog takes
// it, extension without the dot), starting in the last folder, which the
// chosen file then sets. Nothing when the user cancelled.
std::optional<std::string> AskForMarketLayoutFile(bool save, const char* filter,
                                                  const char* extension);
