#pragma once

#include <cstdint>
#include <string_view>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/study.h"

// A study drawn as one line: its main output in `style`, whose colour is the
// study's colour, its last-value label's and its data-window row's.
class CLineStudy : public CStudy {
public:
    using CStudy::CStudy;

    // The main output as a line in the style; nothing while it is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }

    CPlotStyle style;

protected:
    // The main output as a histogram or, otherwise, as the line; nothing
    // while it is empty.
    void DrawMainOutput(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                        const CPriceScaleWnd& scale, const CTimeScale& timeScale, bool histogram);
    // Range form A or B (study_ranges.h) over the main output.
    void MainRangeFormA(int32_t firstBar, int32_t lastBar);
    void MainRangeFormB(int32_t firstBar, int32_t lastBar);
    // The main output's data-window row under the name, in the study's value
    // format, when the study has an input and reports the bar.
    void AddMainRow(std::string_view name, int32_t bar, int32_t secondBar, CChartData& chart);
};
