/*
 * Builds a popup from a list of study ids, taking each item's text from the study catalogue.
 */
#include "plotmere/chart_window/menus/add_study_menu.h"

#include "plotmere/studies/factory/study_catalog.h"

std::unique_ptr<platform::ui::Menu> MakeAddStudyMenu(std::span<const int32_t> items) {
    auto menu = std::make_unique<platform::ui::Menu>();
    for (const int32_t id : items) {
        if (id == kMenuSeparator) {
            menu->AppendSeparator();
            continue;
        }
        const StudyCatalogEntry* entry = FindStudyEntry(id);
        // The catalogue id doubles as the item's command id.
        if (entry && entry->menuText) menu->AppendItem(static_cast<uint32_t>(id), entry->menuText);
    }
    return menu;
}
