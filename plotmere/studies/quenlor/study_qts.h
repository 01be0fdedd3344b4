#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Quenlor Trigger Suite (QTS)" (33799): one of four fixed recipes by
// `mode`, into "QTS" (main), titled by the mode:
//   0 Standard: the positive Williams %R of the input's high, low and close
//     over 14 bars ("RAW"), averaged exponentially over 2 bars;
//   1 Fast: the same over 8 bars;
//   2 Bias: over 55 bars, and "QTS Bias Signal" its average over 30 bars;
//   3 Confirmation: the ratio of the close's simple averages over 5 ("MA1")
//     and 20 bars ("MA2").
// In a pane of its own between 0 and 100 (mode 3: its own range) with the
// mode's fixed level lines. Each drawing sets the styles by the mode.
class CStudyQTS final : public RecordedStudy<CStudyQTS, CStudy> {
public:
    static constexpr int32_t kCommand = 33799;
    static constexpr int32_t kTagMode = 132;
    enum Mode : int32_t { kStandard, kFast, kBias, kConfirmation };

    enum Output : int32_t { kQTS, kBiasSignal, kRaw, kFastAverage, kSlowAverage };

    CStudyQTS(CStudy* input, CChartData* chart, int32_t id);

    // By the mode from the last computed bar; modes 0 to 2 need a high and
    // low beside the input.
    void Calculate() override;
    // The mode's styles and level lines, then its lines (mode 3: shaded
    // against 1 and joined across missing values).
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Mode 3 over the visible values, the others 0 to 100; "QTS" labelled at
    // min(last computed bar, last visible bar) once computed.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "QTS" (and in mode 2 "QTS Bias Signal") under their names, format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropQTS: scale flags, the mode (a choice outside 0-3 keeps it) and
    // the interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The mode's title: "QTS Standard", "QTS Fast", "QTS Bias" or "QTS
    // Confirmation".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common items, 132 mode (read only within 0-3), 103 interval; the
    // QTS style; the value scale; the input reference; the drawing tools.
    static const StudyRecord& Record();

    int32_t mode = kStandard;
    // Edited and kept with the layout; the recipes all run on the chart's
    // bars.
    int32_t interval = 0;
    CPlotStyle style;
    CPlotStyle biasStyle;

private:
    // The mode, or Standard for one outside the table.
    Mode ValidMode() const;
    void CalculateWilliams(const CSeries& close, int32_t length);
};
