#pragma once

#include <string>
#include <vector>

#include "enable/automation/type_library.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/dialogs/script_editor/script_editor_services.h"

// The script editor's entries (for library functions the text inserted is
// their help text).
using ScriptFunctionEntry = dialogs::ScriptFunctionEntry;

// The functions of the type library's first type in their order
// (enable::FunctionListEntries), then two entries for each catalogue record
// in table order: "Quenlor - " and "QQuenlor - " with "Sector " (groups 9 to
// 11) or "Group " (groups 6 to 8) and the record's name, inserting
// Quenlor("key",[Src]) and QQuenlor("key",Symbol*).
std::vector<ScriptFunctionEntry> MakeScriptFunctionList(
    const enable::TypeLibrary& library, const std::vector<const DataTypeEntry*>& catalogue);
