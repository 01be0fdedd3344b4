#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Volume Flow Indicator (VFI)" (32828): the volume flowing with the
// typical price of the input's bars (its high, low and selected close),
// weighed by the volume (output 4) against its average, smoothed; simple
// mode sums the volume by the direction of the typical price alone. Output
// "VFI" (main, named "VFI(period,smoothing)" once computed) and the hidden
// working outputs "MAV", "VC", "INTER" and "RAW".
class CStudyVFI final : public RecordedStudy<CStudyVFI, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32828;
    static constexpr int32_t kTagCutoff = 221;
    static constexpr int32_t kTagVolumeCap = 222;
    static constexpr int32_t kTagPeriod = 103;
    static constexpr int32_t kTagSmoothing = 182;
    static constexpr int32_t kTagVolatilityPeriod = 173;
    static constexpr int32_t kTagSimple = 223;
    static constexpr int32_t kTagZeroLineColor = 335;

    enum Output : int32_t { kVFI, kAverageVolume, kFlow, kLogReturn, kRaw };

    CStudyVFI(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high, low, close and volume with a bar;
    // then from the last computed bar.
    void Calculate() override;
    // Once "VFI" has values: the zero line in its colour, then "VFI".
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Form B over "VFI".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "VFI", format 2.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    // CDlgPropVFI: scale flags, the five parameters, simple, style, zero-line
    // colour.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "VFI(Simple)" in simple mode, else "VFI(period,smoothing)".
    void GetTitle(std::string& title) const override;
    // The common items, 221 cutoff, 222 volume cap, 103 period, 182
    // smoothing, 173 volatility period, 223 simple, 335 zero-line colour; the
    // style; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same flow over the previous source's prices.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    double cutoff = 0.2;
    double volumeCap = 2.5;
    int32_t period = 130;
    int32_t smoothing = 3;
    int32_t volatilityPeriod = 30;
    int32_t simple = 0;
    platform::ui::COLORREF zeroLineColor = 0x000000;
};
