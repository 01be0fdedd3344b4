#pragma once

namespace enable {
class TypeLibrary;
}

// The program's script type library once the application has loaded it (every new script
// session gets it); null before. Not owned: whoever loads it keeps it for the process's life.
const enable::TypeLibrary* LoadedScriptTypeLibrary();
void SetLoadedScriptTypeLibrary(const enable::TypeLibrary* library);

// How script hosts ask the application to load the library (and build the editor's function
// list from it) when they are made: the application installs its loader at start-up (null takes
// it away). RequestScriptTypeLibrary calls the loader when no library is loaded yet; without a
// loader it does nothing.
using ScriptTypeLibraryLoader = void (*)();
void SetScriptTypeLibraryLoader(ScriptTypeLibraryLoader loader);
void RequestScriptTypeLibrary();
