#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "plotmere/core/styles/plot_style.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_ranges.h"

// A study drawn over the prices as an upper band, a lower band and a middle
// line (Bollinger Bands, Envelope, Donchian Channels ...): the three styles
// and the drawing, rows and value ranges such studies share. The bands are
// registered flagged as high and low fields, so that a study built on one
// (DMA Channel) finds them as it finds the price study's high and low.
class CBandStudy : public CStudy {
public:
    // The outputs' indexes.
    struct Lines {
        int32_t upper;
        int32_t lower;
        int32_t middle;
    };
    // Which of the lines a drawing, the rows or the labels take.
    struct Shown {
        bool bands = true;
        bool middle = true;
    };
    // The rows' names, in the order they are added.
    struct RowNames {
        std::string_view upper;
        std::string_view middle;
        std::string_view lower;
    };

    // Every band study's values, its rows and labels: format 4.
    int32_t GetValueFormat() const override { return 4; }

    CPlotStyle upperStyle;
    CPlotStyle lowerStyle;
    CPlotStyle middleStyle;

protected:
    // An overlay study whose outputs (added by the derived constructor) will
    // sit at the lines' indexes.
    CBandStudy(CStudy* input, CChartData* chart, int32_t id, Lines lines);

    const CSeries& Upper() const { return *GetOutput(m_lines.upper); }
    const CSeries& Lower() const { return *GetOutput(m_lines.lower); }
    const CSeries& Middle() const { return *GetOutput(m_lines.middle); }

    // The bands' lines (upper, then lower), then the middle line, each in its
    // style, as shown; nothing before the first calculation.
    void DrawBands(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                   const CPriceScaleWnd& scale, const CTimeScale& timeScale, Shown shown);
    // The rows upper, middle and lower as shown, in the value format and each
    // line's colour; nothing when the study doesn't report the bar.
    void AddBandRows(int32_t bar, int32_t secondBar, CChartData& chart, RowNames names,
                     Shown shown);
    // The band rule (study_ranges.h) with the labels of the lines given.
    void BandRange(int32_t firstBar, int32_t lastBar, Shown labelled);
    // The same in the Envelope's form.
    void BandRangeToCount(int32_t firstBar, int32_t lastBar, Shown labelled);
    // FinishCalculation with the three lines' conditional colours.
    void FinishBands(int32_t count);

private:
    std::vector<RangedOutput> LabelledLines(Shown shown) const;

    Lines m_lines;
};
