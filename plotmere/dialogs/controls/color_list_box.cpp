/*
 * Holds rows of a text and two colours, and paints one row at a time for the window that shows the
 * list. Changes go through an index check, and DrawItem finds its row through GetItem with the
 * same check.
 */
#include "plotmere/dialogs/controls/color_list_box.h"

using platform::ui::COLORREF;
using platform::ui::Rect;

int32_t CColorListBox::AddItem(const std::string& text, COLORREF first, COLORREF second) {
    return InsertItem(GetCount(), text, first, second);
}

int32_t CColorListBox::InsertItem(int32_t index, const std::string& text, COLORREF first,
                                  COLORREF second) {
    // An index equal to the count is a valid insert position; a negative one also appends.
    if (index < 0 || index > GetCount()) index = GetCount();
    m_items.insert(m_items.begin() + index, std::make_unique<Item>(Item{text, first, second}));
    return index;
}

bool CColorListBox::SetItem(int32_t index, const std::string& text, COLORREF first,
                            COLORREF second) {
    if (index < 0 || index >= GetCount()) return false;
    *m_items[static_cast<size_t>(index)] = Item{text, first, second};
    return true;
}

bool CColorListBox::DeleteItem(int32_t index) {
    if (index < 0 || index >= GetCount()) return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

// The pointer stays good while other rows come and go, since each row is its own allocation.
// SetItem changes the row behind it in place.
const CColorListBox::Item* CColorListBox::GetItem(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CColorListBox::DrawItem(platform::ui::DeviceContext& dc, const dialogs::ItemDraw& draw) const {
    const bool selected = (draw.state & dialogs::kOdsSelected) != 0;
    dc.SetBkColor(selected ? dialogs::kHighlightColor : dialogs::kWindowColor);
    dc.SetTextColor(selected ? dialogs::kHighlightTextColor : dialogs::kWindowTextColor);
    const Rect& r = draw.rect;
    const Item* item = GetItem(draw.index);
    if (item == nullptr) {
        dc.FillSolidRect(r, dc.GetBkColor());
        return;
    }
    // The swatch is a square as wide as the row is high, and the text starts two pixels to its
    // right.
    const int32_t h = r.Height();
    // The opaque flag fills the whole row with the background, so the swatches have to be painted
    // after the text.
    dc.ExtTextOut(r.left + h + 2, r.top + 2, platform::ui::kEtoClipped | platform::ui::kEtoOpaque,
                  r, item->text);
    if (item->second == platform::ui::kColorNone) {
        dc.FillSolidRect({r.left, r.top, r.left + h, r.bottom}, item->first);
    } else {
        // For a row 21 pixels high the upper half gets 10 pixels and the lower one 11.
        const int32_t middle = r.top + h / 2;
        dc.FillSolidRect({r.left, r.top, r.left + h, middle}, item->first);
        dc.FillSolidRect({r.left, middle, r.left + h, r.bottom}, item->second);
    }
    // Drawn last, or the swatch would cover its left part.
    if (draw.state & dialogs::kOdsFocus) dialogs::DrawFocusRect(dc, r);
}
