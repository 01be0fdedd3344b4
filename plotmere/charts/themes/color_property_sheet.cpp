/*
 * Carries a chart's colours through the pages of a modal sheet. SetColors fills the page fields,
 * the window works on those fields, and GetColors reads them back. A theme arrives as a direct
 * command or from the popup menu, and both ways end in ApplyTheme, which touches the pages and not
 * the caller's colours.
 */
#include "plotmere/charts/themes/color_property_sheet.h"

#include "platform/ui/menu_runner.h"
#include "plotmere/charts/themes/color_sheet_window.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

std::unique_ptr<platform::ui::Menu> LoadThemeMenu() {
    auto menu = std::make_unique<platform::ui::Menu>();
    menu->AppendItem(kThemeDefault, "Default");
    menu->AppendItem(kThemeCrt, "CRT");
    menu->AppendItem(kThemePastel, "Pastel");
    menu->AppendItem(kThemePlain, "Plain");
    return menu;
}

// The list points at this object's own page members and owns nothing; its order is also the order
// of the tabs.
CColorPropertySheet::CColorPropertySheet() : m_pageList{&m_charts, &m_scales, &m_crosshairs} {}

CColorPropertySheet::~CColorPropertySheet() = default;

void CColorPropertySheet::SetColors(const ThemeColors& colors) {
    for (CColorPage* page : m_pageList) page->LoadFrom(colors);
}

void CColorPropertySheet::GetColors(ThemeColors& colors) const {
    for (const CColorPage* page : m_pageList) page->StoreTo(colors);
}

void CColorPropertySheet::OnCommand(int32_t id) {
    // The four theme commands are consecutive, 34808 to 34811, so a range test covers them.
    if (id >= kThemeDefault && id <= kThemePlain) {
        ApplyTheme(id);
        return;
    }
    if (id != kIdThemeButton) return;
    const auto menu = LoadThemeMenu();
    const uint32_t chosen = platform::ui::GetMenuRunner().Track(
        *menu, platform::ui::kTpmLeftAlign | platform::ui::kTpmRightButton, m_menuPoint,
        platform::ui::kNoWindow);
    // An id that is not in the menu must stop here, as GetThemeColors would answer it with the
    // Default theme.
    if (menu->FindItem(chosen) != nullptr) ApplyTheme(static_cast<int32_t>(chosen));
}

// Colours 27 and up, the Heikin-Ashi colours among them, keep what the user
// has.
void CColorPropertySheet::ApplyTheme(int32_t command) {
    const ThemeColors& theme = GetThemeColors(command);
    for (CColorPage* page : m_pageList) {
        for (size_t color = 0; color < kThemeAppliedCount; ++color) {
            page->SetField(color, theme[color]);
        }
        // Outside ColorSheetWindow::Run the flag is false, and a theme then changes the fields
        // alone.
        if (m_pagesShown) page->UpdateData(false);
    }
}

int32_t CColorPropertySheet::DoModal() {
    ColorSheetWindow window(*this);
    return window.Run();
}

int32_t EditChartColors(ThemeColors& chartColors) {
    CColorPropertySheet sheet;
    sheet.SetColors(chartColors);
    if (sheet.DoModal() != dialogs::kIdOk) return 0;
    sheet.GetColors(chartColors);
    return 1;
}
