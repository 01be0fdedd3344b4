#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/device_context.h"
#include "plotmere/dialogs/controls/owner_draw.h"

// The drop-down list of named colours behind every colour choice: the list's
// items are colour values, "More..." asks the colour dialog and a colour not in
// the table stays in the list as "Custom". The window that shows it paints the
// items with DrawItem.
class CColorCombo {
public:
    static constexpr platform::ui::COLORREF kMoreItem = 0xFF000000u;
    static constexpr uint32_t kMsgGetColor = 0x0400 + 1;
    static constexpr uint32_t kMsgSetColor = 0x0400 + 2;
    static constexpr int32_t kItemHeight = 20;

    void SetAllowTransparent(bool allow) { m_allowTransparent = allow; }

    // The table's colours, "Transparent" when allowed, then "More...".
    void Fill();
    // Selects the colour's item, inserting it before "More..." when missing.
    void SetColor(platform::ui::COLORREF color);
    platform::ui::COLORREF GetColor() const { return m_color; }
    // The two window messages dialogs exchange the colour with.
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam);

    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    platform::ui::COLORREF GetItemData(int32_t index) const;
    int32_t GetCurSel() const { return m_selection; }
    // The user picked an item; "More..." asks the colour dialog.
    void OnSelChange(int32_t index);

    void DrawItem(platform::ui::DeviceContext& dc, const dialogs::ItemDraw& item) const;
    // Order of a sorted list: <0 when a comes first.
    static int32_t CompareItem(platform::ui::COLORREF a, platform::ui::COLORREF b);

private:
    int32_t FindItem(platform::ui::COLORREF color) const;

    platform::ui::COLORREF m_color = 0;
    bool m_allowTransparent = false;
    std::vector<platform::ui::COLORREF> m_items;
    int32_t m_selection = -1;
};
