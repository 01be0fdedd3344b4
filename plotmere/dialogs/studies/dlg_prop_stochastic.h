#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct StochasticValues {
    int32_t kLength = 1;
    int32_t kSpeed = 1;
    int32_t dLength = 1;
    dialogs::BandValues bands;
    std::string interval;
    CPlotStyle kLine;
    CPlotStyle dLine;
};

// "Stochastic": the %K length, the %K speed and the %D length (each 1 to
// 1000), the band group over the band list, the interval, and the %K and %D
// lines.
class CDlgPropStochastic final : public LinesStudyDialog<StochasticValues> {
public:
    static constexpr int32_t IDD = 197;
    static constexpr int32_t kKLength = 1109;
    static constexpr int32_t kKSpeed = 1110;
    static constexpr int32_t kDLength = 1111;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropStochastic();
};
