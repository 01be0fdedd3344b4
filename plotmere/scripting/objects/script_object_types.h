#pragma once

namespace enable {
class TypeLibrary;
}

// Adds the interfaces of the objects scripts receive to the program's type
// library, in this order: IField, IScriptSource, IScriptQuote. The library's
// module of functions and the interfaces of the function objects come first;
// whoever assembles the library adds them.
void AddScriptObjectTypes(enable::TypeLibrary& library);
