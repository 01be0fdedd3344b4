#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/device_context.h"
#include "plotmere/dialogs/controls/owner_draw.h"

// A list whose rows carry a text and one or two colour swatches (conditions
// with a colour and a text colour). The list owns its rows.
class CColorListBox {
public:
    struct Item {
        std::string text;
        platform::ui::COLORREF first = 0;
        platform::ui::COLORREF second = platform::ui::kColorNone;  // none: one swatch
    };

    int32_t AddItem(const std::string& text, platform::ui::COLORREF first,
                    platform::ui::COLORREF second);
    // Appends when the index is past the end; the index of the new row.
    int32_t InsertItem(int32_t index, const std::string& text, platform::ui::COLORREF first,
                       platform::ui::COLORREF second);
    // Both false, and nothing changes, for an index outside the list.
    bool SetItem(int32_t index, const std::string& text, platform::ui::COLORREF first,
                 platform::ui::COLORREF second);
    bool DeleteItem(int32_t index);
    void RemoveAll() { m_items.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    // Null outside the list.
    const Item* GetItem(int32_t index) const;

    // A row outside the list draws only the background.
    void DrawItem(platform::ui::DeviceContext& dc, const dialogs::ItemDraw& item) const;

private:
    std::vector<std::unique_ptr<Item>> m_items;
};
