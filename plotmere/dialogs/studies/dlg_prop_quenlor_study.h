#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct QuenlorStudyValues {
    int32_t useFixedScale = 0;
    double fixedMax = 0.0;
    double fixedMin = 0.0;
    int32_t invertScale = 0;
    int32_t firstNames = 0;  // "Display GICS Name"
    int32_t overrideBaseSymbol = 0;
    std::string overrideSymbol;
    // The display list is the eight display types: its index is the type.
    dialogs::BandValues bands;
    int32_t priceFormat = 0;  // the price-format list (ValueFormatToIndex)
    CPlotStyle line;
};

// "Quenlor Study": how a data-type study shows its values: display type and
// bands, price format, fixed scale, inversion, the names in its title, the
// override symbol (editable only while "Override Base Symbol" is checked)
// and the line.
class CDlgPropQuenlorStudy final : public LineStudyDialog<QuenlorStudyValues> {
public:
    static constexpr int32_t IDD = 182;
    static constexpr int32_t kIdUseFixedScale = 1039;
    static constexpr int32_t kIdFixedMax = 1040;
    static constexpr int32_t kIdFixedMin = 1041;
    static constexpr int32_t kIdInvertScale = 1042;
    static constexpr int32_t kIdFirstNames = 1268;
    static constexpr int32_t kIdOverride = 1174;
    static constexpr int32_t kIdOverrideSymbol = 1020;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuenlorStudy();
};
