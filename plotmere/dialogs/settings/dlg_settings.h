#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/settings/wait_controls.h"

// The program's preferences as "Settings" shows them; the workspace manager
// fills them from its profile keys and stores what changed after OK.
struct SettingsValues {
    // 0 "Don't ask to Save ...", 1 "Ask to Save ..."; -1 neither chosen.
    int32_t askSave = -1;
    int32_t remindUpdate = 1;
    int32_t fourDigits = 0;
    int32_t userTemplates = 0;
    int32_t crosshairs = 0;
    int32_t dataWindow = 0;
    int32_t ignoreFutures = 0;
    int32_t ignorePairs = 0;
    // Automatic charting: seconds between charts (1..6000) and repeating.
    int32_t autoSeconds = 10;
    int32_t autoRepeat = 0;
    // Automatic printing's layout.
    std::string workspace;
    int32_t useCurrent = 0;
    // The position in "(Custom)", "One", ... "Nine" (ChartsPerPageToIndex);
    // -1 none.
    int32_t perPage = -1;
    int32_t columns = 1;  // 1..100
    int32_t rows = 1;     // 1..100
    int32_t printTitle = 0;
    int32_t pageNumbers = 0;
    int32_t startingPage = 1;
};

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
