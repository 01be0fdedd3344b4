#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class ResourceTable;
}

// The drawing tools of the tool bar. Each id is also the command of its
// button and the string resource of its name; 14001 to 14006 are the kinds of
// the tools a study keeps.
inline constexpr int32_t kToolPointer = 14000;
inline constexpr int32_t kToolTrendLine = 14001;
inline constexpr int32_t kToolRay = 14002;
inline constexpr int32_t kToolExtendedRay = 14003;
inline constexpr int32_t kToolRetracement = 14004;
inline constexpr int32_t kToolExtension = 14005;
inline constexpr int32_t kToolSpeedResistance = 14006;
inline constexpr int32_t kToolAnchor = 14007;

// True for 14001 to 14006.
inline constexpr bool IsLineToolKind(int32_t id) {
    return id >= kToolTrendLine && id <= kToolSpeedResistance;
}

// Puts "Pointer" ... "Anchor" into the table under 14000 to 14007, where the
// tool bar and menus read them; the program does this once at start-up.
void AddLineToolNames(platform::ui::ResourceTable& table);

// The tool the user picked on the tool bar (14000 to 14007; the Pointer at
// start). The shell's tool bar sets it and the panes read it. Ids outside the
// range are ignored. User-interface thread only.
int32_t GetCurrentLineTool();
void SetCurrentLineTool(int32_t id);
