#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/studies/study_dialog.h"

struct QSBValues {
    int32_t length = 1;
    int32_t reverse = 0;         // "Reverse Engulfing Pattern"
    int32_t lastOnly = 0;        // "Show only the last"
    int32_t lastCount = 1;       // ... n "shadow boxes"
    int32_t filterOverlaps = 0;  // "Filter overlapping shadow boxes"
    int32_t keepLast = 0;        // the radio: 0 the first, 1 the last of a run
    CBoxStyle back;
    CBoxStyle front;
    CBoxStyle high;
    CBoxStyle low;
};

// "Shadow Box": the length (1 to 500), the reverse pattern, how many of the
// last boxes show, the overlap filter with which box of a run stays (the two
// radios enabled only while the filter is checked) and the four box styles,
// each edited from its sample by its "Edit..." button or a double click.
class CDlgPropQSB final : public StudyDialog<QSBValues> {
public:
    static constexpr int32_t IDD = 248;
    static constexpr int32_t kReverse = 1225;
    static constexpr int32_t kLastOnly = 1214;
    static constexpr int32_t kLastCount = 1203;
    static constexpr int32_t kFilterOverlaps = 12001;
    static constexpr int32_t kKeepFirst = 1228;
    static constexpr int32_t kKeepLast = 1229;
    static constexpr int32_t kBackSample = 1223;
    static constexpr int32_t kFrontSample = 1224;
    static constexpr int32_t kHighSample = 1226;
    static constexpr int32_t kLowSample = 1227;
    // The samples' "Edit..." buttons, in the samples' order.
    static constexpr int32_t kBackEdit = 1230;
    static constexpr int32_t kFrontEdit = 1231;
    static constexpr int32_t kHighEdit = 1232;
    static constexpr int32_t kLowEdit = 1233;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQSB();

protected:
    void OnInitDone() override;

private:
    CBoxSampleButton m_samples[4];
};
