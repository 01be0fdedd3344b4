#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class CDataSeries;
class StudyRecord;

// The chart's price study (33801): the first study of the bar pane, made by
// the bar pane with id 0 and no input, the root of the chart's dependency
// tree. Its outputs show the chart's main series:
//   0 "Open" (0x100), 1 "High" (0x200), 2 "Low" (0x400), 3 "Close" (0x804,
//   the main output), 4 "Volume" (0x20, left out of a pane dialog's inputs):
//     borrowing copies of the series' arrays of those names, so they always
//     show the series' current values; an array the series lacks leaves its
//     output empty;
//   5 "AvgHLC": (high + low + close) / 3 over outputs 1-3;
//   6-9 "HAOpen", "HAHigh", "HALow", "HAClose": the Heikin-Ashi series it
//     computes.
// It draws the prices by the chart type, reports them to the data window and
// recalculates the whole tree when the series loads; on an update it
// calculates from its last computed bar and tells its dependents.
class CStudyBars final : public RecordedStudy<CStudyBars, CStudy> {
public:
    enum Output : int32_t {
        kOpen = 0,
        kHigh = 1,
        kLow = 2,
        kClose = 3,
        kVolume = 4,
        kAverage = 5,
        kHAOpen = 6,
        kHAHigh = 7,
        kHALow = 8,
        kHAClose = 9,
    };
    static constexpr int32_t kCommand = kPriceStudyCommand;

    // The input is ignored: the price study reads the chart's series.
    CStudyBars(CStudy* input, CChartData* chart, int32_t id);

    // The Heikin-Ashi outputs from the last computed bar, then the
    // dependents. Nothing without a series.
    void Calculate() override;
    // For the chart's main series: the outputs borrow its arrays again, its
    // kind and whether it has a single value a bar are noted, the countdown
    // cleared, every study of the tree reset and all calculated from bar 0.
    // Always: the drawing tools follow the chart's symbol.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    // For the chart's main series: the outputs borrow its arrays again (a
    // growing series may move them) at its bar count; on a minute interval
    // with a live quote the countdown to the last bar's end is taken from the
    // quote's trade time (never below 0); then Calculate.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // The prices by the chart type, then the countdown; nothing before the
    // first bar is computed.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // 1 to 0 before anything is computed. Otherwise, unless last < 0 or the
    // last computed bar lies before first: the highest high and lowest low
    // over first .. min(last, count - 1) (the Heikin-Ashi ones in the
    // Heikin-Ashi chart type; a single-value series also by its close), and
    // with the label flag the close there as a white-on-black label.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // With the report flag, once computed and for a bar of the series:
    // "Close" alone for the close-line chart type or a single-value series,
    // else the open, high, low and close rows (the Heikin-Ashi outputs in the
    // Heikin-Ashi chart type), format 2 in the chart's bar colour, with the
    // anchor bar's values while the anchor is on. A pair adds after them its
    // long legs' weights and its short legs' weights negated, in the data
    // window's positive and negative colours. The bar's date goes to the
    // report table.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    // The precision code of its value scale.
    int32_t GetValueFormat() const override;
    // The price study has no dialog: 1.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The series' title; empty without a series.
    void GetTitle(std::string& title) const override;
    // Items 198, 177 and 178; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // Every output as "Price:name"; for a pane's dialog without the outputs
    // not snapped to (the volume).
    void RegisterOutputs(CStudyInputList& inputs, bool paneDialog) override;
    void ResetCalculation() override;
    // The chart's series, which interval studies request at their interval.
    const CDataSeries* GetRootSeries() const override;

    // The symbol kind of the series loaded (-1 before one).
    int32_t GetSeriesKind() const { return m_seriesKind; }
    // A pair, or a mutual fund at the daily interval: drawn and reported as
    // its close alone.
    bool IsSingleValue() const { return m_singleValue; }
    // Seconds until the current minute bar closes; 0 for none.
    int32_t GetCountdown() const { return m_countdown; }
    // Bar 0 has been computed since the series loaded.
    bool HasComputed() const { return m_computed; }

private:
    static constexpr int32_t kPriceFormat = 2;
    static constexpr platform::ui::COLORREF kLabelText = 0xFFFFFF;
    static constexpr platform::ui::COLORREF kLabelBackground = 0x000000;

    void BorrowSeriesArrays(CDataSeries& series);
    void TakeCountdown(const CDataSeries& series);
    void AddPairRows(CChartData& chart, const CDataSeries& series, bool anchored) const;

    int32_t m_seriesKind = -1;
    bool m_singleValue = false;
    int32_t m_countdown = 0;
    bool m_computed = false;
    CTypicalPriceView m_typical{nullptr, nullptr, nullptr};
};
