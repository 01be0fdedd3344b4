#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "MACD" (32802): the fast exponential average of its input less the slow
// one ("MACD", main, titled "MACD(input output,fast,slow)"), that line's
// exponential average over `signal` bars ("Signal", titled "Signal(signal)")
// and their difference ("Diff", drawn as a histogram), in a pane of its own
// with a zero line. Hidden: the two averages "MA1" and "MA2" and, on an
// interval of its own, "SMACD", "SMACDSignal" and "SMACDDiff" on the
// interval's bars.
class CStudyMACD final : public RecordedStudy<CStudyMACD, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32802;
    static constexpr int32_t kTagFast = 133;
    static constexpr int32_t kTagSlow = 151;
    static constexpr int32_t kTagSignal = 153;
    static constexpr int32_t kTagShowHistogram = 196;
    static constexpr int32_t kTagLinesWithHistogram = 197;
    static constexpr int32_t kTagZeroLineColor = 335;

    enum Output : int32_t {
        kMACD,
        kSignal,
        kDiff,
        kFastAverage,
        kSlowAverage,
        kSourceMACD,
        kSourceSignal,
        kSourceDiff
    };

    CStudyMACD(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds max(fast, slow) + signal values (35 with
    // the defaults); then from the last computed bar.
    void CalculateBuiltIn() override;
    // On the interval's bars into "SMACD", "SMACDSignal" and "SMACDDiff"
    // (the averages in "MA1" and "MA2"), mapped onto the three lines.
    void CalculateFromSources() override;
    // "MACD(input output,fast,slow,signal)".
    void FormatTitle(std::string& title) const override;
    // The zero line; "MACD" and "Signal" as lines unless the histogram shows
    // alone; "Diff" as a histogram from zero when it shows. Nothing before
    // the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The computed range over all three lines whatever is drawn; the labels
    // of the lines drawn.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows "MACD", "Sig" and "Diff", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropMACD: input, scale flags, lengths, the three styles, the two
    // display flags, the zero line's colour, the interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return macdStyle.m_penColor; }
    // The common items, 133 fast, 151 slow, 153 signal, 196 and 197 the
    // display flags, 335 zero line colour, 103 interval; the MACD and Signal
    // styles; the value scale; the input reference; the Diff style; the
    // drawing tools. 146 in the item group is the input's output index.
    static const StudyRecord& Record();
    // The same MACD over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t fast = 12;
    int32_t slow = 26;
    int32_t signal = 9;
    int32_t showHistogram = 1;
    int32_t linesWithHistogram = 1;
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle macdStyle;
    CPlotStyle signalStyle;
    CPlotStyle diffStyle;

private:
    int32_t MinimumBars() const;
    bool DrawsLines() const { return !showHistogram || linesWithHistogram; }
    void Retitle();
};
