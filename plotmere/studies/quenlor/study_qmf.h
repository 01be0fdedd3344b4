#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Quenlor Money Flow (QMF)" (32830): the money flow of the input's high,
// low, close and volume over `period` bars (CalcQMFSeries, or by the close
// location with `advanced`: CalcQMFSeriesAlt); "PosQM" and "NegQM" the
// flows, "PosQMF" (main) and "NegQMF" their ratios, drawn in a pane of their
// own and named "PosQMF(period)" and "NegQMF(period)" ("-Adv" before the
// period when advanced).
class CStudyQMF final : public RecordedStudy<CStudyQMF, CStudy> {
public:
    static constexpr int32_t kCommand = 32830;
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagAdvanced = 236;

    enum Output : int32_t { kPositiveFlow, kNegativeFlow, kPositive, kNegative };

    CStudyQMF(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `period` values and a high, low and
    // volume beside them; then from the last computed bar.
    void Calculate() override;
    // Both ratios as lines once computed.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Both ratios up to the last computed bar, each labelled at min(last
    // computed bar, last visible bar).
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "PosQMF" and "NegQMF" in format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropQMF: scale flags, period (1 to 1000), advanced, both styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "QMF-Adv(period)" when advanced, else "QMF(period)".
    void GetTitle(std::string& title) const override;
    // The common items, 133 period, 236 advanced; both styles; the value
    // scale; the drawing tools.
    static const StudyRecord& Record();
    // The same flow over the previous source's prices.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t period = 20;
    int32_t advanced = 0;
    CPlotStyle positiveStyle;
    CPlotStyle negativeStyle;

private:
    // "-Adv(period)" or "(period)".
    std::string Suffix() const;
};
