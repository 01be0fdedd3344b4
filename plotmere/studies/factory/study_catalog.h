#pragma once

#include <cstdint>
#include <span>

// Every kind of study the program knows, by the command id of its "Add
// Study" menu entry. The same number is the study's type id, held in its
// command id and saved in layouts before its record.
struct StudyCatalogEntry {
    // How a new study of the kind is placed.
    enum Kind : uint32_t {
        kPane = 0,      // a pane of its own
        kOverlay = 1,   // over the prices in the bar pane (overlay flag 1)
        kInterval = 2,  // a CIntervalStudy: computes on another bar interval
    };

    int32_t commandId;
    // The menu's text; null for a kind no menu offers.
    const char* menuText;
    const char* className;
    uint32_t kind;
    // Offered by the study pane's shorter "Add Study" list.
    bool inPaneMenu;

    bool IsOverlay() const { return (kind & kOverlay) != 0; }
    bool IsInterval() const { return (kind & kInterval) != 0; }
};

// The whole catalogue in command-id order.
std::span<const StudyCatalogEntry> StudyCatalog();
// The entry of the command id; null for an id outside the catalogue (32810,
// 32845, 32847, 32854, 32860 to 33797 and anything outside 32800-33801).
const StudyCatalogEntry* FindStudyEntry(int32_t commandId);

// A menu's items in order; 0 stands for a separator.
inline constexpr int32_t kMenuSeparator = 0;

// The chart's "Add Study" submenu: the overlays, a separator, the studies
// over another series (Secondary Chart, QBB, Spreader, Script), a separator,
// then the indicators in alphabetical order of their texts.
std::span<const int32_t> ChartStudyMenu();
// The study pane's shorter "Add Study" list: overlays, a separator, then a
// few indicators.
std::span<const int32_t> PaneStudyMenu();
