/*
 * Fills and paints drop-down lists whose entries are pictures of pen styles, markers and fills.
 * The base class prepares the background, turns an index into its value and draws the focus, and
 * the derived lists draw just the value. Values that stand for nothing to draw share a "(none)"
 * text.
 */
#include "plotmere/dialogs/controls/style_combos.h"

#include "plotmere/core_ui/styles/chart_pen.h"
#include "plotmere/core_ui/styles/fill_brush.h"
#include "plotmere/core_ui/styles/marker_procs.h"

using platform::ui::DeviceContext;
using platform::ui::Rect;

void CStyleCombo::Fill() {
    m_items.clear();
    // The item values are the numbers from 0 up to ItemCount() - 1, so after a fill an item's
    // index equals its value.
    for (int32_t value = 0; value < ItemCount(); ++value) m_items.push_back(value);
}

int32_t CStyleCombo::GetItemData(int32_t index) const {
    // The -1 doubles as the sign for no item, which DrawItem relies on to leave the field blank.
    if (index < 0 || index >= GetCount()) return -1;
    return m_items[static_cast<size_t>(index)];
}

void CStyleCombo::DrawItem(DeviceContext& dc, const dialogs::ItemDraw& item) const {
    dc.SetBkColor(dialogs::kWindowColor);
    dc.SetTextColor(dialogs::kWindowTextColor);
    dc.FillSolidRect(item.rect, dialogs::kWindowColor);
    const int32_t value = GetItemData(item.index);
    if (value >= 0) DrawValue(dc, item.rect, value);
    // The focus rectangle inverts pixels already on the surface, so it has to come after the
    // background and the value.
    if (item.state & dialogs::kOdsFocus) dialogs::DrawFocusRect(dc, item.rect);
}

void CStyleCombo::DrawNone(DeviceContext& dc, const Rect& r) {
    // With centred alignment the x passed to TextOut is the middle of the text. The old alignment
    // is put back for later drawing on the same context.
    const uint32_t oldAlign = dc.SetTextAlign(platform::ui::kTaCenter | platform::ui::kTaTop);
    dc.TextOut((r.left + r.right) / 2, r.top + 2, "(none)");
    dc.SetTextAlign(oldAlign);
}

void CPenStyleCombo::DrawValue(DeviceContext& dc, const Rect& r, int32_t value) const {
    if (value == platform::ui::kPsNull) {
        DrawNone(dc, r);
        return;
    }
    // The pen is one unit wide in the window text colour, so entries differ by style alone.
    const platform::ui::Pen old = dc.SelectPen(MakeChartPen(value, 1, dialogs::kWindowTextColor));
    const int32_t middle = (r.top + r.bottom) / 2;
    dc.MoveTo(r.left, middle);
    dc.LineTo(r.right, middle);
    dc.SelectPen(old);
}

void CMarkerCombo::DrawValue(DeviceContext& dc, const Rect& r, int32_t value) const {
    const MarkerProc marker = GetMarkerProc(value);
    if (marker == nullptr) {
        DrawNone(dc, r);
        return;
    }
    // The size is the item's height less 2, so a row 16 high gets a marker of 14 about its centre.
    marker(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2, r.Height() - 2,
           dialogs::kWindowTextColor);
}

void CFillStyleCombo::DrawValue(DeviceContext& dc, const Rect& r, int32_t value) const {
    if (value == kFillNone) {
        DrawNone(dc, r);
        return;
    }
    // The sample uses the list's own fill colour, and the previous brush is selected again once
    // the rectangle is drawn.
    const platform::ui::Brush old = dc.SelectBrush(MakeFillBrush(value, m_fillColor));
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SelectBrush(old);
}
