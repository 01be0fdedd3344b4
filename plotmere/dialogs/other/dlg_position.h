#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct PositionEntry {
    std::string symbol;  // shown, not edited
    double size = 0.0;   // as a positive number; the side says long or short
    int32_t side = 0;    // 0 "Long", 1 "Short"
    double entryPrice = 0.0;
};

// "Position": the size, side and entry price of a quote-sheet row's
// position.
class CDlgPosition final : public dialogs::BoundDialog<PositionEntry> {
public:
    static constexpr int32_t IDD = 295;
    static constexpr int32_t kIdSymbol = 1020;
    static constexpr int32_t kIdEntryPrice = 1304;
    static constexpr int32_t kIdLong = 1314;
    static constexpr int32_t kIdShort = 1315;
    static constexpr int32_t kIdSize = 1248;
    static const dialogs::DialogDecl& Declaration();

    CDlgPosition();
};
