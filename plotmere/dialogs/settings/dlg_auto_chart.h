#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/settings/wait_controls.h"

struct AutoChartValues {
    // Seconds between charts, 1..6000 (the caller fills it).
    int32_t seconds = 0;
    int32_t repeat = 0;
    int32_t makeDefault = 0;
};

// "Auto Chart": the pace of an automatic chart run before it starts; OK
// refuses a wait outside 1..6000 seconds.
class CDlgAutoChart final : public dialogs::BoundDialog<AutoChartValues> {
public:
    static constexpr int32_t IDD = 227;
    static constexpr int32_t kIdSeconds = dialogs::kIdWaitSeconds;
    static constexpr int32_t kIdSecondsSpin = dialogs::kIdWaitSecondsSpin;
    static constexpr int32_t kIdRepeat = 1182;
    static constexpr int32_t kIdMakeDefault = 1183;
    static const dialogs::DialogDecl& Declaration();

    CDlgAutoChart();
};
