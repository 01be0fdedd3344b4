#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "DMA Osc" (32803): the displaced moving average oscillator of the close
// (output 3 of the input study) against "MA1" and "MA2", the simple averages
// of the highs and lows (outputs 1 and 2) over `length` bars written
// `offset` bars later (CalcDMAOscillator). "DMAOsc" (main, titled with the
// study's title) shows as solid columns from zero; "DMAOSignal" (titled
// "DMAOSignal(length,offset)": 0 neutral, 1 buy, 2 sell, with the buy and
// sell filters) colours the pane's background bar by bar. On an interval of
// its own the hidden "RawOsc" and "RawSignal" hold them on the interval's
// bars.
class CStudyDMAOsc final : public RecordedStudy<CStudyDMAOsc, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32803;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagOffset = 145;
    static constexpr int32_t kTagShowOscillator = 154;
    static constexpr int32_t kTagOscillatorColor = 155;
    static constexpr int32_t kTagBuyFilter = 156;
    static constexpr int32_t kTagSellFilter = 157;
    static constexpr int32_t kTagBuyColor = 158;
    static constexpr int32_t kTagSellColor = 159;
    static constexpr int32_t kTagNeutralColor = 160;
    // The signal values, which index the colours.
    static constexpr int32_t kNeutral = 0;
    static constexpr int32_t kBuy = 1;
    static constexpr int32_t kSell = 2;

    enum Output : int32_t {
        kOscillator,
        kSignal,
        kUpperAverage,
        kLowerAverage,
        kSourceOscillator,
        kSourceSignal
    };

    CStudyDMAOsc(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high, low and close and the close
    // length + offset values. Then the averages from the last computed bar
    // (every output grows to the input's count + offset) and the oscillator
    // and signal from the last computed bar, the filters reading the bars
    // before it.
    void CalculateBuiltIn() override;
    // The same on the interval's bars (the last source's fields 1 and 2 as
    // high and low), mapped onto "DMAOsc" and "DMAOSignal".
    void CalculateFromSources() override;
    // "DMAOsc(length,offset)".
    void FormatTitle(std::string& title) const override;
    // A strip over the pane's height behind each visible bar in the colour
    // of its signal; 0. Nothing before the first calculation.
    bool HasBackground() const override { return true; }
    int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // "DMAOsc" as solid columns from zero in the oscillator colour, when it
    // shows.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The computed range of "DMAOsc"; its label at min(last computed bar,
    // last visible bar) in the oscillator colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "DMAO", format 4, coloured by the signal at the bar and at the
    // comparison bar (the oscillator colour where there is none).
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropDMAOsc: scale flags, length, offset, the oscillator's display
    // and colour, the filters and signal colours, the interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The common items, 133 length, 145 offset, 154 show oscillator, 156
    // and 157 filters, 155 oscillator colour, 158-160 signal colours, 103
    // interval; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The oscillator over the previous source's high, low and close.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 6;
    int32_t offset = 4;
    int32_t showOscillator = 1;
    platform::ui::COLORREF oscillatorColor = 0;
    int32_t buyFilter = 1;
    int32_t sellFilter = 1;
    platform::ui::COLORREF neutralColor = 0x00FFFF;
    platform::ui::COLORREF buyColor = 0x00FF00;
    platform::ui::COLORREF sellColor = 0x0000FF;

private:
    int32_t MinimumBars() const;
    void Retitle();
    // The colour of the signal at the bar; the oscillator colour where the
    // signal has none.
    platform::ui::COLORREF SignalColorAt(int32_t bar) const;
};
