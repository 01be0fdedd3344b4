#pragma once

#include <cstdint>
#include <vector>

#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/charts/view/buffered_wnd.h"

class CChartData;
namespace platform {
class ProfileStore;
}

// The narrow window beside a chart pane that paints the axis of one or more
// value scales and maps their values to pane y coordinates and back. Pane and
// scale window share their height, so a y means the same in both.
class CPriceScaleWnd : public CBufferedWnd {
public:
    // wParam codes of kWmChartNotify to the parent chart. A clicked label
    // goes to the parent as a call (IScaleLabelTarget).
    static constexpr uint32_t kNotifyStudyList = 8;
    static constexpr uint32_t kNotifyRangeDragged = 21;

    // The profile is where "EXTENDTO4DIGITS" is read on every paint; null
    // reads as 0. Neither is owned.
    explicit CPriceScaleWnd(CChartData* chart, const platform::ProfileStore* profile = nullptr);
    ~CPriceScaleWnd() override;

    int32_t ValueToY(const CValueScale* scale, double value) const;
    double YToValue(const CValueScale* scale, int32_t y) const;
    void CalcTicks(CValueScale* scale) const;

    void AddScale(CValueScale* scale);
    int32_t RemoveScale(CValueScale* scale);
    const std::vector<CValueScale*>& GetScales() const { return m_scales; }
    bool RecalcDirtyScales();
    int32_t RecalcAllScales();
    void ShareFirstRange();
    int32_t GetAxisWidth() const;

    int32_t SetCrosshair(int32_t y);
    int32_t ClearCrosshair();
    void DrawGrid(platform::ui::DeviceContext& dc, const CValueScale* scale,
                  const platform::ui::Rect* rect, int32_t skipGrid) const;
    void DrawGridAll(platform::ui::DeviceContext& dc, const platform::ui::Rect* rect,
                     int32_t skipGrid) const;

    int32_t ShiftRange(int32_t y0, int32_t y1);
    int32_t StretchRange(int32_t y0, int32_t y1);

    void Draw(platform::ui::DeviceContext& dc) override;

    int32_t side = CValueScale::kRightSide;
    int32_t plotHeight = 0;
    int32_t logMode = 0;
    int32_t commonScale = 1;
    int32_t dragStartY = 0;

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;

private:
    int32_t LabelHeight() const;
    // The axis label values of a scale, top down, at most one per pixel row.
    std::vector<double> AxisValues(const CValueScale* scale) const;
    void CalcAllTicks();
    int32_t LabelTop(const CValueScale* scale, int32_t index) const;
    void HitLabels(int32_t y, bool everyHit);
    int32_t MoveRange(int32_t y0, int32_t y1, double highSign, double lowSign);
    void DrawValueLabels(platform::ui::DeviceContext& dc, bool extendTo4Digits) const;
    void RefreshNow();

    CChartData* m_chart;
    const platform::ProfileStore* m_profile;
    std::vector<CValueScale*> m_scales;
};
