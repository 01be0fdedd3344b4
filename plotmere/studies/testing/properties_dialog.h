#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/studies/study_controls.h"
#include "plotmere/dialogs/studies/study_dialog.h"

namespace study_kit {

// What the kit's dialog shows: lists as their indexes, the interval as its
// text, copies of the two styles.
struct PropertiesValues {
    int32_t length = 0;
    double shift = 0.0;
    dialogs::BandValues bands;
    int32_t strength = 0;     // the divergence list's index
    int32_t valueFormat = 0;  // the price-format list's index
    std::string interval;
    CPlotStyle line;
    CPlotStyle band;
};

// A study dialog on the shared pieces, as the real ones are built: the
// source, the length, a double, the band group (its sample the line), a
// second sample with its "Edit..." (the band), the divergence and price-format
// lists, the interval combo, the scale checks, Help and Remove.
class PropertiesDialog final : public StudyDialog<PropertiesValues> {
public:
    static constexpr int32_t IDD = 9100;
    static constexpr int32_t kShift = 1107;
    static constexpr int32_t kSecondSample = 1046;
    static constexpr int32_t kSecondSampleEdit = 1054;
    static constexpr int32_t kDivergence = 1202;
    static constexpr int32_t kPriceFormat = 1038;
    static const dialogs::DialogDecl& Declaration();

    PropertiesDialog();

protected:
    void OnInitDone() override;

private:
    CLineSampleButton m_lineSample;
    CLineSampleButton m_bandSample;
};

}  // namespace study_kit
