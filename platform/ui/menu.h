#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// A menu as the program builds it: command items, separators and popups, by
// position. The window stand-in shows it and reports the chosen command id;
// code that fills menus never sees the toolkit.
class Menu {
public:
    struct Item {
        uint32_t id = 0;  // the command; 0 for separators and popups
        std::string text;
        bool checked = false;
        bool grayed = false;
        bool separator = false;
        // Measured and drawn by the window the menu is shown for
        // (kWmMeasureItem, kWmDrawItem), which gets itemData with the id.
        bool ownerDraw = false;
        uintptr_t itemData = 0;
        std::unique_ptr<Menu> popup;

        bool IsPopup() const { return popup != nullptr; }
    };

    // A position outside 0..count (as -1) appends.
    void InsertItem(int32_t position, uint32_t id, std::string text);
    void InsertPopup(int32_t position, std::unique_ptr<Menu> popup, std::string text);
    void InsertSeparator(int32_t position);
    void AppendItem(uint32_t id, std::string text) { InsertItem(-1, id, std::move(text)); }
    void AppendPopup(std::unique_ptr<Menu> popup, std::string text) {
        InsertPopup(-1, std::move(popup), std::move(text));
    }
    void AppendSeparator() { InsertSeparator(-1); }
    // A command item the owner window draws; it has no text of its own.
    void AppendOwnerDrawItem(uint32_t id, uintptr_t itemData);
    bool RemoveItem(int32_t position);

    int32_t GetItemCount() const { return static_cast<int32_t>(m_items.size()); }
    // Null outside 0..count - 1.
    const Item* ItemAt(int32_t position) const;
    Item* ItemAt(int32_t position);
    // The first item with the command id, searching popups depth first.
    const Item* FindItem(uint32_t id) const;
    Item* FindItem(uint32_t id);

    // False when no item has the command id.
    bool CheckItem(uint32_t id, bool checked);
    bool EnableItem(uint32_t id, bool enabled);

private:
    void Insert(int32_t position, Item item);

    std::vector<Item> m_items;
};

// A text shown as it is in a menu: a menu takes '&' as the mark of the
// item's key, so each one is doubled.
std::string LiteralMenuText(std::string_view text);

}  // namespace platform::ui
