#pragma once

#include <memory>

#include "platform/ui/menu.h"

// The quote sheet's two context menus as their resources hold them: nothing
// grayed or checked, and without the catalogue's popup.
//
// "QS", the rows' menu: Edit Position..., Change Title..., Colors...,
// Font..., Layout > (Load Layout..., Save Layout..., Factory Defaults, Load
// Default Layout, Save Default Layout) | Sort Lock, Display Labels, Show All
// Hidden Columns | Insert Empty Row, Delete Row, Clear Row, Clear All Rows |
// Import > (Symbols..., Custom Data..., Entire Quote Sheet...), Export >
// (Symbols..., Data..., Entire Quote Sheet..., To 'My Lists' in Library) |
// Auto Chart... | Close Quote Sheet.
std::unique_ptr<platform::ui::Menu> LoadQuoteSheetMenu();

// "QSH", the header's menu: Insert Empty Column, Insert Script Column,
// Insert Custom Column | Delete Column, Clear Column | Hide Column, Show
// Hidden Column, Show All Hidden Columns | Fields >, Studies >, Position > |
// Column Properties.... The catalogue's "Quenlor Studies" goes in at
// kQuoteSheetCataloguePosition, before Fields.
std::unique_ptr<platform::ui::Menu> LoadQuoteSheetHeaderMenu();
inline constexpr int32_t kQuoteSheetCataloguePosition = 11;

// What grays the header menu's items: Delete, Clear Column and Column
// Properties... without a clicked column; Show Hidden Column unless the
// click was on a column's right edge with a hidden slot next; Show All
// Hidden Columns when none is hidden.
struct HeaderMenuState {
    bool onColumn = false;
    bool hiddenAfterEdge = false;
    bool anyHidden = false;
};
void PrepareHeaderMenu(platform::ui::Menu& menu, const HeaderMenuState& state);

// What grays and checks the rows' menu: without a clicked row Insert Empty
// Row, Delete Row, Clear Row and Edit Position... are grayed; past the last
// row Delete Row, Clear Row and Edit Position...; on a row Edit Position...
// unless it has a symbol and a quote. Sort Lock and Display Labels are
// checked while on; Show All Hidden Columns is grayed when none is hidden.
enum class ClickedRow { kNone, kPastEnd, kExisting };
struct RowMenuState {
    ClickedRow row = ClickedRow::kNone;
    bool hasQuote = false;
    bool sortLock = false;
    bool displayLabels = false;
    bool anyHidden = false;
};
void PrepareRowMenu(platform::ui::Menu& menu, const RowMenuState& state);
