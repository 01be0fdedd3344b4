#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/core_ui/styles/tool_level.h"

// The colour and width of a retracement's or extension's anchor lines, and
// the levels a new one gets.
struct CLevelToolDefaults {
    platform::ui::COLORREF color;
    int32_t width;
    CToolLevelList levels;
};

// What new drawing tools look like: process-wide, built at start-up, read
// from and written to "LineDefaults.cfg" in the user data folder. The
// property dialogs change them and set `changed`. User-interface thread only.
struct CLineDefaults {
    CSlopeLineStyle trendLine;
    CSlopeLineStyle ray;
    CSlopeLineStyle extendedRay;
    CSlopeLineStyle speedResistance;
    CLevelToolDefaults extension{0x00FFFF, 3, CToolLevelList::BuiltIn()};
    CLevelToolDefaults retracement{0xFFCCCC, 3, CToolLevelList::BuiltIn()};
    bool changed = false;
};

inline constexpr char kLineDefaultsFileName[] = "LineDefaults.cfg";

CLineDefaults& GetLineDefaults();
// Back to the built-in defaults, unchanged.
void ResetLineDefaults();
std::string LineDefaultsFilePath();

// Reads the file when it opens (at start-up); the defaults it holds replace
// the current ones, its level lists replacing the lists whole, and what it
// lacks stays. False when the file doesn't open.
bool LoadLineDefaults();
// Writes the file when the defaults changed (at exit), through a temporary
// file, so a failed write leaves the old file whole. False when the write
// failed; true when it succeeded or there was nothing to write.
bool SaveLineDefaults();
