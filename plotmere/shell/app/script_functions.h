#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/shell/app/shell_hooks.h"

// One entry of the script editor's function list.
struct ScriptFunctionEntry {
    // What the list shows: "Name(a , b) As Double".
    std::string signature;
    // What choosing it puts into the script (for library functions, their
    // documentation string).
    std::string insertText;
};

// The name of an automation type by its low 12 bits: 2 "Short", 3 "Long",
// 4 "Float", 5 "Double", 8 "String", 9 "Object", 11 "Bool", 16 "Char",
// 4000 "Date"; empty for any other.
std::string ScriptTypeName(int32_t type);

// The type library's functions in their order, then two entries for each
// catalogue record in table order: "Quenlor - " and "QQuenlor - " with
// "Sector " (groups 9 to 11) or "Group " (groups 6 to 8) and the record's
// name, inserting Quenlor("key",[Src]) and QQuenlor("key",Symbol*).
std::vector<ScriptFunctionEntry> MakeScriptFunctionList(
    const std::vector<ScriptTypeLibFunction>& library,
    const std::vector<const DataTypeEntry*>& catalogue);
