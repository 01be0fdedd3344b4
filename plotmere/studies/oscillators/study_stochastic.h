#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Stochastic" (32812): where the close (the input study's main output, the
// price study's "Close", unless another is chosen) lies
// within the high-low range (outputs 1 and 2) of `kLength` bars, in a pane
// of its own with two reference levels. Outputs "%K" (the raw stochastic's
// average over `kSpeed` bars, titled "%K(kLength,kSpeed)"), "%D" (main: that
// line's average over `dLength` bars, titled "%D(dLength)"), the hidden
// "Osc" (the raw stochastic) and, on an interval of its own, the hidden "SK"
// and "SD" on the interval's bars.
class CStudyStochastic final : public RecordedStudy<CStudyStochastic, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32812;
    static constexpr int32_t kTagKLength = 174;
    static constexpr int32_t kTagKSpeed = 175;
    static constexpr int32_t kTagDLength = 176;

    enum Output : int32_t { kK, kD, kRaw, kSourceK, kSourceD };

    CStudyStochastic(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high, low and close and the close
    // kLength + kSpeed + dLength - 2 values; then from the last computed bar.
    void CalculateBuiltIn() override;
    // On the interval's bars (the last source's fields 1 and 2 as high and
    // low) into "Osc", "SK" and "SD", mapped onto "%K" and "%D".
    void CalculateFromSources() override;
    // "STOCH(kLength,kSpeed,dLength)".
    void FormatTitle(std::string& title) const override;
    // The levels by their display mode (shading both lines), then "%K" and
    // "%D" in their styles; nothing before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The computed range of "%K" and "%D", a label for each.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows "%K" and "%D", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropStochastic: scale flags, lengths, levels, both styles, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return kStyle.m_penColor; }
    // The common items, 132 display mode, 174-176 lengths, 147-150 levels,
    // 103 interval; the %K and %D styles; the value scale; the drawing tools;
    // the input reference. A record without it reads the price study's close.
    static const StudyRecord& Record();
    // The same stochastic over the previous source's high, low and close.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t kLength = 14;
    int32_t kSpeed = 1;
    int32_t dLength = 3;
    LevelDisplay levels{LevelDisplay::kLines, 80.0, 20.0, 0x008000, 0x000080};
    CPlotStyle kStyle;
    CPlotStyle dStyle;

private:
    int32_t MinimumBars() const;
    void Retitle();
};
