/*
 * Builds a popup with one submenu per group of data types and inserts it into the caller's menu.
 * The server's list is walked once in its own order, and each entry that passes the filter joins
 * the current group's submenu.
 */
#include "plotmere/core_ui/menus/data_type_menu.h"

#include <algorithm>
#include <memory>

#include "plotmere/core/routing/server_services.h"

namespace {

bool Offered(const DataTypeEntry& entry, uint32_t mask, bool includeHidden) {
    // One shared bit with the mask is enough, and group 0 is never offered.
    if (entry.group == 0 || (entry.flags & mask) == 0) return false;
    return includeHidden || (entry.flags & kDataTypeHidden) == 0;
}

}  // namespace

void BuildDataTypeMenu(platform::ui::Menu& menu, int32_t position, uint32_t mask,
                       uint32_t firstCommand, const std::string& caption, bool includeHidden,
                       uint32_t lastCommand) {
    const IServerServices& services = GetServerServices();
    auto popup = std::make_unique<platform::ui::Menu>();
    platform::ui::Menu* group = nullptr;
    int32_t groupIndex = 0;
    // Computed in 64 bits so that a full unsigned range doesn't wrap. Commands 100 to 149 admit 50
    // list entries; a last command below the first admits none.
    const int64_t inRange = static_cast<int64_t>(lastCommand) - firstCommand + 1;
    const auto count =
        static_cast<int32_t>(std::min<int64_t>(services.GetDataTypeCount(), inRange));
    for (int32_t index = 0; index < count; ++index) {
        const DataTypeEntry* entry = services.GetDataType(index);
        if (entry == nullptr || !Offered(*entry, mask, includeHidden)) continue;
        // A submenu starts whenever the group changes, so a group whose entries aren't adjacent in
        // the list appears more than once.
        if (group == nullptr || entry->group != groupIndex) {
            groupIndex = entry->group;
            // Names such as "S&P 500 Enhanced Types" show their '&'.
            popup->AppendPopup(
                std::make_unique<platform::ui::Menu>(),
                platform::ui::LiteralMenuText(services.GetDataTypeGroupName(groupIndex)));
            group = popup->ItemAt(popup->GetItemCount() - 1)->popup.get();
        }
        const char* text = entry->name != nullptr ? entry->name : entry->key;
        // Numbered by list index, not menu place, so skipped entries leave gaps and subtracting
        // firstCommand gives the index back.
        group->AppendItem(firstCommand + static_cast<uint32_t>(index),
                          platform::ui::LiteralMenuText(text != nullptr ? text : ""));
    }
    if (popup->GetItemCount() > 0) menu.InsertPopup(position, std::move(popup), caption);
}
