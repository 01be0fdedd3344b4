#include "plotmere/shell/app/script_functions.h"

namespace {

std::string Signature(const ScriptTypeLibFunction& function) {
    std::string text = function.name + "(";
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        if (i > 0) text += " , ";
        text += function.parameters[i];
    }
    text += ")";
    const std::string type = ScriptTypeName(function.resultType);
    if (!type.empty()) text += " As " + type;
    return text;
}

const char* KindOfGroup(int32_t group) {
    if (group >= 9 && group <= 11) return "Sector ";
    if (group >= 6 && group <= 8) return "Group ";
    return "";
}

}  // namespace

std::string ScriptTypeName(int32_t type) {
    switch (type & 0xFFF) {
        case 2:
            return "Short";
        case 3:
            return "Long";
        case 4:
            return "Float";
        case 5:
            return "Double";
        case 8:
            return "String";
        case 9:
            return "Object";
        case 11:
            return "Bool";
        case 16:
            return "Char";
        case 4000:
            return "Date";
        default:
            return {};
    }
}

// The second entry inserts a call of QQuenlor, the function that takes a
// symbol: inserting Quenlor there would call the study function with a
// symbol where it expects a source.
std::vector<ScriptFunctionEntry> MakeScriptFunctionList(
    const std::vector<ScriptTypeLibFunction>& library,
    const std::vector<const DataTypeEntry*>& catalogue) {
    std::vector<ScriptFunctionEntry> entries;
    entries.reserve(library.size() + 2 * catalogue.size());
    for (const ScriptTypeLibFunction& function : library) {
        entries.push_back({Signature(function), function.documentation});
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
