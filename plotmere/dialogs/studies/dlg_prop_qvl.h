#pragma once

#include <array>
#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/studies/study_dialog.h"

struct QVLValues {
    // The optional groups: close lines one and two, then opening ranges 1
    // to 4; whether each shows and its minute count (0 means today's open
    // for the close lines).
    static constexpr int32_t kGroups = 6;
    static constexpr int32_t kLines = 15;
    std::array<int32_t, kGroups> shown{};
    std::array<int32_t, kGroups> minutes{};
    // The styles in the order the study keeps them: pivot, resistance,
    // support, two-hour high and low, close lines one and two, then the high
    // and low of opening ranges 4, 3, 2 and 1.
    std::array<CPlotStyle, kLines> lines;
};

// "Quenlor Value Lines": one sample with its "Edit..." button per value
// line, and each optional group's check and minute count: the close lines
// 0 to 500 ("(enter 0 for today's opening price)"), the opening ranges 1
// to 500.
class CDlgPropQVL final : public StudyDialog<QVLValues> {
public:
    static constexpr int32_t IDD = 250;
    // Per group, in QVLValues' order: the check and the minute count.
    static constexpr std::array<int32_t, QVLValues::kGroups> kShowIds{1236, 1238, 1233,
                                                                      1235, 1241, 1243};
    static constexpr std::array<int32_t, QVLValues::kGroups> kMinuteIds{1237, 1239, 1234,
                                                                        1240, 1242, 1244};
    // The line samples in QVLValues' order and their "Edit..." buttons.
    static constexpr int32_t kFirstSample = 1250;
    static constexpr int32_t kFirstSampleEdit = 1270;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQVL();

protected:
    void OnInitDone() override;

private:
    std::array<CLineSampleButton, QVLValues::kLines> m_samples;
};
