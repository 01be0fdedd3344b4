/*
 * Resets, copies, serialises and paints one plot style record. Save and Load go through the same
 * nesting, an outer group holding a group of tagged ints and then whatever the level set stores,
 * so the two have to change together. Both drawing methods paint with a temporarily selected pen
 * and then pass their end points or corners to DrawMarkers, so the markers land on top of the
 * line.
 */
#include "plotmere/core_ui/styles/plot_style.h"

#include "platform/ui/gdi/device_context.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/styles/style_record_io.h"

namespace ui = platform::ui;

void CPlotStyle::ResetValues() {
    m_penStyle = 0;
    m_penWidth = 1;
    m_penColor = 0;
    m_markerType = kMarkerNone;
    m_markerSize = 7;
    m_markerColor = 0;
    m_conditional = 0;
}

void CPlotStyle::Copy(const CPlotStyle& other) {
    // Copied field by field because the class deletes its assignment operator; a new setting has
    // to be added here by hand.
    m_penStyle = other.m_penStyle;
    m_penWidth = other.m_penWidth;
    m_penColor = other.m_penColor;
    m_markerType = other.m_markerType;
    m_markerSize = other.m_markerSize;
    m_markerColor = other.m_markerColor;
    m_conditional = other.m_conditional;
    m_levelSet.Copy(other.m_levelSet);
}

void CPlotStyle::Save(CTaggedFile& file) const {
    file.BeginGroup();
    // The colours are unsigned and braces reject an implicit narrowing to int32_t, hence the
    // casts; Load restores the same bits.
    SaveStyleInts(file, {{kTagPenStyle, m_penStyle},
                         {kTagPenWidth, m_penWidth},
                         {kTagPenColor, static_cast<int32_t>(m_penColor)},
                         {kTagMarkerType, m_markerType},
                         {kTagMarkerSize, m_markerSize},
                         {kTagMarkerColor, static_cast<int32_t>(m_markerColor)},
                         {kTagConditional, m_conditional}});
    m_levelSet.Save(file);
    file.EndGroup();
}

void CPlotStyle::Load(CTaggedFile& file) {
    file.BeginGroup();
    LoadStyleInts(file, {{kTagPenStyle, m_penStyle},
                         {kTagPenWidth, m_penWidth},
                         {kTagPenColor, m_penColor},
                         {kTagMarkerType, m_markerType},
                         {kTagMarkerSize, m_markerSize},
                         {kTagMarkerColor, m_markerColor},
                         {kTagConditional, m_conditional}});
    m_levelSet.Load(file);
    file.EndGroup();
}

void CPlotStyle::DrawMarkers(ui::DeviceContext& dc,
                             std::initializer_list<std::pair<int32_t, int32_t>> points) const {
    const MarkerProc marker = GetMarkerProc();
    if (marker == nullptr) return;
    for (const auto& [x, y] : points) marker(dc, x, y, m_markerSize, m_markerColor);
}

void CPlotStyle::DrawLine(ui::DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2) const {
    if (m_penStyle != ui::kPsNull) {
        // SelectPen returns the pen it replaces, which is put back below so that the device
        // context leaves with the pen it came with.
        const ui::Pen old = dc.SelectPen({m_penStyle, m_penWidth, m_penColor});
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
        dc.SelectPen(old);
    }
    DrawMarkers(dc, {{x1, y1}, {x2, y2}});
}

void CPlotStyle::DrawBox(ui::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) const {
    if (m_penStyle != ui::kPsNull) {
        const ui::Pen old = dc.SelectPen({m_penStyle, m_penWidth, m_penColor});
        // Down the left side, along the bottom, up the right side and back along the top, which
        // closes the outline at its starting corner.
        dc.MoveTo(left, top);
        dc.LineTo(left, bottom);
        dc.LineTo(right, bottom);
        dc.LineTo(right, top);
        dc.LineTo(left, top);
        dc.SelectPen(old);
    }
    DrawMarkers(dc, {{left, top}, {left, bottom}, {right, top}, {right, bottom}});
}
