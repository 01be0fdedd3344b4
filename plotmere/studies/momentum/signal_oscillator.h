#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/study.h"

// The oscillators drawn as a line, its signal line and their difference as
// a histogram (TRIX, TSI, Ergodic): outputs 0 (main), 1 "Signal" and 2
// "Hist", whether the histogram shows and whether the lines show with it,
// and, for those that draw one, the zero line.
class CSignalOscillator : public CStudy {
public:
    static constexpr int32_t kTagShowHistogram = 196;
    static constexpr int32_t kTagShowLines = 197;
    static constexpr int32_t kTagZeroLineColor = 335;

    // rowName names output 0's data-window row; withZeroLine draws the line
    // at 0 in zeroLineColor.
    CSignalOscillator(CStudy* input, CChartData* chart, int32_t id, std::string rowName,
                      bool withZeroLine);

    // Nothing before the first calculation; the zero line (where drawn);
    // output 0 and "Signal" as lines when the histogram is off or the lines
    // show with it; "Hist" as a histogram when it is on.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Nothing when the last visible bar is negative or the first lies past
    // the last computed bar; else the three outputs over the visible bars
    // (clipped to output 0's count) and, with the label flag, the labels of
    // what is drawn at that clipped last bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows (output 0's name), "Sig" and "Diff", format 4, for the bars of
    // output 0.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    platform::ui::COLORREF GetColor() const override { return mainStyle.m_penColor; }
    // The calculation from bar 0, with the smoothing state restarted.
    void ResetCalculation() override;

    int32_t showHistogram = 1;
    int32_t showLines = 1;
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle mainStyle;
    CPlotStyle signalStyle;
    CPlotStyle histogramStyle;

protected:
    enum Output : int32_t { kMain, kSignal, kHistogram };

    // The default pens of the two lines, each with the level set's default
    // set 3.
    void SetDefaultLines(platform::ui::COLORREF mainColor, int32_t mainWidth,
                         platform::ui::COLORREF signalColor);
    // FinishCalculation with the three drawn outputs' styles.
    void FinishWithStyles(int32_t count);

    // The series function's averages as the last run left them; not saved.
    double m_state[4] = {};

private:
    bool DrawsLines() const { return !showHistogram || showLines; }

    std::string m_rowName;
    bool m_withZeroLine;
};
