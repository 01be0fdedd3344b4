#pragma once

#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct SymbolEntry {
    std::string symbol;
};

// "Symbol": one symbol typed in, taken with "Load" (the main frame's ticker
// change). The caller fills Values() and reads it back on OK.
class CDlgSymbol final : public dialogs::BoundDialog<SymbolEntry> {
public:
    static constexpr int32_t IDD = 293;
    static constexpr int32_t kIdSymbol = 1020;
    static const dialogs::DialogDecl& Declaration();

    CDlgSymbol();
};
