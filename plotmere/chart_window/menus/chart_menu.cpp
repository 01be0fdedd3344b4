/*
 * Builds a chart's popup menu in code, in a full or a short form chosen by menu id. Entry lists
 * pair commands with their texts, and Append turns them into items and separators in order. Both
 * forms draw on the same view and bar tables, so an edit there changes both. Each call builds a
 * new menu, which the caller owns.
 */
#include "plotmere/chart_window/menus/chart_menu.h"

#include <initializer_list>
#include <span>

#include "plotmere/chart_window/menus/add_study_menu.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/studies/factory/study_catalog.h"

using platform::ui::Menu;
using namespace chart_ids;

namespace {

struct Entry {
    uint32_t id;  // 0: a separator
    const char* text;
};

// Append looks at the id alone, so the null text is never used and no real command may have id 0.
constexpr Entry kSeparator{0, nullptr};

// Adds at the end of the menu, so successive calls stack their groups in call order.
void Append(Menu& menu, std::span<const Entry> entries) {
    for (const Entry& entry : entries) {
        if (entry.id == 0) {
            menu.AppendSeparator();
        } else {
            menu.AppendItem(entry.id, entry.text);
        }
    }
}

std::unique_ptr<Menu> MenuOf(std::initializer_list<Entry> entries) {
    auto menu = std::make_unique<Menu>();
    Append(*menu, entries);
    return menu;
}

// The groups both menus share.
constexpr Entry kViewItems[] = {
    {kCrosshairs, "Crosshairs"},
    {kDataWindow, "Data Window"},
    {kAnchor, "Anchor"},
    kSeparator,
};
// Ends without a separator, unlike kViewItems: the short menu finishes here, and FullMenu adds its
// own before going on.
constexpr Entry kBarItems[] = {
    {kHome, "Home"},
    {kReset, "Reset"},
    kSeparator,
    {kThickenBars, "Thicken Bars"},
    {kThinBars, "Thin Bars"},
    kSeparator,
    {kIncreaseSpacing, "Increase Spacing"},
    {kDecreaseSpacing, "DecreaseSpacing"},
};

// The separator that closes kViewItems is what divides the two groups here.
std::unique_ptr<Menu> ShortMenu() {
    auto menu = std::make_unique<Menu>();
    Append(*menu, kViewItems);
    Append(*menu, kBarItems);
    return menu;
}

std::unique_ptr<Menu> FullMenu() {
    auto menu = MenuOf({
        {kChangeSymbol, "Change Symbol..."},
        {kSymbolLock, "Symbol Lock"},
        {kIntervalLock, "Interval Lock"},
        {kDisplayLocks, "Display Locks"},
        kSeparator,
        {kBars, "Bars"},
        {kCandles, "Candle Sticks"},
        {kHeikinAshi, "Heikin-Ashi Candle Sticks"},
        {kLine, "Line"},
        {kEquivolume, "Equivolume"},
        kSeparator,
        {kLogScale, "Log Scale"},
        {kAutoScale, "Auto Scale"},
        {kInvertedScale, "Inverted Scale"},
        kSeparator,
    });
    menu->AppendPopup(MenuOf({{kColors, "Colors..."},
                              {kFont, "Font..."},
                              {kDisplayNotice, "Display Notice"},
                              {kAltNotice, "Use Alt Display Notice"},
                              {kChartOffset, "Chart Offset..."}}),
                      "Format");
    menu->AppendSeparator();
    menu->AppendPopup(MenuOf({{kLoadLayout, "Load Layout..."},
                              {kSaveLayout, "Save Layout..."},
                              kSeparator,
                              {kLoadDefaultLayout, "Load Default Layout"},
                              {kSaveDefaultLayout, "Save Default Layout"},
                              kSeparator,
                              {kCopyChart, "Copy Chart"}}),
                      "Layout");
    menu->AppendSeparator();
    menu->AppendItem(kSnapshotWindow, "Snapshot Window");
    menu->AppendSeparator();
    Append(*menu, kViewItems);
    // No separator is appended before this popup because kViewItems already ended with one;
    // another would double it. The studies come from the catalogue's list, so they are changed
    // there.
    menu->AppendPopup(MakeAddStudyMenu(ChartStudyMenu()), "Add Study");
    menu->AppendSeparator();
    menu->AppendItem(kRemoveAllStudies, "Remove All Studies");
    menu->AppendPopup(MenuOf({{kRemoveToolsForSymbol, "For Current Symbol Only"},
                              {kRemoveAllTools, "For All Symbols"}}),
                      "Remove Study Lines");
    menu->AppendSeparator();
    // IsReportCommand must accept each id listed here, or CreateReportWnd returns null for it. For
    // example, 34870 passes as 33870.
    menu->AppendPopup(MenuOf({{kReportSectorType1, "Sector Type 1s"},
                              {kReportSectorType4, "Sector Type 4s"},
                              {kReportGroup, "Group"},
                              {kReportPowerRankHigh, "Group Power Rank >= 70"},
                              {kReportPowerRankLow, "Group Power Rank <= 30"},
                              {kReportGroupType1, "Group Type 1s"},
                              {kReportGroupType4, "Group Type 4s"}}),
                      "Add Report");
    menu->AppendItem(kHideReports, "Hide Reports");
    menu->AppendSeparator();
    Append(*menu, kBarItems);
    menu->AppendSeparator();
    menu->AppendItem(kCalculatePair, "Calculate Pair...");
    menu->AppendItem(kCloseChart, "Close Chart");
    return menu;
}

}  // namespace

std::unique_ptr<Menu> LoadChartMenu(int32_t menuId) {
    // Any id other than kFullChartMenu gets the short menu, so an unknown id still yields a usable
    // one, not null.
    return menuId == kFullChartMenu ? FullMenu() : ShortMenu();
}
