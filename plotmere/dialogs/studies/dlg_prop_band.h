#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/band_level.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Band": one band of the Horizontal Bands, its price and its line (the
// sample 1045 with "Edit..." 1053). The caller fills Band() before DoModal
// and reads it back after OK.
class CDlgPropBand final : public dialogs::BoundDialog<CBandLevel> {
public:
    static constexpr int32_t IDD = 256;
    static constexpr int32_t kPrice = 1243;
    // The price a new band starts at.
    static constexpr double kNewBandPrice = 50.0;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropBand();
    CBandLevel& Band() { return Values(); }

protected:
    void OnInitDone() override;

private:
    CLineSampleButton m_sample;
};
