#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct RelStrengthValues {
    // The comparison: 0 the symbol, 1 the index of the chart symbol's
    // sector, 2 that of its group.
    int32_t source = 0;
    std::string symbol;
    int32_t display = 0;      // the short display list: 0 "Line", 1 "Histogram"
    int32_t priceFormat = 0;  // the price-format list (ValueFormatToIndex)
    CPlotStyle line;
};

// "Relative Strength": what the chart's symbol is compared with, how the
// ratio is drawn and formatted, and its line. The symbol and "Indexes..."
// (which picks an index into it) are there only while the comparison is
// the symbol.
class CDlgPropRelStrength final : public LineStudyDialog<RelStrengthValues> {
public:
    static constexpr int32_t IDD = 203;
    static constexpr int32_t kIdSymbol = 1003;
    static constexpr int32_t kIdIndexes = 1123;
    static constexpr int32_t kIdUseSymbol = 1206;
    static constexpr int32_t kIdUseSector = 1207;
    static constexpr int32_t kIdUseGroup = 1208;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropRelStrength();

protected:
    bool OnCommand(int32_t id) override;
};
