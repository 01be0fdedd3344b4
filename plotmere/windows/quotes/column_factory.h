#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/window_handle.h"

class CQuoteColumn;

// Makes the column kind of a type id with its defaults, or null: the
// quote-field kinds 1-4, the position kinds 5, 6, 7 and 12, the user value
// kind 9 and the server data field 10 (titles left to the caller), the data
// kinds 11, 13 and 15-24 with their own titles, and the script column 8
// through the maker the scripting layer installs. Every other id (0, 14,
// above 24) gives null. The data kinds get the owner window as the client of
// the series they request.
std::unique_ptr<CQuoteColumn> CreateQuoteColumn(int32_t typeId, platform::ui::WindowHandle owner);

inline constexpr int32_t kScriptColumnType = 8;

// Makes a script column for the owner window running the text (empty: the
// default script); the scripting layer installs it at start-up. Null (the
// default) makes type 8 give no column.
using ScriptColumnMaker = std::unique_ptr<CQuoteColumn> (*)(platform::ui::WindowHandle owner,
                                                            std::string_view text);
void SetScriptColumnMaker(ScriptColumnMaker maker);
// A script column of the installed maker running the text; null without one.
std::unique_ptr<CQuoteColumn> CreateScriptColumn(platform::ui::WindowHandle owner,
                                                 std::string_view text);
