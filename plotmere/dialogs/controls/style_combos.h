/*
 * Keeps a list of small integers, one per combo row, and leaves it to a subclass to turn an
 * integer into a picture. The base holds the list and looks rows up in it; a derived combo
 * supplies only the number of items and the drawing of one value.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/device_context.h"
#include "plotmere/dialogs/controls/owner_draw.h"

// Owner-drawn combos whose items are small integers shown as pictures.
class CStyleCombo {
public:
    virtual ~CStyleCombo() = default;

    // Run this before relying on GetCount or GetItemData: the list starts empty, while ItemCount
    // is fixed by the type and answers at once.
    void Fill();
    // How many items Fill adds.
    virtual int32_t ItemCount() const = 0;
    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    // -1 outside the list.
    int32_t GetItemData(int32_t index) const;
    void DrawItem(platform::ui::DeviceContext& dc, const dialogs::ItemDraw& item) const;

protected:
    virtual void DrawValue(platform::ui::DeviceContext& dc, const platform::ui::Rect& r,
                           int32_t value) const = 0;
    // Static because the "(none)" picture depends on no value and no combo state, so any derived
    // DrawValue can share it.
    static void DrawNone(platform::ui::DeviceContext& dc, const platform::ui::Rect& r);

private:
    std::vector<int32_t> m_items;
};

// Pen styles 0..5; 5 is "(none)".
class CPenStyleCombo final : public CStyleCombo {
public:
    int32_t ItemCount() const override { return 6; }

protected:
    void DrawValue(platform::ui::DeviceContext& dc, const platform::ui::Rect& r,
                   int32_t value) const override;
};

// Marker types 0..4; 0 is "(none)".
class CMarkerCombo final : public CStyleCombo {
public:
    int32_t ItemCount() const override { return 5; }

protected:
    void DrawValue(platform::ui::DeviceContext& dc, const platform::ui::Rect& r,
                   int32_t value) const override;
};

// Fill styles 0..7 in the combo's fill colour; 7 is "(none)".
class CFillStyleCombo final : public CStyleCombo {
public:
    // The last of the values 0..7, so it equals ItemCount() - 1.
    static constexpr int32_t kFillNone = 7;

    // Only stores the colour and asks for no repaint; rows already on screen keep the old colour
    // until they are drawn again.
    void SetFillColor(platform::ui::COLORREF color) { m_fillColor = color; }
    platform::ui::COLORREF GetFillColor() const { return m_fillColor; }
    int32_t ItemCount() const override { return 8; }

protected:
    void DrawValue(platform::ui::DeviceContext& dc, const platform::ui::Rect& r,
                   int32_t value) const override;

private:
    platform::ui::COLORREF m_fillColor = 0;
};
