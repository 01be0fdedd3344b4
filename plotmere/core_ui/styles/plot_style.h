#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/conditions/level_set.h"
#include "plotmere/core_ui/styles/marker_procs.h"

namespace platform::ui {
class DeviceContext;
}
class CTaggedFile;

// How one study output is drawn: pen, marker and optional colouring of the
// bars by a level set.
class CPlotStyle {
public:
    static constexpr int32_t kTagPenStyle = 138;
    static constexpr int32_t kTagPenWidth = 139;
    static constexpr int32_t kTagPenColor = 140;
    static constexpr int32_t kTagMarkerType = 141;
    static constexpr int32_t kTagMarkerSize = 142;
    static constexpr int32_t kTagMarkerColor = 143;
    static constexpr int32_t kTagConditional = 144;

    CPlotStyle() = default;
    CPlotStyle(const CPlotStyle&) = delete;
    CPlotStyle& operator=(const CPlotStyle&) = delete;

    // The seven ints back to their defaults; level set and colours untouched.
    void ResetValues();
    // The seven ints and a deep copy of the level set; the colour array stays,
    // to be rebuilt by the next calculation.
    void Copy(const CPlotStyle& other);

    void Save(CTaggedFile& file) const;
    void Load(CTaggedFile& file);

    MarkerProc GetMarkerProc() const { return ::GetMarkerProc(m_markerType); }

    // A line unless the pen style is 5, then a marker at each end.
    void DrawLine(platform::ui::DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2) const;
    // The outline unless the pen style is 5, then a marker at each corner.
    void DrawBox(platform::ui::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) const;

    int32_t m_penStyle = 0;
    int32_t m_penWidth = 1;
    platform::ui::COLORREF m_penColor = 0;
    int32_t m_markerType = kMarkerNone;
    int32_t m_markerSize = 7;
    platform::ui::COLORREF m_markerColor = 0;
    int32_t m_conditional = 0;  // 1: colour bars by the level set
    CLevelSet m_levelSet;
    // One colour per bar, built by the condition-colour calculation; not saved.
    std::vector<platform::ui::COLORREF> m_colors;

private:
    void DrawMarkers(platform::ui::DeviceContext& dc,
                     std::initializer_list<std::pair<int32_t, int32_t>> points) const;
};
