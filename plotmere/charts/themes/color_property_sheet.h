#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "plotmere/core/chart_data/theme_colors.h"
#include "plotmere/dialogs/colors/color_page.h"

inline constexpr int32_t kIdsColorsCaption = 102;
inline constexpr const char* kColorsCaption = "Colors";
// The "Theme" button the sheet adds when it is shown.
inline constexpr int32_t kIdThemeButton = 32787;

// The menu resource "Theme": "Default", "CRT", "Pastel", "Plain".
std::unique_ptr<platform::ui::Menu> LoadThemeMenu();

// The modal "Colors" sheet over a chart's colours: the pages "Charts",
// "Scales" and "Crosshairs" (no Apply button) and a "Theme" button that puts
// a built-in theme into the pages. The chart changes only after OK.
class CColorPropertySheet {
public:
    CColorPropertySheet();
    ~CColorPropertySheet();

    // The 30 colours the pages edit (all but 27 to 32) into or out of them.
    void SetColors(const ThemeColors& colors);
    void GetColors(ThemeColors& colors) const;

    // kIdThemeButton opens the theme menu below the button; the theme
    // commands put colours 0 to 26 of the theme into the pages, whose shown
    // controls follow.
    void OnCommand(int32_t id);
    // 1 for OK (the pages' fields hold the combos' colours), 2 for Cancel.
    int32_t DoModal();

    const std::vector<CColorPage*>& GetPages() const { return m_pageList; }
    // Screen point below the "Theme" button, where its menu opens.
    void SetThemeMenuPoint(platform::ui::Point point) { m_menuPoint = point; }
    // Pages with controls refresh from their fields (the window side sets this).
    void SetPagesShown(bool shown) { m_pagesShown = shown; }

private:
    void ApplyTheme(int32_t command);

    CColorPageCharts m_charts;
    CColorPageScales m_scales;
    CColorPageCrosshairs m_crosshairs;
    std::vector<CColorPage*> m_pageList;
    platform::ui::Point m_menuPoint;
    bool m_pagesShown = false;
};

// The chart record's colour editing, on the record's 36 colours: the sheet
// on them; OK copies them back and gives 1, Cancel changes nothing and gives 0.
int32_t EditChartColors(ThemeColors& chartColors);
