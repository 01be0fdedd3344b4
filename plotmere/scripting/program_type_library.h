#pragma once

namespace enable {
class TypeLibrary;
}

// The program's script type library, built once and kept for the process's
// life: first the module "ScriptFunctions", the members of every script
// function library (a name listed once), which the editor's function list
// shows; then the interfaces of the function objects (IStudy, IQuote); then those of
// the objects scripts receive (AddScriptObjectTypes). The application loads it
// through its shell hook and leaves it where every new script session finds it.
const enable::TypeLibrary& ProgramScriptTypeLibrary();
