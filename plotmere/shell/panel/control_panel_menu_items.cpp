/*
 * Measures and draws the panel's owner-drawn menu items, an image from the tool bar followed by a
 * text. The item's id picks the string and its data picks the image, and both methods use the menu
 * font so that the measured width fits the drawn text.
 */
#include <algorithm>
#include <string>

#include "platform/ui/gdi/draw_icon.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/gdi/system_fonts.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/system_metrics.h"
#include "plotmere/shell/panel/control_panel.h"

using namespace platform::ui;

namespace {

// The image's column at the item's left; the text starts past it.
constexpr int32_t kImageColumn = 16;
constexpr int32_t kTextLeft = 18;
constexpr int32_t kTextTop = 2;

}  // namespace

void CControlPanel::OnMeasureItem(MeasureItemRecord& item) const {
    ImageContext measure(1, 1);
    measure.SelectFont(GetMenuFont());
    const Size text = measure.GetTextExtent(LoadStringResource(static_cast<int32_t>(item.itemId)));
    item.width = text.cx + kTextLeft;
    // The tallest of the three wins: a text of 13 and a menu height of 19 give 19.
    item.height = std::max({text.cy, 16, GetSystemMetrics(kSmCyMenu)});
}

void CControlPanel::OnDrawItem(const DrawItemRecord& item) const {
    if (item.dc == nullptr) return;
    DeviceContext& dc = *item.dc;
    const Rect& r = item.item;
    // The fill starts past the image column, so the highlight never runs behind the image.
    dc.FillSolidRect({r.left + kImageColumn, r.top, r.right, r.bottom},
                     GetSysColor(item.selected ? kColorHighlight : kColorMenu));
    const Bitmap image = m_toolBar.GetImageList().GetImage(static_cast<int32_t>(item.itemData));
    if (!image.IsNull()) {
        // Centered in height: an image of 16 in a row of 20 starts 2 pixels down.
        DrawIcon(dc, r.left, r.top + (r.bottom - r.top - image.Height()) / 2, image);
    }
    const int32_t saved = dc.SaveDC();
    dc.SelectFont(GetMenuFont());
    dc.SetTextColor(GetSysColor(item.selected ? kColorHighlightText : kColorMenuText));
    dc.SetBkMode(kTransparent);
    dc.TextOut(r.left + kTextLeft, r.top + kTextTop,
               LoadStringResource(static_cast<int32_t>(item.itemId)));
    dc.RestoreDC(saved);
}
