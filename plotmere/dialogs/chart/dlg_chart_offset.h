#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct ChartOffsetValue {
    // Bars of empty space right of the last bar; -1..1000.
    int32_t offset = 0;
};

// "Chart Offset": how many bars the chart is offset to the left, for Home,
// Reset and a new symbol.
class CDlgChartOffset final : public dialogs::BoundDialog<ChartOffsetValue> {
public:
    static constexpr int32_t IDD = 235;
    static constexpr int32_t kIdOffset = 1193;
    static constexpr int32_t kIdOffsetSpin = 1194;
    static const dialogs::DialogDecl& Declaration();

    CDlgChartOffset();
};

// Runs the dialog on the offset and takes the new one on OK; true then.
bool EditChartOffset(int32_t& offset);
