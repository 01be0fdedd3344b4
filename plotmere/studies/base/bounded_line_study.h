#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/study_drawing.h"

// An oscillator shown as one line in a pane of its own between 0 and 100,
// with two reference levels: how it draws, scales and reports, whatever it
// computes. The subclass names the output that is the line and its row.
class CBoundedLineStudy : public CIntervalStudy {
public:
    // The levels by their display mode, then the line in its style; nothing
    // while the line is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Always 0 to 100, on any interval; with the label flag the line's value
    // at the last visible bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row named after the line, format 2.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }

    LevelDisplay levels{LevelDisplay::kLines, 70.0, 30.0, 0xC0C0C0, 0xC0C0C0};
    CPlotStyle style;

protected:
    // `line`: the output drawn, by index; `row`: its report row's name.
    CBoundedLineStudy(CStudy* input, CChartData* chart, int32_t id, int32_t line, const char* row)
        : CIntervalStudy(input, chart, id), m_line(line), m_row(row) {}

private:
    int32_t m_line;
    const char* m_row;
};
