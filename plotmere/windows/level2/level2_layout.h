#pragma once

#include <optional>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/dialogs/colors/dlg_prop_level2_colors.h"

class CTaggedFile;

// What a level-2 window keeps in its layout record: one outer group holding
// one group of 102 symbol, 104 symbol lock, 312 show-only-coloured-levels,
// 106 font (60-byte LOGFONT), 287/288 bid and ask text, 310/311 bid and ask
// background, 113 grid, 290-299 bid and 300-309 ask level colours and, with
// the placement, 284 the frame's placement (44 bytes) and 334 the title when
// it isn't empty.
struct Level2Layout {
    std::string symbol;
    bool symbolLock = false;
    Level2ColorsValues colors;
    platform::ui::LogFont font;
    std::optional<platform::ui::WindowPlacement> placement;
    std::string title;
};

// The colours a new window starts with.
Level2ColorsValues DefaultLevel2Colors();

// Writes the record; write failures raise platform::FileError.
void WriteLevel2Layout(CTaggedFile& file, const Level2Layout& layout, bool withPlacement);

// Reads a record over `layout`: what the record holds replaces the values,
// the rest stays, and placement is set only when the record has one. A
// record that is damaged (a read error, an item of the wrong type, a font or
// placement of another size) gives false with the reason in *error; the
// caller then keeps its window as it was.
bool ReadLevel2Layout(CTaggedFile& file, Level2Layout& layout, std::string* error);
