#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/settings/settings_values.h"
#include "plotmere/dialogs/settings/wait_controls.h"

// "Settings": what the program asks, shows and switches to, the automatic
// charting pace and the automatic printing layout. "..." picks the
// workspace file; OK refuses a wait outside 1..6000 and columns or rows
// outside 1..100.
class CDlgSettings final : public dialogs::BoundDialog<SettingsValues> {
public:
    static constexpr int32_t IDD = 217;
    static constexpr int32_t kIdDontAskSave = 1156;
    static constexpr int32_t kIdAskSave = 1157;
    static constexpr int32_t kIdRemindUpdate = 1238;
    static constexpr int32_t kIdFourDigits = 1239;
    static constexpr int32_t kIdUserTemplates = 1174;
    static constexpr int32_t kIdCrosshairs = 1236;
    static constexpr int32_t kIdDataWindow = 1237;
    static constexpr int32_t kIdIgnoreFutures = 1175;
    static constexpr int32_t kIdIgnorePairs = 1178;
    static constexpr int32_t kIdAutoSeconds = dialogs::kIdWaitSeconds;
    static constexpr int32_t kIdAutoSecondsSpin = dialogs::kIdWaitSecondsSpin;
    static constexpr int32_t kIdAutoRepeat = 1182;
    static const dialogs::DialogDecl& Declaration();

    CDlgSettings();

protected:
    bool OnCommand(int32_t id) override;
};

// Runs "Settings" on the values and takes the edited ones on OK; true then.
// The workspace manager's settings dialog.
bool RunSettingsDialog(SettingsValues& values);
