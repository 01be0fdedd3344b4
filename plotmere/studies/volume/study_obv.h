#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "On Balance Volume (OBV)" (32807): the running sum, in thousands, of the
// input's volume (output 4) on bars whose close (the selected output) rose,
// less it on bars whose close fell; with the rising-volume variant ("QVOBV")
// only on bars whose volume rose too. Output "OBV" (main). A new OBV shows no
// value label on the scale and no row in the data window.
class CStudyOBV final : public RecordedStudy<CStudyOBV, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32807;
    static constexpr int32_t kTagDisplay = 132;
    static constexpr int32_t kTagRisingVolume = 220;
    static constexpr int32_t kLine = 0;
    static constexpr int32_t kHistogram = 1;

    CStudyOBV(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has a close and a volume with a bar; then from
    // the last computed bar.
    void Calculate() override;
    // "OBV" as a histogram (display 1) or a line; nothing while it is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Form B over "OBV".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row named as the title, format 0.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 0; }
    // CDlgPropOBV: scale flags, display, variant, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "QVOBV" for the rising-volume variant, else "OBV".
    void GetTitle(std::string& title) const override;
    // The common items, 132 display, 220 rising volume; the style; the value
    // scale; the drawing tools.
    static const StudyRecord& Record();
    // The same sum over the previous source's close and volume.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t display = kLine;
    int32_t risingVolume = 0;
};
