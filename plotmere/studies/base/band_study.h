#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/dialog_bindings.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_ranges.h"

// A study drawn over the prices as an upper band, a lower band and a middle
// line (Bollinger Bands, Envelope, Donchian Channels ...): the three styles,
// and the drawing, value range and rows such studies share, set apart by
// their shape (which outputs, which range rule, the rows' names) and by the
// lines they show. The bands are registered flagged as high and low fields,
// so that a study built on one (DMA Channel) finds them as it finds the
// price study's high and low.
class CBandStudy : public CStudy {
public:
    // Which lines show: the two bands together, the middle line alone.
    struct Shown {
        bool bands = true;
        bool middle = true;
    };
    enum class RangeRule {
        kBands,         // the band rule (RangeOfBands)
        kBandsToCount,  // its Envelope form (RangeOfBandsToCount)
    };
    enum class Labels {
        kAll,    // all three lines, shown or not
        kShown,  // the lines that show
    };
    // The outputs' indexes.
    struct Lines {
        int32_t upper;
        int32_t lower;
        int32_t middle;
    };
    // The rows' names, in the order the rows are added.
    struct RowNames {
        std::string_view upper;
        std::string_view middle;
        std::string_view lower;
    };
    struct Shape {
        Lines lines;
        RangeRule range;
        Labels labels;
        RowNames rows;
    };

    // The bands' lines (upper, then lower), then the middle line, each in its
    // style, as they show; nothing before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) final;
    // The shape's range rule: the upper band alone sets the max and the lower
    // band alone the min, whichever lines show; the labels as the shape says.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) final;
    // The rows upper, middle and lower as they show, in the value format and
    // each line's colour; nothing when the study doesn't report the bar.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) final;
    int32_t GetValueFormat() const final { return 4; }

    CPlotStyle upperStyle;
    CPlotStyle lowerStyle;
    CPlotStyle middleStyle;

protected:
    // An overlay study whose outputs (added by the derived constructor) will
    // sit at the shape's indexes.
    CBandStudy(CStudy* input, CChartData* chart, int32_t id, const Shape& shape);

    // Base: every line.
    virtual Shown ShownLines() const { return {}; }

    // FinishCalculation with the three lines' conditional colours.
    void FinishBands(int32_t count);
    // The three styles as a dialog's samples hold them: upperLine,
    // lowerLine and middleLine.
    template <class V>
    static DialogBinding<CBandStudy, V> StyleBinding() {
        return param::Custom<CBandStudy, V>(
            [](const CBandStudy& s, V& v) {
                v.upperLine.Copy(s.upperStyle);
                v.lowerLine.Copy(s.lowerStyle);
                v.middleLine.Copy(s.middleStyle);
            },
            [](CBandStudy& s, const V& v) {
                s.upperStyle.Copy(v.upperLine);
                s.lowerStyle.Copy(v.lowerLine);
                s.middleStyle.Copy(v.middleLine);
            });
    }

private:
    const CSeries& Upper() const { return *GetOutput(m_shape.lines.upper); }
    const CSeries& Lower() const { return *GetOutput(m_shape.lines.lower); }
    const CSeries& Middle() const { return *GetOutput(m_shape.lines.middle); }
    std::vector<RangedOutput> LabelledLines() const;

    Shape m_shape;
};
