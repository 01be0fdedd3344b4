#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/studies/study_dialog.h"

struct QTSValues {
    int32_t mode = 0;  // the radio's index: 0 Standard, 1 Fast, 2 Bias, 3 Confirmation
    std::string interval;
};

// The trigger suite's dialog (no caption): the mode as four radio buttons
// and the interval.
class CDlgPropQTS final : public StudyDialog<QTSValues> {
public:
    static constexpr int32_t IDD = 1576;
    static constexpr int32_t kStandard = 1336;
    static constexpr int32_t kFast = 1337;
    static constexpr int32_t kBias = 1338;
    static constexpr int32_t kConfirmation = 1339;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQTS();
};
