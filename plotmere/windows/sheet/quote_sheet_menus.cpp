/*
 * Builds the quote sheet's two menus, one for the rows and one for the column header, and sets
 * their items to fit what was clicked. The Load functions put fixed lists of command ids and texts
 * together, with MenuOf making the plain lists and AppendPopup hanging the submenus into them. The
 * Prepare functions find items by id, so each has to be given the menu of its matching Load
 * function, and run before the menu is shown.
 */
#include "plotmere/windows/sheet/quote_sheet_menus.h"

#include <initializer_list>

#include "plotmere/windows/sheet/quote_sheet_commands.h"

using platform::ui::Menu;
using namespace quote_sheet_commands;

namespace {

// One line of a menu. An item is known by its id alone, in the Prepare functions as in
// OnLayoutCommand, so its text can change without touching them.
struct Entry {
    uint32_t id;  // 0: a separator
    const char* text;
};

// The null text is never read, as MenuOf tests the id first.
constexpr Entry kSeparator{0, nullptr};

// Appends the entries in list order. It makes items and separators only, so submenus are added by
// the caller through AppendPopup, and whatever belongs below a submenu has to be appended after
// it.
std::unique_ptr<Menu> MenuOf(std::initializer_list<Entry> entries) {
    auto menu = std::make_unique<Menu>();
    for (const Entry& entry : entries) {
        if (entry.id == 0) {
            menu->AppendSeparator();
        } else {
            menu->AppendItem(entry.id, entry.text);
        }
    }
    return menu;
}

// The quote fields in the menu's order, which is not the table's.
std::unique_ptr<Menu> FieldsMenu() {
    // The ids above the separator run from 34898 to 34926 without a gap, but out of order:
    // Yesterday's Close is 34919 and sits between 34908 and 34911. When an entry moves, its id has
    // to move with it.
    return MenuOf({
        {34898, "Symbol"},
        {34899, "Name"},
        {34920, "Exchange"},
        {34925, "Sector"},
        {34926, "Group"},
        {34905, "Open"},
        {34906, "High"},
        {34907, "Low"},
        {34908, "Close"},
        {34919, "Yesterday's Close"},
        {34911, "Volume"},
        {34909, "Trade"},
        {34910, "Trade Size"},
        {34912, "Trade Time"},
        {34922, "Trade Exchange"},
        {34913, "Change"},
        {34914, "Net%"},
        {34915, "Bid"},
        {34916, "Bid Size"},
        {34923, "Bid Exchange"},
        {34917, "Ask"},
        {34918, "Ask Size"},
        {34924, "Ask Exchange"},
        {34900, "52 Week High"},
        {34901, "52 Week Low"},
        {34904, "Dividend"},
        {34902, "EPS"},
        {34903, "PE Ratio"},
        {34921, "VWAP"},
        kSeparator,
        {35042, "Shares Short % of Float"},
        {35068, "Short Ratio Change"},
        {35063, "Short Intensity Rank Change"},
        {35065, "Shares Short  Change"},
        {35067, "Shares Short % Change"},
    });
}

std::unique_ptr<Menu> ValueLinesMenu() {
    return MenuOf({
        {35112, "Pivot Point"},
        {35113, "Resistance"},
        {35114, "Support"},
        {35104, "Yesterday's Last 2 Hour High"},
        {35103, "Yesterday's Last 2 Hour Low"},
        {35115, "First Close One"},
        {35107, "First Close Two"},
        {35116, "Opening Extreme High"},
        {35110, "Opening Extreme Low"},
        kSeparator,
        {kValueLinesAll, "All"},
    });
}

std::unique_ptr<Menu> StudiesMenu() {
    // The list stops where the value lines submenu goes; the three items below that are appended
    // one by one to keep it in its place.
    auto menu = MenuOf({
        {35129, "Breadth Bias Sector"},
        {35128, "Breadth Bias Group"},
        {35061, "DMA Channel"},
        {35145, "DMA High"},
        {35146, "DMA Low"},
        {35094, "QNS"},
        {35095, "Quenlor Rate of Change (QROC)"},
        {35041, "Quenlor Trend Direction (QTD)"},
    });
    menu->AppendPopup(ValueLinesMenu(), "Quenlor Value Lines (QVL)");
    menu->AppendItem(35097, "Quenlor Volume Swing (QVS)");
    menu->AppendItem(35093, "Rate of Change Adjusted  (ROCAdj)");
    menu->AppendItem(35147, "Quenlor CrossOver Spread (QC Spread)");
    return menu;
}

std::unique_ptr<Menu> PositionMenu() {
    return MenuOf({
        {kPositionSize, "Size"},
        {kPositionEntry, "Entry Price"},
        {kPositionProfit, "Profit/Loss"},
        {kPositionPercentProfit, "% Profit/Loss"},
    });
}

}  // namespace

