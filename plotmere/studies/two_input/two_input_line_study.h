#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/charts/plot/display_types.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/study_controls.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/two_input_study.h"

// A study of two inputs shown as one line (BAT and Spreader): its one output
// (main), named as the study's title at every calculation, drawn by display
// type 0-6 with two bands in their colours, ranged from 0 as a histogram,
// reported in one row.
class CTwoInputLineStudy : public CTwoInputStudy {
public:
    static constexpr int32_t kTagDisplayType = 154;
    static constexpr int32_t kTagUpperBand = 147;
    static constexpr int32_t kTagLowerBand = 148;
    static constexpr int32_t kTagUpperColor = 149;
    static constexpr int32_t kTagLowerColor = 150;

    // The first input reads the given study's main output, the second the
    // chart's price study's (the given study's when the chart has none). The
    // output is added under `outputName`, the row's name too.
    CTwoInputLineStudy(CStudy* input, CChartData* chart, int32_t id, std::string outputName);

    // The output by the display type with the bands; nothing while it is
    // empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The visible values from the empty range, or from 0 as a histogram (so
    // the zero line is always in view); the label at the last visible bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row under the output's name with the value at the bar and at the
    // comparison bar, in the style's colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }

    // The name of the second input's output the study reads; empty without.
    std::string SecondInputOutputName() const;

    int32_t displayType = plot::kDisplayLine;
    double upperBand = 0.0;
    double lowerBand = 0.0;
    platform::ui::COLORREF upperBandColor = 0xC0C0C0;
    platform::ui::COLORREF lowerBandColor = 0xC0C0C0;
    CPlotStyle style;

protected:
    // After the math over `count` bars: the output named as the title, the
    // conditional colours, the dependents.
    void FinishLine(int32_t count);
    // The band group's values for the dialog, and back (a display index
    // outside the seven types keeps the type).
    dialogs::BandValues ToBandValues() const;
    void FromBandValues(const dialogs::BandValues& values);

    // The record's 147 upper and 148 lower band (doubles), 149 and 150 their
    // colours, 154 the display type (0-6).
    static std::vector<StudyRecord::Item> DisplayItems();
    // The groups after the items: the style, the value scale, both inputs'
    // references in order, the drawing tools.
    static std::vector<StudyRecord::Group> Groups();

private:
    // The display list offers seven types.
    static constexpr int32_t kLastDisplayType = plot::kDisplayColumns;

    plot::DisplayBands Bands() const;

    std::string m_rowName;
};
