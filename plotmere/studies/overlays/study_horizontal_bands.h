#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/band_level.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Horizontal Bands" (32841): horizontal lines at values the user lists,
// each in its own style, over the prices; nothing is computed. A new study
// holds bands at 100, 50 and 0 and starts with its value labels, its rows
// and its title off. It has no outputs.
class CStudyHorizontalBands final : public RecordedStudy<CStudyHorizontalBands, CStudy> {
public:
    static constexpr int32_t kCommand = 32841;
    static constexpr int32_t kTagShowTitle = 212;

    CStudyHorizontalBands(CStudy* input, CChartData* chart, int32_t id);

    // Nothing: the bands are values, not a calculation.
    void Calculate() override {}
    // A horizontal line at each band's value in its style, in list order.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The range of the bands' values (empty without bands); with the
    // last-value label flag on, the labels are reset and each band labelled
    // at its value in its colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // With the report flag on, a row "HB" per band, format 4, its value as
    // both the value and the comparison value, in its colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropHorizontalBands: scale flags, a copy of the bands, the show
    // title flag.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Horizontal Bands".
    void GetTitle(std::string& title) const override { title = "Horizontal Bands"; }
    // The common items, 212 the show-title flag; the bands; the value
    // scale; the input reference; the drawing tools.
    static const StudyRecord& Record();

    CBandArray bands = CBandArray::Defaults();
};
