#pragma once

#include <functional>
#include <string>

// What the market windows ask of the application shell, which fills these in
// at start-up; a test sets its own. Unset hooks do nothing.
struct MarketServices {
    // The control panel's current symbol becomes this one (and the views
    // that follow it show it).
    std::function<void(const std::string& symbol)> setCurrentSymbol;
};

MarketServices& GetMarketServices();
