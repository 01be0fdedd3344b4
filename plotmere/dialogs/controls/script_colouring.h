#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/gdi/color_ref.h"

namespace dialogs {

enum class ScriptColourClass : uint8_t { kKeyword, kString, kNumber, kComment };

// A run of one line's characters drawn in a class's colour.
struct ColourSpan {
    int32_t start = 0;
    int32_t length = 0;
    ScriptColourClass kind = ScriptColourClass::kKeyword;
    friend bool operator==(const ColourSpan&, const ColourSpan&) = default;
};

// The coloured runs of one line of script text, as the script lexer reads
// it: keywords, string and date literals, numbers, and a comment to the end
// of the line. In order, never overlapping, never outside the line, whatever
// bytes the line holds; the rest of the line is plain.
std::vector<ColourSpan> ColourScriptLine(std::string_view line);

// The colour a class is drawn in.
platform::ui::COLORREF ColourOf(ScriptColourClass kind);

}  // namespace dialogs