std::unique_ptr<Menu> LoadQuoteSheetMenu() {
    auto menu = MenuOf({
        {kEditPosition, "Edit Position..."},
        {kChangeTitle, "Change Title..."},
        {kColors, "Colors..."},
        {kFont, "Font..."},
    });
    // OnLayoutCommand handles these five ids, and also the two Entire Quote Sheet ids under Import
    // and Export.
    menu->AppendPopup(MenuOf({
                          {kLoadLayout, "Load Layout..."},
                          {kSaveLayout, "Save Layout..."},
                          kSeparator,
                          {kFactoryDefaults, "Factory Defaults"},
                          kSeparator,
                          {kLoadDefaultLayout, "Load Default Layout"},
                          {kSaveDefaultLayout, "Save Default Layout"},
                      }),
                      "Layout");
    menu->AppendSeparator();
    // This item and the next are added without a check mark; PrepareRowMenu sets it from the
    // state.
    menu->AppendItem(kSortLock, "Sort Lock");
    menu->AppendItem(kDisplayLabels, "Display Labels");
    // The header menu has this id too, and each Prepare function sets it from its own state's
    // anyHidden.
    menu->AppendItem(kShowAllHiddenColumns, "Show All Hidden Columns");
    menu->AppendSeparator();
    menu->AppendItem(kInsertEmptyRow, "Insert Empty Row");
    menu->AppendItem(kDeleteRow, "Delete Row");
    menu->AppendItem(kClearRow, "Clear Row");
    menu->AppendItem(kClearAllRows, "Clear All Rows");
    menu->AppendSeparator();
    menu->AppendPopup(MenuOf({
                          {kImportSymbols, "Symbols..."},
                          {kImportCustomData, "Custom Data..."},
                          {kImportEntireSheet, "Entire Quote Sheet..."},
                      }),
                      "Import");
    menu->AppendPopup(MenuOf({
                          {kExportSymbols, "Symbols..."},
                          {kExportData, "Data..."},
                          {kExportEntireSheet, "Entire Quote Sheet..."},
                          kSeparator,
                          {kToMyLists, "To 'My Lists' in Library"},
                      }),
                      "Export");
    menu->AppendSeparator();
    menu->AppendItem(kAutoChart, "Auto Chart...");
    menu->AppendSeparator();
    menu->AppendItem(kCloseQuoteSheet, "Close Quote Sheet");
    return menu;
}

std::unique_ptr<Menu> LoadQuoteSheetHeaderMenu() {
    // The list ends with a separator because the submenus follow straight after it.
    auto menu = MenuOf({
        {kInsertEmptyColumn, "Insert Empty Column"},
        {kInsertScriptColumn, "Insert Script Column"},
        {kInsertCustomColumn, "Insert Custom Column"},
        kSeparator,
        {kDeleteColumn, "Delete Column"},
        {kClearColumn, "Clear  Column"},
        kSeparator,
        {kHideColumn, "Hide Column"},
        {kShowHiddenColumn, "Show Hidden Column"},
        {kShowAllHiddenColumns, "Show All Hidden Columns"},
        kSeparator,
    });
    menu->AppendPopup(FieldsMenu(), "Fields");
    menu->AppendPopup(StudiesMenu(), "Studies");
    menu->AppendPopup(PositionMenu(), "Position");
    menu->AppendSeparator();
    menu->AppendItem(kColumnProperties, "Column Properties...");
    return menu;
}

// Sets its items both on and off, so preparing a menu again replaces the earlier state. With
// onColumn false and anyHidden true, Delete Column, Clear Column and Column Properties are off
// while Show All Hidden Columns is on. The insert items aren't touched.
void PrepareHeaderMenu(Menu& menu, const HeaderMenuState& state) {
    for (const uint32_t id : {kDeleteColumn, kClearColumn, kColumnProperties})
        menu.EnableItem(id, state.onColumn);
    menu.EnableItem(kShowHiddenColumn, state.hiddenAfterEdge);
    menu.EnableItem(kShowAllHiddenColumns, state.anyHidden);
}

// Inserting needs a row other than kNone, deleting and clearing need kExisting, and editing a
// position needs a quote as well. An existing row without a quote has Insert, Delete and Clear Row
// on and Edit Position off.
void PrepareRowMenu(Menu& menu, const RowMenuState& state) {
    const bool existing = state.row == ClickedRow::kExisting;
    menu.EnableItem(kInsertEmptyRow, state.row != ClickedRow::kNone);
    menu.EnableItem(kDeleteRow, existing);
    menu.EnableItem(kClearRow, existing);
    menu.EnableItem(kEditPosition, existing && state.hasQuote);
    menu.CheckItem(kSortLock, state.sortLock);
    menu.CheckItem(kDisplayLabels, state.displayLabels);
    menu.EnableItem(kShowAllHiddenColumns, state.anyHidden);
}
