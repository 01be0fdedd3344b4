#pragma once

namespace enable {
class TypeLibrary;
}

// The program's script type library once the application has loaded it (every new script
// session gets it); null before. Not owned: whoever loads it keeps it for the process's life.
const enable::TypeLibrary* LoadedScriptTypeLibrary();
void SetLoadedScriptTypeLibrary(const enable::TypeLibrary* library);
