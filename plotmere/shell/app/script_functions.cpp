#include "plotmere/shell/app/script_functions.h"

namespace {

const char* KindOfGroup(int32_t group) {
    if (group >= 9 && group <= 11) return "Sector ";
    if (group >= 6 && group <= 8) return "Group ";
    return "";
}

}  // namespace

// The second entry inserts a call of QQuenlor, the function that takes a
// symbol: inserting Quenlor there would call the study function with a
// symbol where it expects a source.
std::vector<ScriptFunctionEntry> MakeScriptFunctionList(
    const enable::TypeLibrary& library, const std::vector<const DataTypeEntry*>& catalogue) {
    std::vector<ScriptFunctionEntry> entries;
    for (enable::FunctionListEntry& function : enable::FunctionListEntries(library)) {
        entries.push_back({std::move(function.signature), std::move(function.help)});
    }
    for (const DataTypeEntry* record : catalogue) {
        if (record == nullptr || record->key == nullptr) continue;
        const std::string key = record->key;
        const std::string name =
            std::string(KindOfGroup(record->group)) + (record->name ? record->name : key);
        entries.push_back({"Quenlor - " + name, "Quenlor(\"" + key + "\",[Src])"});
        entries.push_back({"QQuenlor - " + name, "QQuenlor(\"" + key + "\",Symbol*)"});
    }
    return entries;
}
