#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/crossover/crossover_study.h"

class StudyRecord;

// "Quenlor Crossover Spread (QC Spread)" (32856): the QC lines ("QC1",
// "QC2", over "MA" and "CCI"; all hidden), their difference "Spread" (main)
// and its exponential average over 10 bars "Signal", in a pane of its own
// with a zero line and two levels (shaded by default). The lengths are
// fixed. On an interval of its own "SSpread" and "SSignal" hold the two on
// the interval's bars.
class CStudyQCSpread final : public RecordedStudy<CStudyQCSpread, CCrossoverStudy> {
public:
    static constexpr int32_t kCommand = 32856;
    static constexpr int32_t kSignalLength = 10;

    enum Output : int32_t {
        kSpread,
        kSignal,
        kQC1,
        kQC2,
        kAverage,
        kCCI,
        kSourceSpread,
        kSourceSignal
    };

    CStudyQCSpread(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 90 values and a high and low beside
    // them; then from the last computed bar.
    void CalculateBuiltIn() override;
    // The same on the interval's bars, mapped onto "Spread" and "Signal".
    void CalculateFromSources() override;
    // "QC Spread".
    void FormatTitle(std::string& title) const override;
    // The zero line, the levels by their display mode (shading "Spread"),
    // then both lines; nothing before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Both lines over the visible bars, each labelled at the last visible
    // bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "QC Spread" and "Signal" in format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    // CDlgPropQCSpread: scale flags, the levels, the zero line's colour, the
    // interval and both styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return spreadStyle.m_penColor; }
    // The common items, 132 display mode, 147-150 levels, 335 zero-line
    // colour, 103 interval; both styles; the value scale; the drawing tools.
    static const StudyRecord& Record();

    LevelDisplay levels{LevelDisplay::kShading, 0.0, 0.0, 0x00FF00, 0x0000FF};
    CPlotStyle spreadStyle;
    CPlotStyle signalStyle;

private:
    // The lines on high, low and close from `start`, their spread and its
    // signal into the two given outputs.
    void CalculateSpread(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                         CSeries& spread, CSeries& signal, int32_t start);
};
