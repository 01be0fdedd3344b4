/*
 * Files a box's outline and fill as five tagged integers and draws the box with them. Save and
 * Load list the same tags, so a field added to one list belongs in the other too.
 */
#include "plotmere/core_ui/styles/box_style.h"

#include "platform/ui/gdi/device_context.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/styles/fill_brush.h"
#include "plotmere/core_ui/styles/style_record_io.h"

namespace ui = platform::ui;

void CBoxStyle::Save(CTaggedFile& file) const {
    file.BeginGroup();
    SaveStyleInts(file, {{kTagPenStyle, m_penStyle},
                         {kTagPenWidth, m_penWidth},
                         {kTagPenColor, static_cast<int32_t>(m_penColor)},
                         {kTagFillStyle, m_fillStyle},
                         {kTagFillColor, static_cast<int32_t>(m_fillColor)}});
    file.EndGroup();
}

void CBoxStyle::Load(CTaggedFile& file) {
    file.BeginGroup();
    LoadStyleInts(file, {{kTagPenStyle, m_penStyle},
                         {kTagPenWidth, m_penWidth},
                         {kTagPenColor, m_penColor},
                         {kTagFillStyle, m_fillStyle},
                         {kTagFillColor, m_fillColor}});
    file.EndGroup();
}

void CBoxStyle::Draw(ui::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) const {
    const ui::Pen oldPen = dc.SelectPen({m_penStyle, m_penWidth, m_penColor});
    // Fill style 3 gives hatch pattern 2, while 7 or an unknown style gives a hollow brush, so
    // only the outline is painted.
    const ui::Brush oldBrush = dc.SelectBrush(MakeFillBrush(m_fillStyle, m_fillColor));
    dc.Rectangle(left, top, right, bottom);
    // Both old tools go back, so the caller's later drawing is not done with the box's pen and
    // brush.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
