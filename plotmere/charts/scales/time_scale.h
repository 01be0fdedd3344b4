#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "plotmere/charts/scales/bar_calendar.h"
#include "plotmere/charts/view/buffered_wnd.h"

class CChartData;
class CDataSeries;

// The chart's horizontal axis: which bars of the active series are visible
// and where, and the date and time labels under the panes. Panes and time
// scale share their width, so an x means the same in all of them.
class CTimeScale : public CBufferedWnd {
public:
    static constexpr int32_t kNoBar = INT_MAX;
    // wParam codes of kWmChartNotify to the parent chart.
    static constexpr uint32_t kNotifyRangeChanged = 1;
    static constexpr uint32_t kNotifyCrosshairMoved = 2;
    static constexpr uint32_t kNotifyAnchorChanged = 3;
    static constexpr uint32_t kNotifyThicknessChanged = 4;
    // The widest bar thickness the scale sets.
    static constexpr int32_t kMaxThickness = 100;

    explicit CTimeScale(CChartData* chart);
    ~CTimeScale() override;

    // The series the bars belong to; null means the chart record's own.
    void SetActiveSeries(CDataSeries* series) { m_series = series; }
    CDataSeries* GetActiveSeries() const;
    // The chart record whose chart type and bar spacing place the bars.
    const CChartData& GetChart() const { return *m_chart; }

    int32_t GetHeight() const;
    int32_t BarWidth(int32_t i) const;
    int32_t BarTime(int32_t i) const;
    int32_t BarOfTime(int32_t t) const;
    void Layout(int32_t keepLast);
    int32_t BarToX(int32_t i) const;
    int32_t XToBar(int32_t x) const;
    int32_t XToValidBar(int32_t x) const;
    void Scroll(int32_t n);
    void AdvanceOnNewBar();
    void ResetView(int32_t resetSpacing);
    void ChangeSpacing(int32_t delta);
    void ChangeThickness(int32_t delta);
    int32_t ComputeVolumeWidths();
    void MoveCrosshair(int32_t x);
    void MoveCrosshairBy(int32_t n);
    int32_t SetCrosshairTime(int32_t t);
    void SetAnchorBar(int32_t x);

    // Grid, crosshair and anchor lines across a pane.
    void DrawTimeGrid(platform::ui::DeviceContext& dc, const platform::ui::Rect* rect,
                      int32_t skipGrid) const;
    // The grid's lines across a pane, for a pane that lays them into its
    // background: the columns (none without visible bars or a grid colour)
    // and the pen. DrawTimeGrid with skipGrid then draws the rest.
    std::vector<int32_t> TimeGridColumns(const platform::ui::Rect& rect) const;
    platform::ui::Pen TimeGridPen() const;

    void Draw(platform::ui::DeviceContext& dc) override;

    int32_t firstVisibleBar = 0;
    int32_t lastVisibleBar = 0;
    int32_t lastBarX = 0;
    int32_t crosshairBar = kNoBar;
    int32_t anchorBar = kNoBar;
    int32_t dragStartX = 0;
    std::vector<int32_t> volumeWidths;

protected:
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;

private:
    bool IsEquivolume() const;
    // At least 1: a spacing of 0 from a damaged chart file would divide by zero.
    int32_t Spacing() const;
    int32_t BarCount() const;
    int32_t ClientWidth() const;
    void PlaceFirstBar();
    // The bars that have a time and are on screen; false when none.
    bool VisibleBars(int32_t* from, int32_t* to) const;
    // Whether bar i opens a unit of the grid (a day, month or year by the
    // interval); only for bars the calendar holds.
    bool StartsGridUnit(int32_t i) const;
    // The date fields of the visible bars and the bars that start grid units,
    // split once for a visible range of a series and kept while the range,
    // the series, its interval, its bar count and the dates at both ends of
    // the range stay: every paint of every pane reads them.
    void RefreshCalendar(int32_t from, int32_t to) const;
    // The x of each grid unit's first bar that lies across the rectangle, from
    // the calendar RefreshCalendar made for the visible bars.
    std::vector<int32_t> GridColumnsOfVisible(const platform::ui::Rect& rect) const;
    void DrawLabels(platform::ui::DeviceContext& dc);
    void DragSpacing(int32_t x);
    // The "TimeScale" menu; the parent receives the command.
    void ShowMenu(platform::ui::Point point);
    void Notify(uint32_t code, platform::ui::LPARAM lParam = 0);

    CChartData* m_chart;
    CDataSeries* m_series = nullptr;
    mutable CBarCalendar m_calendar;
};
