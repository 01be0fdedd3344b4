#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace enable {
class TypeLibrary;
}

namespace dialogs {

// The kinds of script file the Script Editor opens and saves, by the
// program's file-kind index.
inline constexpr int32_t kChartScriptFile = 7;            // "Chart Script(*.cbas)"
inline constexpr int32_t kQuoteScriptFile = 8;            // "Quote Script(*.qbas)"
inline constexpr int32_t kProtectedChartScriptFile = 10;  // "Protected Chart Script(*.cbx)"
inline constexpr int32_t kProtectedQuoteScriptFile = 11;  // "Protected Quote Script(*.qbx)"

// The kind's extension without its dot; empty for another index.
std::string ScriptFileExtension(int32_t kind);

// One entry of the editor's function list.
struct ScriptFunctionEntry {
    // What the list shows: "Name(a , b) As Double".
    std::string signature;
    // What choosing it puts into the script.
    std::string insertText;
};

// What the Script Editor asks of the application, installed at start-up.
// Without them the file dialogs read as cancelled, the function list is
// empty and no type library is given to the text control.
struct ScriptEditorServices {
    // The program's open or save dialog on the kind's filter, starting in the
    // user's "Scripts" folder unless the path names a folder; true with the
    // path set to the chosen file.
    std::function<bool(bool save, std::string& path, int32_t kind)> promptFileName;
    // The application's script function list.
    std::function<std::vector<ScriptFunctionEntry>()> functionList;
    // The user data folder, where the "Scripts" folder is.
    std::function<std::string()> userDataFolder;
    // The program's script type library, once loaded; null before.
    std::function<const enable::TypeLibrary*()> typeLibrary;
};

const ScriptEditorServices& GetScriptEditorServices();
// Replaces every service; an empty struct takes them away.
void SetScriptEditorServices(ScriptEditorServices services);

}  // namespace dialogs
