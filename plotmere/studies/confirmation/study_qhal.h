#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Quenlor Heikin-Ashi Lines" (32848): two zero-lag triple averages in a
// pane of their own, "ZLTP" (main) of the typical price and "ZLHA" of the
// Heikin-Ashi close, each 2 x TEMA - TEMA(TEMA) over `length` bars, on the
// chart's bars or on an interval of its own. The hidden "HAClose",
// "TEMAZL1", "TEMAZL2", "TEMAZLHA1" and "TEMAZL2HA" hold the stages and
// "SZLTP" and "SZLHA" the lines on the interval's bars before they are
// mapped onto the chart's.
class CStudyQHAL final : public RecordedStudy<CStudyQHAL, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32848;
    static constexpr int32_t kTagLength = 133;

    enum Output : int32_t {
        kZLTP,
        kZLHA,
        kHAClose,
        kTema1,
        kTema2,
        kTemaHA1,
        kTemaHA2,
        kSourceZLTP,
        kSourceZLHA,
    };

    CStudyQHAL(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has open, high, low and its selected
    // output `length` values; then from the last computed bar, each average
    // resuming from its kept state.
    void CalculateBuiltIn() override;
    // The same over the last source's open, high, low and the field named
    // like the input, from the source's last computed bar, mapped onto
    // "ZLTP" and "ZLHA".
    void CalculateFromSources() override;
    // "QHAL(length)".
    void FormatTitle(std::string& title) const override;
    // The smoothing state restarted with the outputs.
    void ResetCalculation() override;
    // "ZLTP", then "ZLHA", as lines in their styles.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The computed range of both lines, a label for each.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows "ZLTP" and "ZLHA", format 2.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    platform::ui::COLORREF GetColor() const override { return zltpStyle.m_penColor; }
    // CDlgPropZLHA: scale flags, length, both styles, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The common items, 133 length, 103 interval; the "ZLTP" and "ZLHA"
    // styles; the value scale; the drawing tools.
    static const StudyRecord& Record();

    int32_t length = 55;
    CPlotStyle zltpStyle;
    CPlotStyle zlhaStyle;

private:
    // Both lines over the bars' open, high, low and close into the working
    // outputs from `start`, their final lines into zltp and zlha.
    void ComputeLines(const CSeriesView& open, const CSeriesView& high, const CSeriesView& low,
                      const CSeriesView& close, int32_t start, int32_t zltp, int32_t zlha);

    // The four triple averages' and the Heikin-Ashi close's running state,
    // and the bar it was left at: a run from any other bar restarts it.
    double m_tema[4][3] = {};
    double m_haOpen = 0.0;
    int32_t m_stateBar = -1;
};
