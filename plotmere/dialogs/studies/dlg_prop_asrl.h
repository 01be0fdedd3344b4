#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/fan_level.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct ASRLValues {
    int32_t method = 1;  // the radio group: 0 pivots, 1 thresholds
    int32_t strength = 7;
    double upper = 80.0;
    double lower = 20.0;
    int32_t lastOnly = 0;
    int32_t lastCount = 1;
    int32_t trendLine = 1;
    int32_t boxes = 1;
    CPlotStyle trendStyle;
    CPlotStyle upBox;
    CPlotStyle downBox;
    // The caller's copy; the dialog adds, edits and deletes in it.
    CFanLevelList levels;
};

// "Auto Support/Resistance Lines": the source and the method (pivots with
// their range, or thresholds with the upper and lower values), which of the
// segments show and how (trend line, boxes, their three styles), and the fan
// levels in a list ("Fan Lines:"), each row "38.2 Percent (On)" beside its
// colour, edited one at a time in "Fan Line".
class CDlgPropASRL final : public dialogs::LevelListDialog<LinesStudyDialog<ASRLValues>> {
public:
    static constexpr int32_t IDD = 245;
    static constexpr int32_t kUsePivots = 1211;
    static constexpr int32_t kUseThresholds = 1212;
    static constexpr int32_t kPivotRange = 1202;
    static constexpr int32_t kPivotRangeSpin = 1213;
    static constexpr int32_t kUpper = 1035;
    static constexpr int32_t kLower = 1036;
    static constexpr int32_t kLastOnly = 1214;
    static constexpr int32_t kLastCount = 1203;
    static constexpr int32_t kLastCountSpin = 1215;
    static constexpr int32_t kTrendLine = 1216;
    static constexpr int32_t kBoxes = 1217;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropASRL();

    // A level's row: "%g Percent" and " (On)" or " (Off)".
    static std::string LevelText(const CFanLevel& level);

protected:
    int32_t RecordCount() const override;
    std::string RecordText(int32_t index) const override;
    platform::ui::COLORREF RecordColor(int32_t index) const override;
    bool AddRecord() override;
    bool EditRecord(int32_t index) override;
    void RemoveRecord(int32_t index) override;
};
