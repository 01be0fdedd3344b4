/*
 * Keeps a list of colour values with a current colour and a selected item, and paints the items
 * for the window that shows them. Fill builds the list and clears the selection, so SetColor has
 * to follow it to select an item. A pick in OnSelChange either takes the item's colour or asks the
 * colour dialog and goes through SetColor.
 */
#include "plotmere/dialogs/controls/color_combo.h"

#include <algorithm>
#include <string>

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/controls/named_colors.h"

using platform::ui::COLORREF;
using platform::ui::DeviceContext;
using platform::ui::Rect;

namespace {

// Draws four strips one pixel wide. Right and bottom are exclusive, so the frame stays inside r.
void DrawFrame(DeviceContext& dc, const Rect& r, COLORREF color) {
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, color);
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, color);
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, color);
}

// The mask clears the high byte, which the complement would otherwise set: black 0x000000 becomes
// 0xFFFFFF.
COLORREF Inverted(COLORREF color) {
    return ~color & 0xFFFFFF;
}

int32_t Sum(COLORREF c) {
    return platform::ui::RedOf(c) + platform::ui::GreenOf(c) + platform::ui::BlueOf(c);
}

}  // namespace

void CColorCombo::Fill() {
    m_items.clear();
    for (const dialogs::NamedColor& row : dialogs::NamedColors()) {
        if (row.color == platform::ui::kColorNone && !m_allowTransparent) continue;
        m_items.push_back(row.color);
    }
    // This entry must stay last, because SetColor inserts a missing colour just before the end.
    m_items.push_back(kMoreItem);
    m_selection = -1;
}

int32_t CColorCombo::FindItem(COLORREF color) const {
    const auto it = std::find(m_items.begin(), m_items.end(), color);
    return it == m_items.end() ? -1 : static_cast<int32_t>(it - m_items.begin());
}

// In a list of two colours and "More...", a new colour goes in at index 2 and "More..." moves to
// 3. It stays in the list until the next Fill.
void CColorCombo::SetColor(COLORREF color) {
    m_color = color;
    int32_t index = FindItem(color);
    if (index < 0) {
        // Before "More..." (the last item); an unfilled list just takes it.
        const auto at = m_items.empty() ? m_items.end() : m_items.end() - 1;
        index = static_cast<int32_t>(m_items.insert(at, color) - m_items.begin());
    }
    m_selection = index;
}

intptr_t CColorCombo::HandleMessage(uint32_t message, uintptr_t wParam) {
    if (message == kMsgGetColor) return static_cast<intptr_t>(m_color);
    if (message != kMsgSetColor) return 0;
    SetColor(static_cast<COLORREF>(wParam));
    return 1;
}

COLORREF CColorCombo::GetItemData(int32_t index) const {
    if (index < 0 || index >= GetCount()) return platform::ui::kColorNone;
    return m_items[static_cast<size_t>(index)];
}

void CColorCombo::OnSelChange(int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    const COLORREF value = m_items[static_cast<size_t>(index)];
    if (value != kMoreItem) {
        m_color = value;
        m_selection = index;
        return;
    }
    // The dialog starts from the current colour, which is still the one before "More..." was
    // picked.
    const auto chosen = platform::ui::GetDialogService().ChooseColor(nullptr, m_color);
    if (chosen) m_color = *chosen;
    // Also after a cancel, so that "More..." does not stay selected.
    SetColor(m_color);
}

void CColorCombo::DrawItem(DeviceContext& dc, const dialogs::ItemDraw& item) const {
    if (item.index < 0 || item.index >= GetCount()) return;
    const COLORREF value = m_items[static_cast<size_t>(item.index)];
    // The two items without a colour of their own keep the context's background and text colours.
    COLORREF background = dc.GetBkColor();
    std::string text;
    if (value == kMoreItem) {
        text = "More...";
    } else if (value == platform::ui::kColorNone) {
        text = "Transparent";
    } else {
        background = value;
        text = std::string(dialogs::ColorName(value));
        dc.SetTextColor(dialogs::ContrastTextColor(value));
    }
    if (item.action & dialogs::kOdaDrawEntire) {
        dc.FillSolidRect(item.rect, background);
        dc.SetBkMode(platform::ui::kTransparent);
        dc.ExtTextOut(item.rect.left + 2, item.rect.top + 2, platform::ui::kEtoClipped, item.rect,
                      text);
    }
    const bool selected = (item.state & dialogs::kOdsSelected) != 0;
    // The frame is the only mark of the selection, and it is inverted so that it shows on the
    // item's own colour. When the selection leaves without a full redraw, a frame in the
    // background colour wipes it out; a full redraw has already covered it.
    if (selected && (item.action & (dialogs::kOdaDrawEntire | dialogs::kOdaSelect))) {
        DrawFrame(dc, item.rect, Inverted(background));
    } else if (!selected && (item.action & dialogs::kOdaSelect)) {
        DrawFrame(dc, item.rect, background);
    }
}

int32_t CColorCombo::CompareItem(COLORREF a, COLORREF b) {
    if (a == b) return 0;
    const int32_t sa = Sum(a);
    const int32_t sb = Sum(b);
    // The smaller sum of red, green and blue comes first, so black (0) stands before white (765).
    if (sa != sb) return sa < sb ? -1 : 1;
    const bool secondAtLeast = platform::ui::BlueOf(b) >= platform::ui::BlueOf(a) &&
                               platform::ui::GreenOf(b) >= platform::ui::GreenOf(a) &&
                               platform::ui::RedOf(b) >= platform::ui::RedOf(a);
    return secondAtLeast ? 1 : -1;
}
