/*
 * Holds a menu as a vector of items in which a popup item owns its submenu, so a menu is a tree.
 * The inserting methods fill an Item and hand it to Insert, which settles the position. Changes by
 * command id go through FindItem, which searches the whole tree.
 */
#include "platform/ui/menu.h"

namespace platform::ui {

void Menu::Insert(int32_t position, Item item) {
    // A position equal to the count is inside and means the end; with 3 items, 0 to 3 are taken as
    // given, while -1 or 4 append.
    const bool inside = position >= 0 && position <= GetItemCount();
    const auto where = inside ? m_items.begin() + position : m_items.end();
    m_items.insert(where, std::move(item));
}

void Menu::InsertItem(int32_t position, uint32_t id, std::string text) {
    Item item;
    item.id = id;
    item.text = std::move(text);
    Insert(position, std::move(item));
}

void Menu::AppendOwnerDrawItem(uint32_t id, uintptr_t itemData) {
    Item item;
    item.id = id;
    item.ownerDraw = true;
    item.itemData = itemData;
    Insert(-1, std::move(item));
}

void Menu::InsertPopup(int32_t position, std::unique_ptr<Menu> popup, std::string text) {
    Item item;
    item.text = std::move(text);
    item.popup = std::move(popup);
    Insert(position, std::move(item));
}

void Menu::InsertSeparator(int32_t position) {
    Item item;
    item.separator = true;
    Insert(position, std::move(item));
}

bool Menu::RemoveItem(int32_t position) {
    if (ItemAt(position) == nullptr) return false;
    // Destroys the item and the submenu it owns, and invalidates pointers to this and later items
    // got from ItemAt or FindItem.
    m_items.erase(m_items.begin() + position);
    return true;
}

const Menu::Item* Menu::ItemAt(int32_t position) const {
    if (position < 0 || position >= GetItemCount()) return nullptr;
    return &m_items[static_cast<size_t>(position)];
}

Menu::Item* Menu::ItemAt(int32_t position) {
    // Casting const away is allowed here because this overload is called on a non-const menu.
    return const_cast<Item*>(static_cast<const Menu*>(this)->ItemAt(position));
}

const Menu::Item* Menu::FindItem(uint32_t id) const {
    for (const Item& item : m_items) {
        // A popup's own id is not compared, so looking for id 0 cannot return a popup or a
        // separator.
        if (item.IsPopup()) {
            if (const Item* found = item.popup->FindItem(id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

Menu::Item* Menu::FindItem(uint32_t id) {
    return const_cast<Item*>(static_cast<const Menu*>(this)->FindItem(id));
}

bool Menu::CheckItem(uint32_t id, bool checked) {
    Item* item = FindItem(id);
    if (item == nullptr) return false;
    item->checked = checked;
    return true;
}

bool Menu::EnableItem(uint32_t id, bool enabled) {
    Item* item = FindItem(id);
    if (item == nullptr) return false;
    item->grayed = !enabled;
    return true;
}

std::string LiteralMenuText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // "Cut & Paste" becomes "Cut && Paste".
        if (c == '&') escaped += '&';
        escaped += c;
    }
    return escaped;
}

}  // namespace platform::ui
