#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/ui/window_handle.h"

class CQuoteColumn;

// A script column the quote sheet's Fields menu offers ready-made: the
// short-interest figures of the server's catalogue, computed per row by a
// script over the row symbol's catalogue values.
struct PresetScriptColumn {
    int32_t command;
    const char* title;
    const char* text;
};

// The five presets in menu order: 35042 "Shrs Shrt %Flt", 35068 "Shrt Ratio
// Chng", 35063 "Shrt Int Rnk Chng", 35065 "Shares Shrt Chng", 35067 "Shares
// Shrt %Chng".
std::span<const PresetScriptColumn> PresetScriptColumns();
// The preset of a command; null for any other command.
const PresetScriptColumn* FindPresetScriptColumn(int32_t command);
// The preset's script column for the owner window, titled; null for a command
// that is no preset, or while no script column maker is installed.
std::unique_ptr<CQuoteColumn> CreatePresetScriptColumn(int32_t command,
                                                       platform::ui::WindowHandle owner);
