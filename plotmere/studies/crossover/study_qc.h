#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/crossover/crossover_study.h"

class StudyRecord;

// "Quenlor Crossover (QC)" (32855): the CCI of the typical price of the
// input's high, low and close over 40 bars ("CCI", its average "MA"),
// smoothed exponentially over 10 bars into "QC1" (main) and over 40 into
// "QC2", in a pane of its own with a zero line. The lengths are fixed. On an
// interval of its own "SQC1" and "SQC2" hold the lines on the interval's
// bars (the working outputs then too).
class CStudyQC final : public RecordedStudy<CStudyQC, CCrossoverStudy> {
public:
    static constexpr int32_t kCommand = 32855;

    enum Output : int32_t { kQC1, kQC2, kAverage, kCCI, kSourceQC1, kSourceQC2 };

    CStudyQC(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 80 values and a high and low beside
    // them; then from the last computed bar.
    void CalculateBuiltIn() override;
    // The same on the interval's bars, mapped onto "QC1" and "QC2".
    void CalculateFromSources() override;
    // "QC".
    void FormatTitle(std::string& title) const override;
    // The zero line, then both lines; nothing before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Both lines over the visible bars, each labelled at the last visible
    // bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "QC1" and "QC2" in format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    // CDlgPropQC: scale flags, the zero line's colour, the interval and both
    // styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return firstStyle.m_penColor; }
    // The common items, 335 zero-line colour, 103 interval; both styles; the
    // value scale; the drawing tools.
    static const StudyRecord& Record();

    CPlotStyle firstStyle;
    CPlotStyle secondStyle;
};
